/*
 * Runs one countdown past two thresholds, the first stopping emission and the second deactivating
 * the owner.
 */
#include "gameplay/level/effects/vfx_timer.h"

#include "core/timer.h"
#include "gameplay/level/level_object_support.h"
#include "particles/particle_system.h"

VFXTimer::VFXTimer() : MonoBehaviour("MonoBehaviour") {
  SetParameter("Timer", 2.0f);        // seconds of scaled time the object lives
  SetParameter("TimerBuffer", 1.0f);  // seconds before the end when emission stops
}

VFXTimer* VFXTimer::Clone() const {
  auto* copy = new VFXTimer(*this);
  // The copy constructor also copies the original's progress, which would leave a copy of a spent
  // timer with its emitter never stopped.
  copy->countdown = 1.0f;
  copy->emitterStopped = false;
  return copy;
}

void VFXTimer::Start() { countdown = Param("Timer"); }

void VFXTimer::Update() {
  // A time scale of 0 freezes the countdown, and with it the object's end.
  countdown -= GameTime.timeScale * GameTime.dt;
  if (countdown < Param("TimerBuffer") && !emitterStopped) {
    ParticleSystem* effect = owner->particleSystem;
    auto emitter = effect ? effect->FindEmitter("ParticleEmitter0") : nullptr;
    if (emitter) {
      emitter->m_emit_active = false;
    } else {
      ReportOnce(reportedEmitter_, "VFXTIMER on " + owner->m_Name + ": no emitter \"ParticleEmitter0\" to stop");
    }
    // Set even when no emitter was found, so the lookup is not repeated.
    emitterStopped = true;
  }
  if (countdown < 0.0f) owner->m_IsActive = 0;
}
