// ChunkBehavour: one piece of debris. It flies freely for 1.5 s, then its
// velocity is damped by 0.8 a frame until both parts are at most 0.5 (a
// leftward or downward speed passes at once); then it is pinned where it is,
// passable, and fades out over 2 s of plain time, and ends. Its Start makes
// layers 8 and 30 stop colliding, for the rest of the run.
//
// Calls: the owner's SpriteRenderer, RigidBody2D and Collider2D, the layer
// matrix. Called by: the frame (Start, Update).
#pragma once

#include "core/mono_behaviour.h"
#include "core/vec2.h"

class ChunkBehavour : public MonoBehaviour {
  MW_BEHAVIOUR(ChunkBehavour)

 public:
  ChunkBehavour() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;

  Vec2 pinnedPosition;
  bool pinned = false;
  float delayTimer = 1.5f;  // seconds of free flight left
};
