// ChunkEffect: a debris burst. On its first update it throws three "chunk"
// pieces from its position, each kicked up (300 to 400) and sideways (200 to
// 400 either way, three in four to the right), twice that / the chunk's mass
// x dt, then ends its own object.
//
// Calls: the Factory ("chunk"), the random source, the chunks' RigidBody2D.
// Called by: the frame (Update).
#pragma once

#include "core/mono_behaviour.h"

class ChunkEffect : public MonoBehaviour {
  MW_BEHAVIOUR(ChunkEffect)

 public:
  ChunkEffect() : MonoBehaviour("MonoBehaviour") {}
  void Update() override;

  bool done = false;

 private:
  bool reportedPrefab_ = false;
};

// The sideways kick from a fraction u in [0, 1): u x 800 - 400, moved by 200
// out of (-200, 200), so it ends in [-400, -200] or (0, 400).
float ChunkKickX(float u);
