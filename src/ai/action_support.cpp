/*
 * Carries out single steps of an enemy's action on the AIIntel or object it is handed, and keeps
 * no state of its own. Steps that need a part of the enemy look it up through `owner`, and when it
 * is absent they report that under a key and do nothing more. Hits and kills only set flags on the
 * player's components. Clock, store, counters and debug lines are reached through globals.
 */
#include "ai/action_support.h"

#include "ai/ai_action.h"
#include "ai/ai_intel.h"
#include "audio/audio_source.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "physics/rigid_body.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

namespace ai_support {

float ScaledDt() { return GameTime.dt * GameTime.timeScale; }
float PlainDt() { return GameTime.dt; }

bool Finish(AIAction& action) {
  action.restart = true;
  return true;
}

void RegisterDefault(AIIntel& intel, const char* name, float value) {
  // The test is for the name, not the value, so a parameter already set to 0 keeps its 0.
  if (!intel.floatParameters.count(name)) intel.SetParameter(name, value);
}

void PlayClip(AIIntel& intel, int clip) {
  AudioSource* audio = intel.owner ? intel.owner->audioSource : nullptr;
  if (!audio) {
    intel.ReportOnce("audio", "has no AudioSource; its states play no sound");
    return;
  }
  if (!audio->Clip(clip)) {
    intel.ReportOnce("clip:" + std::to_string(clip), "has no clip " + std::to_string(clip) + "; it plays nothing");
    return;
  }
  audio->Play(clip);
}

void StartClipOnce(AIAction& action, AIIntel& intel, int clip) {
  if (action.lastPlayedClip == clip) return;
  // Noted before playing, so a missing clip is not tried again on every call while the action
  // keeps asking for the same one.
  action.lastPlayedClip = clip;
  PlayClip(intel, clip);
}

Vec2 PlayerPosition(AIIntel& intel) {
  GameObject* hero = intel.Player();
  return hero && hero->transform ? hero->transform->position : intel.Position();
}

void ContactHit(GameObject* player) {
  auto* controller = GetComponentOf<PlayerController>(player);
  if (!controller) return;
  // The hit is left pending for an invulnerable player too; only the count depends on that flag.
  controller->hitPending = true;
  if (!controller->isInvulnerable) DdaCounters.EnemyDamage += 1;
}

bool KillPlayer(GameObject* player) {
  auto* controller = GetComponentOf<PlayerController>(player);
  if (!controller) return false;
  if (PlayerHealth* health = controller->Health()) health->isDead = true;
  // True means a controller was found, even if it has no health to mark.
  return true;
}

void Kick(AIIntel& intel, const Vec2& push) {
  RigidBody2D* body = intel.owner ? intel.owner->rigidBody : nullptr;
  if (!body) {
    intel.ReportOnce("body", "has no RigidBody2D; it is not pushed");
    return;
  }
  // A mass of zero or less also counts as 1, which keeps the division valid. A push of 600 on mass
  // 2 at dt 1/60 adds 600 / 2 / 60 = 5 to the velocity, whatever the time scale is.
  const float mass = body->massRead && body->m_Mass > 0.0f ? body->m_Mass : 1.0f;
  body->velocity += push / mass * GameTime.dt;
}

void TurnToSign(AIIntel& intel, float side) {
  // A `side` of 0 never turns the enemy, so one level with its target keeps its facing.
  if ((side > 0.0f && intel.facingSign < 0.0f) || (side < 0.0f && intel.facingSign > 0.0f)) intel.Turn();
}

SpriteRenderer* Sprite(AIIntel& intel) {
  SpriteRenderer* sprite = intel.owner ? intel.owner->spriteRenderer : nullptr;
  if (!sprite) intel.ReportOnce("sprite", "has no SpriteRenderer; it shows no tint");
  return sprite;
}

void SetGreenBlue(AIIntel& intel, float value) {
  if (SpriteRenderer* sprite = Sprite(intel)) sprite->colour[1] = sprite->colour[2] = value;
}

GameObject* SpawnAt(AIIntel& intel, const std::string& prefab, const Vec2& at) {
  if (!FactoryInstance || !FactoryInstance->GetPrefab(prefab)) {
    intel.ReportOnce("prefab:" + prefab, "needs the prefab \"" + prefab + "\", which is not shipped; it goes on without it");
    return nullptr;
  }
  GameObject* object = FactoryInstance->Instantiate(prefab);
  MoveObject(object, at);
  return object;
}

void MoveObject(GameObject* object, const Vec2& at) {
  if (!object || !object->transform) return;
  object->transform->position = at;
  // Comes after the position is set, so that the sync works from the new place.
  object->SyncBounds();
}

void EndObject(const ObjectHandle& handle) {
  if (GameObject* object = handle.Get()) object->m_IsActive = 0;
}

void DebugLine(const Vec2& from, const Vec2& to) {
  if (OpenglSystemInstance) OpenglSystemInstance->AddDebugLine(from, to);
}

}  // namespace ai_support
