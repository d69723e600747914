// Hit boxes: the short-lived trigger objects that carry damage. Enemy
// attacks, player skills and traps instantiate hit-box prefabs, place them
// and let them run out. The box itself hurts nobody: the victim's behaviours
// read its damage multiplier, knockback and hurt-time factor when the trigger
// reports the overlap. The box counts its lifetime down in unscaled seconds,
// plays its animation, ends when it touches terrain or the side its tag is
// aimed at, and leaves an impact effect behind when it expires.
//
// Kinds: AttackBox (placed and left), MovingAttackBox (pushed once along its
// direction at start), StaticLaserRetractable (grows to its length first).
//
// Calls: the Factory (effect prefabs "VFXPROJECTILEHIT", "PlayerHitBoxVFX"),
// Animator::Play, the effect's "FloorUpdater", TeamHitboxTagTable.
// Called by: the frame (Start, Update), the physics step (OnTriggerStay),
// spawners (fields set after instantiation), victims (read the fields).
#pragma once

#include <cstdint>
#include <string>

#include "core/mono_behaviour.h"
#include "core/vec2.h"

class AttackBox : public MonoBehaviour {
  MW_CLASS(AttackBox)

 public:
  AttackBox(const std::string& animation, const float& lifetime, const float& knockback, const float& hurtTimeFactor);
  // A copy keeps the tuning and the persistent flag, and starts not hit, not
  // expired, with no parameters of its own.
  AttackBox* Clone() const override;
  void Update() override;
  void OnTriggerStay(GameObject* other) override;

  // The lifetime a touch leaves: the next update expires the box.
  static constexpr float kEndingLifetime = 1.1920929e-07f;  // 2^-23 seconds

  bool hit = false;         // set by the touch that ended the box
  bool persistent = false;  // while set the lifetime does not count down
  std::string animationName;  // played on the owner; "X": none
  int32_t damageMultiplier = 1;
  float lifetime = 0.0f;    // seconds left, unscaled
  float knockback = 0.0f;   // push given to the victim
  float hurtTimeFactor = 0.0f;
  bool expired = false;     // the expiry has run

 protected:
  // The copy's fields from this one; hit and expired start clear.
  void CopyTuningInto(AttackBox& copy) const;
};

class MovingAttackBox : public AttackBox {
  MW_CLASS(MovingAttackBox)

 public:
  MovingAttackBox(const std::string& animation, const float& lifetime, const float& knockback,
                  const float& hurtTimeFactor, const float& speed);
  MovingAttackBox* Clone() const override;
  // One push along the direction: velocity += direction x speed / mass x dt.
  void Start() override;

  float speed = 0.0f;  // launch speed
  Vec2 direction;      // set by the spawner; not normalised here
};

class StaticLaserRetractable : public AttackBox {
  MW_CLASS(StaticLaserRetractable)

 public:
  StaticLaserRetractable(const std::string& animation, const float& lifetime, const float& knockback,
                         const float& hurtTimeFactor);
  StaticLaserRetractable* Clone() const override;
  // Grows along its direction until its x scale passes its length, then runs
  // as an AttackBox.
  void Update() override;

  bool grown = false;
  float length = 0.0f;      // world units the beam reaches
  float growthRate = 0.0f;  // world units per second
  Vec2 direction;           // unit length
};
