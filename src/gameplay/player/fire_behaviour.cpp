/*
 * A contact only records the hit: it stops the box, deals the damage and lists the target for
 * burning. Update does the rest in a fixed order: burn ticks, the check whether the box goes off,
 * then the hit effects and the layer change. The two sides meet in hasHit and burningTargets,
 * while explodePending and sinceHit tell Update how far the hit has come.
 */
#include "gameplay/player/fire_behaviour.h"

#include <algorithm>

#include "audio/audio_source.h"
#include "core/error_log.h"
#include "core/timer.h"
#include "gameplay/enemy_damage.h"
#include "physics/broad_phase.h"
#include "physics/rigid_body.h"
#include "render/animator.h"

namespace {
constexpr int kClipLaunch = 2;
constexpr int kClipHit = 3;
const char* const kHitAnimation = "HadoukenHit";
}  // namespace

// Leaves health untouched when it returns false. The report comes once for the box, not once for
// each target.
bool FireBehaviour::TargetHealth(const GameObject& target, int& health) {
  int32_t value = 0;
  if (EnemyHealth(target, value)) {
    health = value;
    return true;
  }
  if (!reportedNoEnemy_) {
    reportedNoEnemy_ = true;
    ReportError("FireBehaviour: the target " + target.m_Name + " (tag " + target.m_TagString +
                ") has no enemy health; it is not hurt");
  }
  return false;
}

void FireBehaviour::Start() {
  burnTimer = burnInterval;
  if (owner && owner->audioSource) owner->audioSource->Play(kClipLaunch);
}

void FireBehaviour::OnTriggerEnter(GameObject* other) {
  if (!other) return;
  if (std::find(hitTags.begin(), hitTags.end(), other->m_TagString) != hitTags.end()) {
    if (owner && owner->rigidBody) owner->rigidBody->velocity = Vec2(0.0f, 0.0f);
    int health = 0;
    if (damageOnHit && TargetHealth(*other, health) && health > 0) {
      DamageEnemy(*other, static_cast<int32_t>(hitDamage));
    }
    // Health is read again after the damage, so a target the hit left without health is not set
    // burning.
    if (burnOnHit && TargetHealth(*other, health) && health > 0) {
      const ObjectHandle target(other);
      // A target that enters again is not listed twice, so it gets one tick per interval.
      if (std::find(burningTargets.begin(), burningTargets.end(), target) == burningTargets.end()) {
        burningTargets.push_back(target);
      }
    }
    hasHit = true;
  }
  if (other->m_TagString == "TERRAIN") hasHit = true;
}

void FireBehaviour::BurnTick() {
  // Update calls this before it takes dt off the timer. With dt 0.25 the first four calls see 1,
  // 0.75, 0.5 and 0.25 and return; the fifth sees 0 and ticks.
  if (burnTimer > 0.0f) return;
  for (ObjectHandle& slot : burningTargets) {
    if (slot.Empty()) continue;
    GameObject* target = slot.Get();
    int health = 0;
    if (!target || !TargetHealth(*target, health) || health <= 0) {
      // Clearing the slot instead of erasing it keeps the loop valid. The list also stays
      // non-empty, so Update still holds the box for the full burnDuration when all its targets
      // are gone.
      slot.Reset();
      continue;
    }
    DamageEnemy(*target, static_cast<int32_t>(burnDamage));
  }
  burnTimer = burnInterval;
}

void FireBehaviour::Update() {
  if (!owner) return;
  const float dt = GameTime.dt;
  if (!burningTargets.empty()) {
    BurnTick();
    burnTimer -= dt;
  }
  // Going off does not leave the function; the remaining steps of this update still run.
  if (!hasHit) {
    if (age >= lifetime) owner->m_IsActive = 0;
  } else if (burningTargets.empty()) {
    // Waits for the layer change below, which clears explodePending. With dt 0.05 the updates
    // after a hit see sinceHit 0, 0.05 and 0.1; the third changes the layer and the fourth
    // switches the box off.
    if (!explodePending) owner->m_IsActive = 0;
  } else if (sinceHit >= burnDuration) {
    owner->m_IsActive = 0;
  }
  age += dt;
  if (!hasHit) return;
  if (explodePending) {
    // The hit sound starts again every frame of the delay, as it always has.
    if (owner->audioSource) owner->audioSource->Play(kClipHit);
    Animator* animator = owner->animator;
    if (animator && animator->animations.count(kHitAnimation)) {
      animator->Play(kHitAnimation, *owner);
    } else if (!reportedNoAnimation_) {
      reportedNoAnimation_ = true;
      ReportError("FireBehaviour: the object " + owner->m_Name + " has no animation " + kHitAnimation);
    }
  }
  if (sinceHit >= explodeDelay && explodePending) {
    owner->m_Layer = kSpentLayer;
    // Both orders are written so that the pair reads the same whichever layer comes first.
    CollisionLayerIgnoreMatrix[kEnemyLayer][kSpentLayer] = 1;
    CollisionLayerIgnoreMatrix[kSpentLayer][kEnemyLayer] = 1;
    explodePending = false;
  }
  // Advanced last, so the first update after a hit still sees 0.
  sinceHit += dt;
}
