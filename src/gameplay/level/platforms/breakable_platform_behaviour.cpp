#include "gameplay/level/platforms/breakable_platform_behaviour.h"

#include <iostream>

#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

bool IsPounding(const GameObject* other) {
  const auto* skills = GetComponentOf<SkillControllerV2>(other);
  return skills && skills->isSlamming;
}

Collider2D* OwnCollider(const MonoBehaviour& behaviour) {
  if (Collider2D* collider = GetComponentOf<Collider2D>(behaviour.owner)) return collider;
  throw ErrorLog(behaviour.ClassName(), 0, "Invalid Component called class Collider2D");
}

BreakablePlatformBehaviour::BreakablePlatformBehaviour() : MonoBehaviour("BreakablePlatformBehaviour") {
  SetParameter("TimeToSpawn", 3.0f);     // seconds of scaled time until the copy appears
  SetParameter("Health", 3.0f);          // pounds still needed
  SetParameter("IsLimitedTime", 0.0f);   // above 0: vanishes by time once started
  SetParameter("DoesRespawn", 0.0f);     // above 0: a copy comes back after it is destroyed
  SetParameter("timeTillDestroy", 0.0f); // seconds allowed after the start, on top of "DelayTime"
  SetParameter("TimeElapsed", 0.0f);     // seconds since the start
  SetParameter("IsCollapsing", 0.0f);    // kept for the data; nothing reads it
  SetParameter("CollapseItself", 0.0f);  // non-zero: copies keep "HasStarted" and count down at once
  SetParameter("HasStarted", 0.0f);      // set when the player lands
  SetParameter("initTime", Param("timeTillDestroy"));
  SetParameter("DestroyOnPound", 0.0f);  // above 0: pounds count against "Health"
  SetParameter("ResetWhenExit", 0.0f);   // non-zero: stepping off stops the countdown
  SetParameter("DelayTime", 0.0f);       // seconds added before it vanishes
  SetParameter("IsDelayed", 0.0f);       // non-zero: each respawn rewrites "DelayTime"
  SetParameter("InitHealth", Param("Health"));
}

void BreakablePlatformBehaviour::Start() { SetParameter("initTime", Param("timeTillDestroy")); }

void BreakablePlatformBehaviour::TakePound(GameObject* other) {
  if (!IsPounding(other) || !(Param("DestroyOnPound") > 0.0f)) return;
  std::cout << "pound" << std::endl;
  const float health = Param("Health") - 1.0f;
  SetParameter("Health", health);
  if (health < 1.0f) {
    OwnCollider(*this)->m_IsTrigger = 1;
    owner->m_IsActive = 0;  // the store's sweep destroys it this frame
  }
}

void BreakablePlatformBehaviour::OnCollisionEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  SetParameter("HasStarted", 1.0f);
  TakePound(other);
}

void BreakablePlatformBehaviour::OnTriggerEnter(GameObject* other) {
  if (other) TakePound(other);
}

void BreakablePlatformBehaviour::OnCollisionExit(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || Param("ResetWhenExit") == 0.0f) return;
  // "TimeElapsed" is kept: landing again continues the count where it stopped.
  SetParameter("timeTillDestroy", Param("initTime"));
  SetParameter("HasStarted", 0.0f);
}

void BreakablePlatformBehaviour::Update() {
  if (Param("HasStarted") == 0.0f || !(Param("IsLimitedTime") > 0.0f)) return;
  const float elapsed = Param("TimeElapsed") + GameTime.dt * GameTime.timeScale;
  SetParameter("TimeElapsed", elapsed);
  if (elapsed - Param("DelayTime") > Param("timeTillDestroy")) {
    SetParameter("TimeElapsed", 0.0f);
    owner->m_IsActive = 0;
  }
}

// The store calls this only at time scale exactly 1, so a platform ended in
// slow motion neither comes back nor leaves chunks.
void BreakablePlatformBehaviour::OnDestroy() {
  if (!owner || !FactoryInstance) return;
  const Vec2 at = owner->transform ? owner->transform->position : Vec2();
  if (Param("DoesRespawn") > 0.0f) {
    if (Param("CollapseItself") == 0.0f) SetParameter("HasStarted", 0.0f);
    if (Param("IsDelayed") != 0.0f) SetParameter("DelayTime", Param("DelayTime") == 0.0f ? 1.0f : 0.5f);
    SetParameter("Health", Param("InitHealth"));
    // A pound left the collider a trigger; the copy comes back solid.
    if (Collider2D* collider = GetComponentOf<Collider2D>(owner)) collider->m_IsTrigger = 0;
    FactoryInstance->SpawnDelayed(*owner, at, Param("TimeToSpawn"));
  }
  GameObject* chunks = FactoryInstance->Instantiate("ChunksSpawn");
  if (chunks->transform) chunks->transform->position = at;
  chunks->SyncBounds();
}
