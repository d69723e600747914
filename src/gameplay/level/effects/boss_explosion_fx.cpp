/*
 * Carries an explosion from spawn to burnout through parameter flags. Start creates the three
 * effects and holds them inactive; the first Update activates them and counts the burn time, and
 * when that is up "Ended" is set, which halts new moving fires and, from the next frame, the
 * emitters. Update also launches moving fires through ScaleEmitter, which takes their size from
 * the fire that Start sized. The three moving-fire vectors share one index, so they must grow
 * together.
 */
#include "gameplay/level/effects/boss_explosion_fx.h"

#include <algorithm>

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "physics/rigid_body.h"

namespace {
constexpr const char* kEmitter = "ParticleEmitter0";

GameObject* SpawnAt(const char* prefab, const Vec2& at) {
  GameObject* object = FactoryInstance->Instantiate(prefab);
  if (object->transform) object->transform->position = at;
  return object;
}

// Gives null when the effect has no such generator or it is of another type, so callers test the
// result.
particles::generators::RoundPosGen* RoundGen(ParticleSystem& effect) {
  return dynamic_cast<particles::generators::RoundPosGen*>(effect.FindGenerator(kEmitter, "RoundPosGen").get());
}

// Gives 1, -1, or 0 for exactly zero.
float Sign(float v) { return static_cast<float>((v > 0.0f) - (v < 0.0f)); }
}  // namespace

BossExplosionFX::BossExplosionFX() : MonoBehaviour("BossExplosionFX") {
  SetParameter("Active", 1.0f);
  SetParameter("TimeTillDestroy", RandomRange(0.1f, 0.3f));  // seconds of burning
  SetParameter("TimeElapsed", 0.0f);
  SetParameter("Activated", 1.0f);
  SetParameter("Ended", 0.0f);
  SetParameter("TimeTillSpawnMF", 0.33f);  // seconds between moving fires
  SetParameter("TimeElapsedMF", 0.0f);
  SetParameter("NumExplosions", 1.0f);
  SetParameter("ExplosionMinRadX", 0.5f);  // world units
  SetParameter("ExplosionMaxRadX", 1.0f);
  SetParameter("ExplosionMinRadY", 0.5f);
  SetParameter("ExplosionMaxRadY", 1.0f);
  SetParameter("MFVelStrMin", 5.0f);  // units per second, per axis
  SetParameter("MFVelStrMax", 10.0f);
  SetParameter("RadSclFac", 0.6f);
  SetParameter("PSizeSclFac", 1.3f);
  SetParameter("PCountSclFac", 1.0f);
  SetParameter("MFSclFac", 20.0f);
  SetParameter("InitExplSclFac", 1.1f);
}

BossExplosionFX::~BossExplosionFX() {
  for (const ObjectHandle& handle : movingFires) {
    if (GameObject* fire = handle.Get()) fire->m_IsActive = 0;
  }
  for (const ObjectHandle* handle : {&fireExplosion, &smokeExplosion, &sparksExplosion}) {
    if (GameObject* effect = handle->Get()) effect->m_IsActive = 0;
  }
}

void BossExplosionFX::Start() {
  const Vec2 at = GetComponent<Transform>()->position;
  GameObject* fire = SpawnAt("BossFireExplosion", at);
  fireExplosion = ObjectHandle(fire);
  smokeExplosion = ObjectHandle(SpawnAt("BossSmokeExplosion", at));
  sparksExplosion = ObjectHandle(SpawnAt("BossSparksExplosion", at));
  if (ParticleSystem* effect = fire->particleSystem) {
    // The fire is round: one radius for both axes.
    const float r = RandomRange(Param("ExplosionMinRadX"), Param("ExplosionMaxRadX")) * Param("RadSclFac");
    // The radius is set here because ScaleEmitter later reads it back from this generator to size
    // the moving fires.
    if (auto* g = RoundGen(*effect)) g->m_radX = g->m_radY = r;
    // With the default factors a draw of 1.0 gives r = 0.6, and the prefab's scale is multiplied
    // by 0.6 x 1.3 x 1.1 = 0.858.
    effect->m_scale = r * Param("PSizeSclFac") * Param("InitExplSclFac") * effect->m_scale;
    effect->SetMaxParticles(static_cast<uint64_t>(static_cast<float>(effect->maxParticles) * Param("PCountSclFac")));
  }
  // Nothing moves or emits before the first update.
  for (const ObjectHandle* handle : {&fireExplosion, &smokeExplosion, &sparksExplosion}) {
    GameObject* object = handle->Get();
    if (object && object->particleSystem) object->particleSystem->m_active = false;
  }
}

