// Explosion: a sprite explosion that plays its "Explosion" animation, fades
// out over half a second of unscaled time and then ends its object. Alpha
// stops at 0. Without an Animator holding the animation, or a sprite, it
// says so once and still ends on time.
//
// Calls: the object's Animator and SpriteRenderer.
// Called by: the frame (Update).
#pragma once

#include <string>

#include "core/mono_behaviour.h"

class Explosion : public MonoBehaviour {
  MW_BEHAVIOUR(Explosion)

 public:
  Explosion() : MonoBehaviour("Explosion") {}
  void Update() override;

  float elapsed = 0.0f;   // seconds, unscaled
  float duration = 0.5f;  // seconds
  std::string animationName = "Explosion";

 private:
  bool reportedMissing_ = false;
};
