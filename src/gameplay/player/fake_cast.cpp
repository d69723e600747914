/*
 * Start sizes the probe, Update carries it along under the player, and OnTriggerStay turns what it
 * rests in into the controller's ground flags. All three depend on the player handle taken at
 * Start or on the owner's transform.
 */
#include "gameplay/player/fake_cast.h"

#include "core/factory.h"
#include "core/transform.h"
#include "gameplay/player/player_controller.h"
#include "physics/rigid_body.h"

PlayerController* FakeCast::Controller() const { return GetComponentOf<PlayerController>(player.Get()); }

void FakeCast::Start() {
  player = ObjectHandle(FindWithTag("PLAYER"));
  if (owner && owner->transform) owner->transform->scale = Vec2(probeWidth, probeHeight);
}

void FakeCast::Update() {
  GameObject* hero = player.Get();
  if (!owner || !hero || !hero->transform) return;
  if (owner->transform) {
    owner->transform->position = Vec2(hero->transform->position.x, hero->transform->position.y - 0.6f);
  }
  // The position is set by hand each update, so any speed the body has gathered is cleared to keep
  // the probe from drifting away before the next one.
  if (owner->rigidBody) owner->rigidBody->velocity = Vec2(0.0f, 0.0f);
}

void FakeCast::OnTriggerStay(GameObject* other) {
  PlayerController* controller = Controller();
  if (!other || !controller) return;
  // Each contact overwrites the flag, so with terrain and another object inside together, the one
  // handled last decides. Touching the player itself changes nothing.
  if (other->m_TagString == "TERRAIN") {
    controller->isGrounded = true;
    controller->isJumping = false;
  } else if (other->m_TagString != "PLAYER") {
    controller->isGrounded = false;
  }
}
