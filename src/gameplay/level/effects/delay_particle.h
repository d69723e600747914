// DelayParticle: runs the first emitter of its object's particle effect for
// "shutoffDelay" seconds, starting "initialDelay" seconds after Start (plain
// time), then switches it off for good. A delay of 0 emits from Start.
// Without a particle emitter it says so once and does nothing.
//
// Calls: the owner's ParticleSystem. Called by: the frame (Start, Update).
#pragma once

#include "core/mono_behaviour.h"

namespace particles {
class ParticleEmitter;
}

class DelayParticle : public MonoBehaviour {
  MW_BEHAVIOUR(DelayParticle)

 public:
  DelayParticle();
  void Start() override;
  void Update() override;

  float startCountdown = 0.0f;  // seconds until it emits
  float stopCountdown = 0.0f;   // seconds it emits

 private:
  // The owner's first emitter, looked up at each use; null (said once) when none.
  particles::ParticleEmitter* Emitter();
  bool reportedEmitter_ = false;
};
