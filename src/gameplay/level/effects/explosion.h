// Explosion: a sprite explosion that plays its "Explosion" animation, fades
// out over half a second of unscaled time and then ends its object.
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
};
