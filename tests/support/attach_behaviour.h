// A behaviour of a known kind given straight to an object, under `id`, as a
// scene block would leave it but without the registry.
#pragma once

#include <string>

#include "core/game_object.h"

namespace testing_support {

template <typename B>
B* AttachBehaviour(GameObject* o, const std::string& id = B::kClassName) {
  auto* b = new B();
  b->owner = o;
  b->id = id;
  o->behaviours[id] = b;
  return b;
}

}  // namespace testing_support
