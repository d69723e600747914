// The difficulty adjusters in the running game: their score against the
// earlier runs and how they ease saw blades, balls and lasers.
#include "gameplay/dda/difficulty_adjusters.h"

#include <gtest/gtest.h>

#include "core/timer.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "gameplay/level/platforms/platform_path_follow.h"
#include "hazard_support.h"

namespace hazard_test {
namespace {

class AdjusterGame : public HazardGame {
 protected:
  void SetUp() override {
    ResetDdaStatistics();
    ASSERT_EQ(Start(), 0);
    GameTime.timeScale = 0.0f;  // nothing updates: only the adjusters move the values
  }
  void TearDown() override {
    GameTime.timeScale = 1.0f;
    ResetDdaStatistics();
    HazardGame::TearDown();
  }
  float& Speed(GameObject* o) { return o->GetComponent<PlatformPathFollow>()->ParamOrZero("Speed"); }
  float& Period(GameObject* o) { return o->GetComponent<ALaserDanger>()->ParamOrZero("ToggleOnOffMaxTimer"); }
  void ApplyAll() {
    for (auto& adjuster : DdaObjectList) adjuster->Apply();
  }
};

TEST_F(AdjusterGame, StartUpMakesTheThreeInOrder) {
  ASSERT_EQ(DdaObjectList.size(), 3u);
  EXPECT_NE(dynamic_cast<SawBladeSpeed*>(DdaObjectList[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<BallSpeed*>(DdaObjectList[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<LaserInterval*>(DdaObjectList[2].get()), nullptr);
  InitDDAComputationObjects();
  EXPECT_EQ(DdaObjectList.size(), 3u);
}

TEST_F(AdjusterGame, ScoreDividesAveragesByCountsAsUnsignedIntegers) {
  const struct {
    uint32_t avgTotal, avgSaw, total, saw;
    float score;
  } cases[] = {
      {0, 0, 0, 0, 0.0f},
      {10, 3, 5, 1, 2.0f},  // 0.1 x 2 + 0.6 x 3
      {5, 1, 5, 2, 0.1f},   // 1 / 2 counts 0
      {3, 0, 2, 0, 0.1f},   // 3 / 2 counts 1
      {3, 0, 4, 0, 0.0f},   // 3 / 4 counts 0
      {0, 4, 0, 0, 2.4f},   // a hazard never met divides by 1
  };
  SawBladeSpeed saw;
  for (const auto& c : cases) {
    DdaAverages.words[kAvgTotalDeaths] = c.avgTotal;
    DdaAverages.words[kAvgSawbladeDamage] = c.avgSaw;
    DdaCounters.TotalDeaths = c.total;
    DdaCounters.SawbladeDamage = c.saw;
    EXPECT_NEAR(saw.ComputeScore(), c.score, 1e-5f) << c.avgTotal << " " << c.avgSaw;
  }
  // Weight 1 weighs nothing, other hazards do not count for the saw blades.
  DdaAverages.words[kAvgLaserDamage] = 50;
  DdaAverages.words[kAvgPistonDeaths] = 50;
  EXPECT_NEAR(saw.ComputeScore(), 2.4f, 1e-5f);
}

TEST_F(AdjusterGame, EasesSpeedsAboveFourAndTogglesUpToFourByTheScoreBand) {
  const struct {
    uint32_t avgTotal, total;  // every hazard average and count 0
    float speedIn, speedOut, periodIn, periodOut;
  } cases[] = {
      {0, 0, 8, 6, 2, 3},        // s = 0: the big steps
      {0, 0, 5, 3, 4, 5},        // exactly 4 is still raised
      {0, 0, 4, 4, 4.5f, 4.5f},  // exactly 4 is not lowered; above 4 not raised
      {5, 1, 8, 7, 2, 2.5f},     // s = 0.5: the small steps
      {10, 1, 8, 8, 2, 2},       // s = 1: nothing
  };
  for (const auto& c : cases) {
    DdaAverages.words[kAvgTotalDeaths] = c.avgTotal;
    DdaCounters.TotalDeaths = c.total;
    GameObject* saw = Spawn("SawBlade", Vec2(0, 0));
    GameObject* ball = Spawn("MovingBall", Vec2(0, 0));
    GameObject* laser = Spawn("LaserEmitter", Vec2(0, 0));
    GameObject* idle = Spawn("SawBlade", Vec2(0, 0));
    idle->m_IsActive = 0;  // only active objects are eased
    Speed(saw) = Speed(ball) = Speed(idle) = c.speedIn;
    Period(laser) = c.periodIn;
    ApplyAll();
    EXPECT_EQ(Speed(saw), c.speedOut) << c.speedIn;
    EXPECT_EQ(Speed(ball), c.speedOut) << c.speedIn;
    EXPECT_EQ(Speed(idle), c.speedIn);
    EXPECT_EQ(Period(laser), c.periodOut) << c.periodIn;
    for (GameObject* o : {saw, ball, laser, idle}) FactoryInstance->DestroyObject(o);
  }
}

TEST_F(AdjusterGame, RepeatedApplicationsStopAtTheirBounds) {
  GameObject* saw = Spawn("SawBlade", Vec2(0, 0));
  GameObject* laser = Spawn("LaserEmitter", Vec2(0, 0));
  GameObject* plain = Box("TERRAIN", Vec2(0, 0), Vec2(1, 1));
  plain->gameObjectName = "SawBlade";  // no path follower: skipped
  Speed(saw) = 9;
  Period(laser) = 0.5f;
  for (int i = 0; i < 10; ++i) ApplyAll();
  EXPECT_EQ(Speed(saw), 3.0f);
  EXPECT_EQ(Period(laser), 4.5f);
}

}  // namespace
}  // namespace hazard_test
