/*
 * Runs a small state machine over its parameters, one branch per frame: restart on request, stand
 * still, fill the wave, or wait for the next one. SpawnExploder makes each exploder, passes the
 * ranges on and raises "ExplCompleted", which Update compares with "NumExplosions" to tell whether
 * the wave is full. The handles in spawnedExploders let Restart and the destructor switch off what
 * the wave left behind.
 */
#include "gameplay/level/effects/boss_explosion_controller.h"

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/effects/boss_explosion_fx.h"

namespace {
constexpr size_t kReservedExploders = 1000;
}

BossExplosionController::BossExplosionController() : MonoBehaviour("BossExplosionController") {
  SetParameter("Reset", -1.0f);
  SetParameter("Stop", 0.0f);
  SetParameter("NumExplosions", 10.0f);
  SetParameter("GenPosMinX", -1.0f);  // world units from the controller
  SetParameter("GenPosMaxX", 1.0f);
  SetParameter("GenPosMinY", -1.0f);
  SetParameter("GenPosMaxY", 1.0f);
  SetParameter("ExplIntvlMin", 1.0f);  // seconds between exploders
  SetParameter("ExplIntvlMax", 2.0f);
  SetParameter("MFExplIntvlMin", 1.0f);  // seconds between an exploder's moving fires
  SetParameter("MFExplIntvlMax", 2.0f);
  SetParameter("ExplElapsedTime", 0.0f);
  SetParameter("MFExplElapsedTime", 0.0f);
  SetParameter("CurrExplIntvl", 1.0f);
  SetParameter("CurrMFExplIntvl", 1.0f);
  SetParameter("TimeBfReset", 2.0f);  // seconds between a finished wave and the next
  SetParameter("CurrTimeBfReset", 0.0f);
  SetParameter("ExplMinRadX", 0.5f);
  SetParameter("ExplMaxRadX", 1.0f);
  SetParameter("ExplMinRadY", 0.5f);
  SetParameter("ExplMaxRadY", 1.0f);
  SetParameter("ExplLifeMin", 1.0f);  // seconds an exploder burns
  SetParameter("ExplLifeMax", 1.0f);
  SetParameter("MFVelStrMin", 1.0f);
  SetParameter("MFVelStrMax", 1.0f);
  SetParameter("ExplCompleted", 0.0f);
  SetParameter("RadSclFac", 0.6f);
  SetParameter("PSizeSclFac", 1.3f);
  SetParameter("PCountSclFac", 1.0f);
  SetParameter("MFSclFac", 20.0f);
  SetParameter("InitExplSclFac", 1.1f);
}

BossExplosionController::~BossExplosionController() {
  for (const ObjectHandle& handle : spawnedExploders) {
    if (GameObject* exploder = handle.Get()) exploder->m_IsActive = 0;
  }
}

Vec2 BossExplosionController::RandomSpawnPoint() const {
  const Vec2 at = GetComponent<Transform>()->position;
  // Separate statements fix the order of the two draws; as arguments of one call their order would
  // be unspecified.
  const float dy = RandomRange(Param("GenPosMinY"), Param("GenPosMaxY"));
  const float dx = RandomRange(Param("GenPosMinX"), Param("GenPosMaxX"));
  return Vec2(at.x + dx, at.y + dy);
}

GameObject* BossExplosionController::SpawnExploder(const Vec2& p) {
  GameObject* exploder = FactoryInstance->Instantiate("BossExploder");
  if (exploder->transform) exploder->transform->position = p;
  if (auto* fx = exploder->GetComponent<BossExplosionFX>()) {
    // The exploder reads its radii in its own Start, so these values count only if they are
    // written before that runs.
    fx->SetParameter("ExplosionMinRadX", Param("ExplMinRadX"));
    fx->SetParameter("ExplosionMaxRadX", Param("ExplMaxRadX"));
    fx->SetParameter("ExplosionMinRadY", Param("ExplMinRadY"));
    fx->SetParameter("ExplosionMaxRadY", Param("ExplMaxRadY"));
    // Drawn once per exploder, so all its moving fires keep the same spacing, while the next
    // exploder gets another.
    fx->SetParameter("TimeTillSpawnMF", RandomRange(Param("MFExplIntvlMin"), Param("MFExplIntvlMax")));
    fx->SetParameter("TimeTillDestroy", RandomRange(Param("ExplLifeMin"), Param("ExplLifeMax")));
    fx->SetParameter("MFVelStrMin", Param("MFVelStrMin"));
    fx->SetParameter("MFVelStrMax", Param("MFVelStrMax"));
  }
  spawnedExploders.emplace_back(exploder);
  ParamOrZero("ExplCompleted") += 1.0f;
  return exploder;
}

void BossExplosionController::Start() {
  spawnedExploders.reserve(kReservedExploders);
  SpawnExploder(RandomSpawnPoint());
}

void BossExplosionController::Restart() {
  for (const ObjectHandle& handle : spawnedExploders) {
    if (GameObject* exploder = handle.Get()) exploder->m_IsActive = 0;
  }
  // This drops only the handles; the loop above has already deactivated the objects.
  spawnedExploders.clear();
  spawnedExploders.reserve(kReservedExploders);
  SpawnExploder(RandomSpawnPoint());
  // Must follow SpawnExploder, which raises the count. With "NumExplosions" at 10, the first wave
  // has 10 exploders, because Start's one is counted, and each full later wave has 11.
  SetParameter("ExplCompleted", 0.0f);
  SetParameter("ExplElapsedTime", 0.0f);
}

void BossExplosionController::Update() {
  const float scaledDt = GameTime.dt * GameTime.timeScale;
  // Tested before "Stop", so a reset request starts a new wave even on a stopped controller; from
  // the next frame "Stop" holds again.
  if (Param("Reset") > 0.0f) {
    Restart();
    SetParameter("Reset", -1.0f);
  } else if (Param("Stop") >= 1.0f) {
    // Stopping freezes the timers and spawns nothing more, but leaves the exploders already made
    // alone.
    return;
  } else if (Param("NumExplosions") > Param("ExplCompleted")) {
    if (Param("ExplElapsedTime") >= Param("CurrExplIntvl")) {
      SpawnExploder(RandomSpawnPoint());
      SetParameter("ExplElapsedTime", 0.0f);
      // A new interval is drawn after each spawn; until the first such draw, "CurrExplIntvl" keeps
      // its starting value.
      SetParameter("CurrExplIntvl", RandomRange(Param("ExplIntvlMin"), Param("ExplIntvlMax")));
    } else {
      ParamOrZero("ExplElapsedTime") += scaledDt;
    }
  } else if (Param("CurrTimeBfReset") >= Param("TimeBfReset")) {
    Restart();
    SetParameter("CurrTimeBfReset", 0.0f);
  } else {
    ParamOrZero("CurrTimeBfReset") += scaledDt;
  }
}
