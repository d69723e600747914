/*
 * Spawns the effects once and then drives them through handles: Start creates them and sorts them
 * into lists, and Update moves them and ends the burst. Emitters are switched only through
 * SetFirstEmitter, which passes over effects that are gone or have no emitter.
 */
#include "gameplay/level/effects/aura.h"

#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "particles/particle_system.h"

void Aura::SetFirstEmitter(const ObjectHandle& effect, bool active) {
  GameObject* object = effect.Get();
  if (!object) return;
  ParticleSystem* particles = object->particleSystem;
  if (!particles || !particles->particleSystem || particles->particleSystem->emitters.empty()) {
    ReportOnce(reportedEmitter_, "Aura: the effect " + object->m_Name + " has no particle emitter");
    return;
  }
  particles->particleSystem->emitters.front()->m_emit_active = active;
}

void Aura::Start() {
  const Vec2 at = owner->transform ? owner->transform->position : Vec2();
  ObjectHandle* slots[6] = {&aFire, &cFire, &aEarth, &cEarth, &aLightning, &cLightning};
  const char* prefabs[6] = {"aFire", "cFire", "aEarth", "cEarth", "aLightning", "cLightning"};
  for (int i = 0; i < 6; ++i) {
    GameObject* effect = InstantiateOrReport(prefabs[i], "Aura", reportedPrefab_);
    *slots[i] = ObjectHandle(effect);
    if (effect && effect->transform) {
      effect->transform->position = at;
      effect->SyncBounds();
    }
  }
  // The lists copy the handles, so they must be filled after the loop has set the six slots.
  followers = {cFire, cLightning, cEarth, aFire, aLightning, aEarth};
  bursting = {cFire, cLightning, cEarth};
  held = {aFire, aLightning, aEarth};
  for (const ObjectHandle& effect : held) SetFirstEmitter(effect, false);
  burstCountdown = burstDuration;
}

void Aura::Update() {
  const Vec2 at = owner->transform ? owner->transform->position : Vec2();
  for (const ObjectHandle& handle : followers) {
    if (GameObject* effect = handle.Get(); effect && effect->transform) effect->transform->position = at;
  }
  burstCountdown -= GameTime.dt;
  // The countdown keeps falling below zero, so this runs again every frame and also stops an
  // emitter that was switched back on later.
  if (burstCountdown <= 0.0f) {
    for (const ObjectHandle& effect : bursting) SetFirstEmitter(effect, false);
  }
}
