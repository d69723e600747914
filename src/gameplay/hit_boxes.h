// Hit boxes: the boxes enemy attacks, player skills and traps spawn. Each
// kind is built with its animation, lifetime (seconds), knockback and
// hurt-time factor; the moving box also with its launch speed.
#pragma once

#include <string>

#include "core/mono_behaviour.h"

class AttackBox : public MonoBehaviour {
  MW_BEHAVIOUR(AttackBox)

 public:
  AttackBox(const std::string& animation, const float& lifetime, const float& knockback, const float& hurtTimeFactor)
      : MonoBehaviour("AttackBox"),
        animationName(animation),
        lifetime(lifetime),
        knockback(knockback),
        hurtTimeFactor(hurtTimeFactor) {}

  int32_t damageMultiplier = 1;
  std::string animationName;  // "X": none
  float lifetime = 0.0f;      // seconds
  float knockback = 0.0f;
  float hurtTimeFactor = 0.0f;
};

class MovingAttackBox : public AttackBox {
  MW_BEHAVIOUR(MovingAttackBox)

 public:
  MovingAttackBox(const std::string& animation, const float& lifetime, const float& knockback,
                  const float& hurtTimeFactor, const float& speed)
      : AttackBox(animation, lifetime, knockback, hurtTimeFactor), speed(speed) {
    name = "MovingAttackBox";
    id = name;
  }
  float speed = 0.0f;  // launch speed
};

class StaticLaserRetractable : public AttackBox {
  MW_BEHAVIOUR(StaticLaserRetractable)

 public:
  StaticLaserRetractable(const std::string& animation, const float& lifetime, const float& knockback,
                         const float& hurtTimeFactor)
      : AttackBox(animation, lifetime, knockback, hurtTimeFactor) {
    name = "StaticLaserRetractable";
    id = name;
  }
};
