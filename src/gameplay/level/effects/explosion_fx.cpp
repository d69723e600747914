/*
 * Works as a small state machine kept in its own parameters. Start resets them, spawns three
 * effects and holds them inactive. Update runs the effects while Activated is set, counting
 * TimeElapsed up, and once Ended has taken over it stops their emitters. The handles are resolved
 * again on each update, and one lost effect is enough to set Ended.
 */
#include "gameplay/level/effects/explosion_fx.h"

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "particles/particle_system.h"

namespace {
void ResetParameters(MonoBehaviour& b) {
  b.SetParameter("Active", 1.0f);
  b.SetParameter("TimeTillDestroy", 1.0f);  // seconds, unscaled
  b.SetParameter("TimeElapsed", 0.0f);
  b.SetParameter("Activated", 1.0f);
  b.SetParameter("Ended", 0.0f);
}
}  // namespace

ExplosionFX::ExplosionFX() : MonoBehaviour("MonoBehaviour") { ResetParameters(*this); }

// The handles are left empty on purpose: with shared handles, destroying the copy would deactivate
// the original's effects.
ExplosionFX::ExplosionFX(const ExplosionFX& other) : MonoBehaviour(other) {}

ExplosionFX::~ExplosionFX() {
  for (const ObjectHandle* handle : {&fireExplosion, &smokeExplosion, &sparksExplosion}) {
    if (GameObject* effect = handle->Get()) effect->m_IsActive = 0;
  }
}

void ExplosionFX::Start() {
  ResetParameters(*this);
  const Vec2 at = GetComponent<Transform>()->position;
  ObjectHandle* handles[3] = {&fireExplosion, &smokeExplosion, &sparksExplosion};
  const char* prefabs[3] = {"FireExplosion", "SmokeExplosion", "SparksExplosion"};
  for (int i = 0; i < 3; ++i) {
    GameObject* effect = InstantiateOrReport(prefabs[i], "ExplosionFX", reportedPrefab_);
    *handles[i] = ObjectHandle(effect);
    // The empty handle stays in place, so Update finds the gap and sets Ended.
    if (!effect) continue;
    if (effect->transform) effect->transform->position = at;
    effect->SyncBounds();
    if (effect->particleSystem) effect->particleSystem->m_active = false;
  }
}

void ExplosionFX::Update() {
  ParticleSystem* effects[3] = {};
  const ObjectHandle* handles[3] = {&fireExplosion, &smokeExplosion, &sparksExplosion};
  for (int i = 0; i < 3; ++i) {
    GameObject* object = handles[i]->Get();
    effects[i] = object ? object->particleSystem : nullptr;
    // Checked before the branches below, which use the three pointers without a null test.
    if (!effects[i]) {
      if (object) ReportOnce(reportedEffect_, "ExplosionFX: the effect " + object->m_Name + " has no particle system");
      SetParameter("Ended", 1.0f);
      return;
    }
  }
  if (Param("Activated") != 0.0f) {
    for (ParticleSystem* effect : effects) effect->m_active = true;
    float& elapsed = ParamOrZero("TimeElapsed");
    // Tested before the time is added: with TimeTillDestroy 1 and dt 0.25, four updates reach 1,
    // the fifth sets Ended and the sixth stops the emitters.
    if (elapsed >= Param("TimeTillDestroy")) {
      SetParameter("Ended", 1.0f);
      SetParameter("Activated", 0.0f);
    } else {
      elapsed += GameTime.dt;
    }
  } else if (Param("Ended") != 0.0f) {
    for (ParticleSystem* effect : effects) {
      if (auto emitter = effect->FindEmitter("ParticleEmitter0")) {
        emitter->m_emit_active = false;
      } else {
        ReportOnce(reportedEffect_, "ExplosionFX: an effect has no \"ParticleEmitter0\" to stop");
      }
    }
  } else if (Param("Active") != 0.0f) {
    // Reached only with Activated and Ended both 0; the timed branch takes over on the next
    // update.
    for (ParticleSystem* effect : effects) effect->m_active = true;
    SetParameter("Activated", 1.0f);
  }
}
