// Helpers for gameplay runs: objects made the way scenes make them, inside a
// running game.
#pragma once

#include <string>
#include <vector>

#include "core/factory.h"
#include "core/game_object.h"
#include "core/handle.h"
#include "core/transform.h"
#include "physics/rigid_body.h"
#include "support/game_fixture.h"

namespace gameplay_test {

class GameplayRun : public testing_support::GameFixture {
 protected:
  // An instance of a shipped prefab at (x, y).
  GameObject* Place(const std::string& prefab, Vec2 at) {
    GameObject* o = FactoryInstance->Instantiate(prefab);
    o->transform->position = at;
    o->SyncBounds();
    return o;
  }

  // A body (and optionally a box collider) so the object takes part in the physics step.
  void Solid(GameObject* o, int bodyType, bool trigger, bool collider = true) {
    Add(o, "Rigidbody2D", {"m_BodyType: " + std::to_string(bodyType), "m_Mass: 1", "m_GravityScale: 0"});
    if (collider) Add(o, "BoxCollider2D", {"m_Size: {x: 1, y: 1}", std::string("m_IsTrigger: ") + (trigger ? "1" : "0")});
  }

  std::vector<GameObject*> Named(const std::string& name) { return FindObjectsByName(name); }
};

}  // namespace gameplay_test
