// Fireball: the fireball's sprite animator; loops the six frames of row 0 of
// a 6 x 1 sheet at 0.1 s a frame.
//
// Calls: the owner's SpriteRenderer. Called by: the frame (Start, Update).
#pragma once

#include "core/mono_behaviour.h"

class Fireball : public MonoBehaviour {
  MW_BEHAVIOUR(Fireball)

 public:
  Fireball() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;
};
