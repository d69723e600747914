// FireBehaviour: a fire projectile or burst that hurts enemies ("FireHitBox").
//
// On touching an object whose tag is listed it stops, takes one point off the
// enemy, marks the enemy as burning and plays "HadoukenHit" with its hit
// sound for 0.1 s; then it moves to layer 10, which from then on (for the
// rest of the run) no longer meets layer 8. Touching "TERRAIN" counts as a
// hit too, but the box keeps flying. It goes off after 0.7 s when it hit
// nothing, right after the layer change when nothing burns, or 5 s after the
// hit while targets burn. Burn ticks come every second and pass the whole
// part of 0.1, so they cost no health. Every timer runs on plain frame time.
//
// Targets are kept as handles: a target that is gone or has no health left
// is cleared from the burning list (its slot stays, empty).
//
// Calls: the enemy damage hooks (health, TakeDamage), the owner's body,
// AudioSource (clips 2 launch, 3 hit), Animator, the collision-layer matrix.
// Called by: the main loop and the physics step (OnTriggerEnter).
#pragma once

#include <string>
#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class FireBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(FireBehaviour)

 public:
  FireBehaviour() : MonoBehaviour("FireBehaviour") {}
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;
  void BurnTick();

  // Layers the box moves to, and the layer it then stops meeting.
  static constexpr int kSpentLayer = 10;
  static constexpr int kEnemyLayer = 8;

  std::vector<std::string> hitTags = {"ENEMY"};
  float lifetime = 0.7f;  // seconds until a box that hit nothing goes off
  float age = 0.0f;       // seconds since the box started
  bool hasHit = false;    // touched a target or "TERRAIN"
  bool damageOnHit = true;
  float hitDamage = 1.0f;  // passed as its whole part
  bool burnOnHit = true;
  std::vector<ObjectHandle> burningTargets;  // an emptied slot is cleared, not removed
  float explodeDelay = 0.1f;  // seconds from the hit to the layer change
  bool explodePending = true;
  float burnDamage = 0.1f;     // passed as its whole part: 0
  float burnInterval = 1.0f;   // seconds between burn ticks
  float burnDuration = 5.0f;   // seconds after the hit a burning box stays on
  float burnTimer = 1.0f;      // seconds to the next tick
  float sinceHit = 0.0f;       // seconds since the hit

 private:
  // The target's enemy health; reports once and reads false when it has none.
  bool TargetHealth(const GameObject& target, int& health);
  bool reportedNoEnemy_ = false;
  bool reportedNoAnimation_ = false;
};
