// SpringPlatformBehaviour: launches the player who has stood on it for
// "TimeTillSpring" seconds of scaled time. A landing counts only with the
// player's centre at or above the spring's; the countdown runs while the
// contact lasts and the player is not slamming, and starts again from
// "InitTime" after every launch and whenever the player leaves. The launch
// zeroes the player's upward speed, adds ("SpringForceX", "SpringForceY") /
// mass x dt (unscaled), marks the player jumping and plays row 6 of its sheet
// once. All state lives in the float parameters.
//
// Calls: the player's RigidBody2D, SpriteRenderer, SkillControllerV2 and
// PlayerController. Called by: the contacts, the Factory (OnDestroy).
#pragma once

#include "core/mono_behaviour.h"

class SpringPlatformBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(SpringPlatformBehaviour)

 public:
  SpringPlatformBehaviour();
  void OnDestroy() override;
  void OnCollisionEnter(GameObject* other) override;
  void OnCollisionStay(GameObject* other) override;
  void OnCollisionExit(GameObject* other) override;

 private:
  void Launch(GameObject& player);
};