void BossExplosionFX::ScaleEmitter(GameObject* m, GameObject* fire) {
  if (!m || !fire) return;
  if (m->particleSystem && fire->particleSystem) {
    ParticleSystem& mine = *m->particleSystem;
    auto* fg = RoundGen(*fire->particleSystem);
    auto* mg = RoundGen(mine);
    const float u = RandomRange(0.05f, 0.1f);
    const float k = u * Param("RadSclFac");
    // A fire without a round generator counts as radius 0, which brings the moving fire's scale to
    // zero as well. With the default factors, fire radius 0.6, u = 0.1 and a = 5, rx is 0.036 and
    // the scale is multiplied by 5 x 0.1 x 1.3 x 0.036 x 20 = 0.468.
    const float rx = (fg ? fg->m_radX : 0.0f) * k;
    const float ry = (fg ? fg->m_radY : 0.0f) * k;
    const float a = RandomRange(3.0f, 7.0f);
    // u enters twice, once through rx.
    mine.m_scale = a * u * Param("PSizeSclFac") * rx * Param("MFSclFac") * mine.m_scale;
    mine.SetMaxParticles(static_cast<uint64_t>(static_cast<float>(mine.maxParticles) * a * Param("PCountSclFac")));
    // Raises slow emitters to a rate of 60 and leaves faster ones as they are.
    if (auto emitter = mine.FindEmitter(kEmitter)) emitter->m_emitRate = std::max(60.0f, emitter->m_emitRate);
    if (mg) {
      mg->m_radX = rx;
      mg->m_radY = ry;
    }
  }
  // These two draws supply only the signs. Speed is drawn apart from direction, so with the
  // default range each axis gets 5 to 10 either way and no slow values between, barring a draw of
  // exactly 0.
  const float s1 = RandomRange(-1.0f, 1.0f);
  const float s2 = RandomRange(-1.0f, 1.0f);
  if (RigidBody2D* body = m->rigidBody) {
    const float vx = Sign(s2) * RandomRange(Param("MFVelStrMin"), Param("MFVelStrMax"));
    const float vy = Sign(s1) * RandomRange(Param("MFVelStrMin"), Param("MFVelStrMax"));
    body->velocity = Vec2(vx, vy);
    body->m_GravityScale = 3.0f;
  }
}

void BossExplosionFX::Update() {
  const float scaledDt = GameTime.dt * GameTime.timeScale;

  // Moving fires stop emitting once their time is up; their particles live on.
  for (size_t i = 0; i < movingFires.size(); ++i) {
    GameObject* m = movingFires[i].Get();
    // A fire that is gone keeps its entry, because erasing it from one vector would shift the
    // indexes against the other two.
    if (!m || !m->particleSystem) continue;
    auto emitter = m->particleSystem->FindEmitter(kEmitter);
    if (!emitter || !emitter->m_emit_active) continue;
    if (movingFireElapsed[i] >= movingFireLifetime[i]) {
      emitter->m_emit_active = false;
    } else {
      movingFireElapsed[i] += scaledDt;
    }
  }

  if (Param("Ended") == 0.0f) {
    float& sinceLast = ParamOrZero("TimeElapsedMF");
    // Time past the interval is dropped, and the spawning frame adds none. At 0.1 s a frame and a
    // 0.33 s interval, four updates reach 0.4 and the fifth spawns.
    if (sinceLast >= Param("TimeTillSpawnMF")) {
      sinceLast = 0.0f;
      GameObject* m = SpawnAt("MovingFireExplosion", GetComponent<Transform>()->position);
      ScaleEmitter(m, fireExplosion.Get());
      movingFires.emplace_back(m);
      movingFireElapsed.push_back(0.0f);
      movingFireLifetime.push_back(RandomRange(0.4f, 1.5f));
    } else {
      sinceLast += scaledDt;
    }
  }

  ParticleSystem* effects[3] = {};
  const ObjectHandle* handles[3] = {&fireExplosion, &smokeExplosion, &sparksExplosion};
  bool allThere = true;
  for (int i = 0; i < 3; ++i) {
    GameObject* object = handles[i]->Get();
    effects[i] = object ? object->particleSystem : nullptr;
    allThere = allThere && effects[i];
  }
  // This test comes first because the branches below use all three pointers unchecked. One missing
  // effect ends the whole explosion, including its moving fires.
  if (!allThere) {
    SetParameter("Ended", 1.0f);
  } else if (Param("Activated") != 0.0f) {
    for (ParticleSystem* effect : effects) effect->m_active = true;
    float& burnt = ParamOrZero("TimeElapsed");
    if (burnt >= Param("TimeTillDestroy")) {
      SetParameter("Ended", 1.0f);
      SetParameter("Activated", 0.0f);
    } else {
      burnt += scaledDt;
    }
  } else if (Param("Ended") != 0.0f) {
    // Only the emitters stop; the systems stay active, so particles already in the air can finish.
    for (ParticleSystem* effect : effects) {
      if (auto emitter = effect->FindEmitter(kEmitter)) emitter->m_emit_active = false;
    }
  } else if (Param("Active") != 0.0f) {
    // Reached only with "Activated" and "Ended" both 0; burning then resumes from the
    // "TimeElapsed" already counted.
    for (ParticleSystem* effect : effects) effect->m_active = true;
    SetParameter("Activated", 1.0f);
  }
}
