#include "gameplay/dda/difficulty_adjusters.h"

#include <algorithm>

#include "core/factory.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "gameplay/level/platforms/platform_path_follow.h"

std::vector<std::shared_ptr<DDAComputationObject>> DdaObjectList;

namespace {
// Unsigned integer division, then the float: an average of 3 against 2
// deaths counts 1, against 4 deaths 0; a count of 0 divides by 1.
float Quotient(uint32_t average, uint32_t count) {
  return static_cast<float>(average / std::max(count, 1u));
}

void SetHazardWeights(DDAComputationObject& adjuster, int hazard) {
  adjuster.weights[0] = 0.1f;
  adjuster.weights[1] = 0.3f;
  adjuster.weights[hazard] = 0.6f;
}

// A path follower's speed drops while it is above 4: by 2 for a score
// below 0.5, else by 1. So it never ends below 2.
void EaseSpeeds(const DDAComputationObject& adjuster) {
  const float s = adjuster.ComputeScore();
  if (s >= 1.0f) return;
  for (GameObject* object : FindObjectsByGameObjectName(adjuster.objectName)) {
    auto* follow = object->GetComponent<PlatformPathFollow>();
    if (!follow) continue;
    float& speed = follow->ParamOrZero("Speed");
    if (speed > 4.0f) speed -= s < 0.5f ? 2.0f : 1.0f;
  }
}
}  // namespace

float DDAComputationObject::ComputeScore() const {
  DdaAveragesRecord& a = DdaAverages;
  const DdaCountersRecord& c = DdaCounters;
  const std::pair<uint32_t, uint32_t> terms[10] = {
      {a.words[kAvgTotalDeaths], c.TotalDeaths},
      {0, 0},  // weight 1 weighs nothing
      {a.words[kAvgPistonDeaths], c.PistonDeaths},
      {a.words[kAvgLavaDeaths], c.LavaDeaths},
      {a.words[kAvgSpikeDamage], c.SpikeDamage},
      {a.words[kAvgEnemyDamage], c.EnemyDamage},
      {a.words[kAvgTurretDamage], c.TurretDamage},
      {a.words[kAvgSawbladeDamage], c.SawbladeDamage},
      {a.words[kAvgBallDamage], c.BallDamage},
      {a.words[kAvgLaserDamage], c.LaserDamage},
  };
  float s = 0.0f;
  for (int k = 0; k < 10; ++k) {
    if (k == 1) continue;
    s += weights[k] * Quotient(terms[k].first, terms[k].second);
  }
  return s;
}

SawBladeSpeed::SawBladeSpeed() {
  SetHazardWeights(*this, 7);
  objectName = "SawBlade";
}
void SawBladeSpeed::Apply() { EaseSpeeds(*this); }

BallSpeed::BallSpeed() {
  SetHazardWeights(*this, 8);
  objectName = "MovingBall";
}
void BallSpeed::Apply() { EaseSpeeds(*this); }

LaserInterval::LaserInterval() {
  SetHazardWeights(*this, 9);
  objectName = "TovrikLaserDanger";
}

// A laser's off time grows while it is at most 4: by 1 for a score below
// 0.5, else by 0.5. So it never ends above 5.
void LaserInterval::Apply() {
  const float s = ComputeScore();
  if (s >= 1.0f) return;
  for (GameObject* object : FindObjectsByGameObjectName(objectName)) {
    auto* laser = object->GetComponent<ALaserDanger>();
    if (!laser) continue;
    float& period = laser->ParamOrZero("ToggleOnOffMaxTimer");
    if (period <= 4.0f) period += s < 0.5f ? 1.0f : 0.5f;
  }
}

void InitDDAComputationObjects() {
  DdaObjectList.clear();
  DdaObjectList.push_back(std::make_shared<SawBladeSpeed>());
  DdaObjectList.push_back(std::make_shared<BallSpeed>());
  DdaObjectList.push_back(std::make_shared<LaserInterval>());
}
