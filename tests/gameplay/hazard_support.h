// Helpers of the hazard and explosion tests: objects made in the running
// game from the registered component kinds.
#pragma once

#include <string>

#include "core/factory.h"
#include "core/game_object.h"
#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "render/sprite_renderer.h"
#include "support/attach_behaviour.h"
#include "support/game_fixture.h"

namespace hazard_test {

using testing_support::AttachBehaviour;

class HazardGame : public testing_support::GameFixture {
 protected:
  // A box collider of `size` centred at `at`, no body: ray casts see it.
  GameObject* Box(const std::string& tag, Vec2 at, Vec2 size) {
    Factory& f = *FactoryInstance;
    GameObject* o = f.CreateEmptyObject();
    o->m_Name = o->gameObjectName = tag + std::to_string(f.liveObjects.size());
    o->m_TagString = tag;
    o->m_IsActive = 1;
    o->transform->position = at;
    o->transform->scale = Vec2(1, 1);
    Component* box = f.componentPrototypes.at("BoxCollider2D:")->Clone();
    box->Deserialize("m_Size", "m_Size: {x: " + std::to_string(size.x) + ", y: " + std::to_string(size.y) + "}");
    EXPECT_TRUE(GameObject::SectionTable().at("BoxCollider2D:")(*o, box, true));
    o->components["BoxCollider2D"] = box;
    o->SyncBounds();
    return o;
  }
  // The player: a box tagged "PLAYER" with its controller; its health sits
  // on a HUD object of its own, as in the game.
  GameObject* Player(Vec2 at, Vec2 size) {
    GameObject* p = Box("PLAYER", at, size);
    controller = AttachBehaviour<PlayerController>(p);
    GameObject* hud = FactoryInstance->CreateEmptyObject();
    hud->m_Name = "PlayerHealth";
    hud->m_IsActive = 1;
    health = AttachBehaviour<PlayerHealth>(hud);
    controller->healthHud = ObjectHandle(hud);
    controller->started = true;  // its HUD is this one, not one of its own making
    return p;
  }
  GameObject* Spawn(const std::string& prefab, Vec2 at) {
    GameObject* o = FactoryInstance->Instantiate(prefab);
    o->transform->position = at;
    return o;
  }
  PlayerController* controller = nullptr;
  PlayerHealth* health = nullptr;
};

}  // namespace hazard_test
