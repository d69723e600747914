// VFXTimer (registered as "VFXTIMER"): a particle effect's timer. It counts
// "Timer" seconds of scaled time down; below "TimerBuffer" it switches off
// the emitter "ParticleEmitter0" (once), below 0 it ends its object, so the
// last particles have "TimerBuffer" seconds to fade. Without that emitter
// it says so once and still ends the object on time.
//
// Calls: the owner's ParticleSystem. Called by: the frame (Start, Update).
#pragma once

#include "core/mono_behaviour.h"

class VFXTimer : public MonoBehaviour {
  MW_CLASS(VFXTimer)

 public:
  VFXTimer();
  // A copy counts from the start again.
  VFXTimer* Clone() const override;
  void Start() override;
  void Update() override;

  float countdown = 1.0f;       // seconds of scaled time left
  bool emitterStopped = false;

 private:
  bool reportedEmitter_ = false;
};
