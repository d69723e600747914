/*
 * Runs two countdowns one after the other, the wait and then the emission, and sets one emitter's
 * emit flag from them. Start loads both from the parameters; Update spends the second only once
 * the first has run out.
 */
#include "gameplay/level/effects/delay_particle.h"

#include "core/timer.h"
#include "gameplay/level/level_object_support.h"
#include "particles/particle_system.h"

DelayParticle::DelayParticle() : MonoBehaviour("DelayParticle") {
  SetParameter("initialDelay", 1.0f);  // seconds before it emits
  SetParameter("shutoffDelay", 1.0f);  // seconds it emits
}

particles::ParticleEmitter* DelayParticle::Emitter() {
  ParticleSystem* effect = owner ? owner->particleSystem : nullptr;
  if (effect && effect->particleSystem && !effect->particleSystem->emitters.empty()) {
    return effect->particleSystem->emitters.front().get();
  }
  ReportOnce(reportedEmitter_, "DelayParticle on " + (owner ? owner->m_Name : std::string("?")) +
                                   ": no particle emitter to run");
  return nullptr;
}

void DelayParticle::Start() {
  startCountdown = Param("initialDelay");
  stopCountdown = Param("shutoffDelay");
  if (particles::ParticleEmitter* emitter = Emitter()) emitter->m_emit_active = startCountdown <= 0.0f;
}

void DelayParticle::Update() {
  startCountdown -= GameTime.dt;
  if (startCountdown > 0.0f || !(stopCountdown > 0.0f)) return;
  particles::ParticleEmitter* emitter = Emitter();
  if (emitter) emitter->m_emit_active = true;
  // Runs without an emitter too, so one that appears late gets only the time left. With 0.05 left
  // and dt 0.02, the third update ends the emission.
  stopCountdown -= GameTime.dt;
  if (stopCountdown <= 0.0f && emitter) emitter->m_emit_active = false;
}
