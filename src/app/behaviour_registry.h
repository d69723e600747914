// The behaviour prototype registry's table (app knows every behaviour type).
#pragma once

#include <vector>

#include "scene/behaviour_registry.h"

class Factory;

namespace app {
const std::vector<BehaviourRegistration>& BehaviourTable();
void RegisterBehaviourPrototypes(Factory& factory);
}  // namespace app
