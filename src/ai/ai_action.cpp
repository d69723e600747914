/*
 * Supplies the default behaviour of an enemy state: a timer on scaled time, a hit response while
 * something overlaps, and control of the owner's particle emitters. Update only runs the timer,
 * and its result tells the caller that the state is over. The emitter calls share `emitterName`,
 * and do nothing to the effect when the owner has none.
 */
#include "ai/ai_action.h"

#include <memory>

#include "ai/ai_intel.h"
#include "core/timer.h"
#include "particles/particle_system.h"
#include "particles/updaters.h"

AIAction::AIAction(const std::string& animationName, int soundIndex, float elapsed, float duration,
                   const std::string& nextState, bool restart, const std::string& responseName)
    : soundIndex(soundIndex),
      animationName(animationName),
      responseName(responseName),
      nextState(nextState),
      elapsed(elapsed),
      duration(duration),
      restart(restart) {}

bool AIAction::RunBaseTimer() {
  if (restart) {
    elapsed = 0.0f;
    restart = false;
  }
  elapsed += GameTime.dt * GameTime.timeScale;
  // The limit itself does not finish the state. With duration 0.5 and scaled steps of 0.25,
  // elapsed goes 0.25, 0.5, 0.75 and the third update finishes; a time scale of 0 holds the timer.
  if (elapsed > duration) {
    restart = true;
    return true;
  }
  return false;
}

bool AIAction::Update(AIIntel& intel) { return RunBaseTimer(); }

void AIAction::OnTriggerStay(AIIntel& intel, GameObject* other) { intel.ApplyHitResponse(other, responseName); }

namespace {
ParticleSystem* EffectOf(AIIntel& intel) {
  ParticleSystem* effect = intel.owner ? intel.owner->particleSystem : nullptr;
  if (!effect || !effect->particleSystem) {
    intel.ReportOnce("particles", "has no ParticleSystem; its state effects are skipped");
    return nullptr;
  }
  return effect;
}
}  // namespace

void AIAction::SetEmitterActive(AIIntel& intel, bool on) {
  ParticleSystem* effect = EffectOf(intel);
  if (!effect) return;
  for (const auto& emitter : effect->particleSystem->emitters) {
    if (emitter) emitter->m_emit_active = false;
  }
  if (auto emitter = effect->FindEmitter(emitterName)) emitter->m_emit_active = on;
}

void AIAction::SetParticleEmitter(AIIntel& intel, const std::string& name, bool follow) {
  if (name != emitterName) {
    SetEmitterActive(intel, false);
    // SetEmitterActive looks up `emitterName` when it is called, so the name must change before
    // the call that switches on. Repeating the same name switches nothing.
    emitterName = name;
    SetEmitterActive(intel, true);
  }
  if (!follow) return;
  ParticleSystem* effect = EffectOf(intel);
  if (!effect) return;
  auto attractor = std::dynamic_pointer_cast<particles::updaters::AttractorUpdater>(
      effect->FindUpdater("AttractorUpdater"));
  // The cast gives null for an updater that is absent or of another type, and the list must hold
  // an entry before index 0 is used.
  if (!attractor || attractor->m_attractors.empty()) {
    intel.ReportOnce("attractor", "has no \"AttractorUpdater\" with an attractor; its effect does not follow it");
    return;
  }
  const Vec2 at = intel.Position();
  attractor->m_attractors[0].x = at.x;
  attractor->m_attractors[0].y = at.y;
}
