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

  // A bare object with the store's default components and the given tag.
  GameObject* Bare(const std::string& name, const std::string& tag, Vec2 at, Vec2 scale = Vec2(1, 1)) {
    Factory& f = *FactoryInstance;
    GameObject* o = f.CreateEmptyObject();
    o->m_Name = o->gameObjectName = name;
    o->m_TagString = tag;
    o->m_IsActive = 1;
    o->transform->position = at;
    o->transform->scale = scale;
    return o;
  }

  // Adds a component of a registered kind, fed the given text lines.
  Component* Add(GameObject* o, const std::string& header, const std::vector<std::string>& lines) {
    Component* c = FactoryInstance->componentPrototypes.at(header + ":")->Clone();
    for (const std::string& line : lines) c->Deserialize(line.substr(0, line.find(':')), line);
    EXPECT_TRUE(GameObject::SectionTable().at(header + ":")(*o, c, true));
    o->components[header] = c;
    c->SetOwnerObject(o);
    o->SyncBounds();
    return c;
  }

  // A body (and optionally a box collider) so the object takes part in the physics step.
  void Solid(GameObject* o, int bodyType, bool trigger, bool collider = true) {
    Add(o, "Rigidbody2D", {"m_BodyType: " + std::to_string(bodyType), "m_Mass: 1", "m_GravityScale: 0"});
    if (collider) Add(o, "BoxCollider2D", {"m_Size: {x: 1, y: 1}", std::string("m_IsTrigger: ") + (trigger ? "1" : "0")});
  }

  std::vector<GameObject*> Named(const std::string& name) { return FindObjectsByName(name); }
};

}  // namespace gameplay_test
