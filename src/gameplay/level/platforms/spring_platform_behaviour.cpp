#include "gameplay/level/platforms/spring_platform_behaviour.h"

#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"

SpringPlatformBehaviour::SpringPlatformBehaviour() : MonoBehaviour("MonoBehaviour") {
  SetParameter("SpringForceX", 0.0f);      // launch force along x
  SetParameter("SpringForceY", 1500.0f);   // launch force along y
  SetParameter("IsPlayerOn", 0.0f);        // state: 1 while the player stands on it
  SetParameter("TimeTillSpring", 0.5f);    // countdown, seconds of scaled time
  SetParameter("InitTime", Param("TimeTillSpring"));  // what the countdown is reset to
}

void SpringPlatformBehaviour::OnDestroy() { SetParameter("TimeTillSpring", Param("InitTime")); }

void SpringPlatformBehaviour::OnCollisionEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || Param("IsPlayerOn") != 0.0f) return;
  if (!owner->transform || !other->transform) return;
  // A player whose centre is below the spring's has not landed on it.
  if (owner->transform->position.y - other->transform->position.y > 0.0f) return;
  SetParameter("IsPlayerOn", 1.0f);
}

void SpringPlatformBehaviour::OnCollisionStay(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || !(Param("IsPlayerOn") > 0.0f)) return;
  // A player without skills or body is not launched.
  const SkillControllerV2* skills = other->GetComponent<SkillControllerV2>();
  if (!skills || !other->rigidBody || skills->isSlamming) return;
  const float left = Param("TimeTillSpring") - GameTime.dt * GameTime.timeScale;
  SetParameter("TimeTillSpring", left);
  if (left < 0.0f) Launch(*other);
}

void SpringPlatformBehaviour::Launch(GameObject& player) {
  SetParameter("TimeTillSpring", Param("InitTime"));
  RigidBody2D& body = *player.rigidBody;
  body.velocity.y = 0.0f;
  body.velocity += Vec2(Param("SpringForceX"), Param("SpringForceY")) / body.m_Mass * GameTime.dt;
  if (auto* controller = player.GetComponent<PlayerController>()) controller->isJumping = true;
  if (SpriteRenderer* sprite = player.spriteRenderer) {
    sprite->playOnce = true;
    sprite->frameColumn = 0;
    sprite->frameTime = 0.2f;
    sprite->animationRow = 6;
    sprite->frameCount = 2;
  }
}

void SpringPlatformBehaviour::OnCollisionExit(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  SetParameter("IsPlayerOn", 0.0f);
  SetParameter("TimeTillSpring", Param("InitTime"));
}
