// The boss's first stage frame by frame: the prepare's flash, wind-up and
// pattern with its spawners, the slam, the laser volleys, the head's drop and
// landings, the fight with the head to its end, and the objects the states
// hold, at both time scales.
#include <set>

#include "ai/boss_one_actions.h"
#include "ai/boss_one_ball.h"
#include "ai_support.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "render/sprite_renderer.h"

namespace ai_test {
namespace {

class Boss : public EnemyGame {
 protected:
  // The boss started with the player far below it, then put into `state`,
  // to begin it anew on the next frame.
  AIIntel* Into(GameObject* boss, const std::string& state) {
    RunFrames(1);
    AIIntel* intel = Intel(boss);
    intel->currentState = state;
    intel->states.at(state)->restart = true;
    return intel;
  }
  AIBossOnePrepare& Prepare(GameObject* boss) {
    return dynamic_cast<AIBossOnePrepare&>(*Intel(boss)->states.at("AI_PREPARE"));
  }
  // Frames (from the next) on which new objects named `name` appeared, and how many.
  std::vector<std::pair<int, int>> Spawns(const std::string& name, int frames, const std::function<bool()>& stop) {
    std::set<uint64_t> seen;
    for (GameObject* o : Named(name)) seen.insert(o->Uid());
    std::vector<std::pair<int, int>> at;
    for (int n = 1; n <= frames; ++n) {
      RunFrames(1);
      int fresh = 0;
      for (GameObject* o : Named(name)) fresh += seen.insert(o->Uid()).second ? 1 : 0;
      if (fresh) at.emplace_back(n, fresh);
      if (stop && stop()) break;
    }
    return at;
  }
};

class BossAtScale : public Boss, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    Boss::SetUp();
    GameTime.timeScale = GetParam();
  }
  int Scaled(int at1, int at01) const { return GetParam() == 1.0f ? at1 : at01; }
};

// A prepare run: 0.5 s of flash, 2 s of wind-up behind the warning light, the
// chosen spawner's 3 s, and one frame: it slams on update 333 (3303 in slow
// motion). Runs alternate between a random spawner and the projectile
// spawner, which comes with the charge effect and clip 8; the slam lasts 61
// updates (601).
TEST_P(BossAtScale, APrepareRunFlashesWindsUpRunsAPatternAndSlams) {
  Player(Vec2(0, -100));
  GameObject* boss = Enemy("EnemyBossOneV4", Vec2(0, 2));
  MarkClips(boss);
  AIIntel* intel = Into(boss, "AI_PREPARE");
  AIBossOnePrepare& prepare = Prepare(boss);
  ASSERT_EQ(prepare.spawners.size(), 5u);
  GameObject* light = prepare.warningLight.Get();
  ASSERT_NE(light, nullptr);
  bool lit = false;
  const int slam = FrameWhen(Scaled(400, 4000), [&] {
    lit = lit || light->transform->position == boss->transform->position;
    return intel->currentState != "AI_PREPARE";
  });
  EXPECT_EQ(slam, Scaled(333, 3303));
  EXPECT_EQ(intel->currentState, "AI_ATTACK_SLAM");
  EXPECT_TRUE(lit);
  EXPECT_EQ(light->transform->position, Vec2(9999, 9999));
  const int hunt = FrameWhen(Scaled(100, 1000), [&] { return intel->currentState != "AI_ATTACK_SLAM"; });
  EXPECT_EQ(hunt, Scaled(61, 601));
  EXPECT_EQ(intel->currentState, "AI_HUNT");

  // The next run is the projectile spawner's, with the charge and clip 8.
  EXPECT_TRUE(prepare.alternate);
  intel->currentState = "AI_PREPARE";
  ClipStarted(boss);
  const auto charge = Spawns("VFXBossCharge", 1, nullptr);
  EXPECT_EQ(charge.size(), 1u);
  EXPECT_EQ(prepare.patternIndex, 0);
  EXPECT_EQ(ClipStarted(boss), 8);
}

// The last spawner (clockwise) plays clip 10 on every frame of the flash.
TEST_F(Boss, TheClockwiseSpawnerPlaysClipTenOnEveryFlashFrame) {
  Player(Vec2(0, -100));
  GameObject* boss = Enemy("EnemyBossOneV4", Vec2(0, 2));
  MarkClips(boss);
  AIIntel* intel = Into(boss, "AI_PREPARE");
  RunFrames(1);
  AIBossOnePrepare& prepare = Prepare(boss);
  prepare.patternIndex = 4;  // as the pick may choose
  ClipStarted(boss);
  int tens = 0, flashFrames = 0;
  while (prepare.chargeTimer > 0.0f) {
    ++flashFrames;
    RunFrames(1);
    if (ClipStarted(boss) == 10) ++tens;
  }
  EXPECT_EQ(tens, flashFrames);
  EXPECT_EQ(flashFrames, 29);  // 30 frames of 0.5 s, the first one spent at entry
  EXPECT_EQ(intel->currentState, "AI_PREPARE");
}

// Only the chosen spawner runs during its 3 s, at the boss, with its laser on;
// before and after, every spawner is off. Each spawner was started once, by
// the prepare: its laser holds its own rays, not twice as many.
TEST_F(Boss, TheChosenSpawnerAloneRunsItsThreeSecondsAndEachStartedOnce) {
  Player(Vec2(0, -100));
  GameObject* boss = Enemy("EnemyBossOneV4", Vec2(0, 2));
  Into(boss, "AI_PREPARE");
  AIBossOnePrepare& prepare = Prepare(boss);
  const size_t rays[] = {0, 4, 6, 1, 1};
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(prepare.spawners[i]->GetComponent<ALaserDanger>()->rayDirections.size(), rays[i]) << i;
  }
  RunFrames(1);
  prepare.patternIndex = 1;
  int running = 0;
  for (int n = 0; n < 340; ++n) {
    RunFrames(1);
    for (size_t i = 0; i < 5; ++i) {
      GameObject* s = prepare.spawners[i].Get();
      auto* laser = s->GetComponent<ALaserDanger>();
      if (i != 1) {
        EXPECT_FALSE(s->enabled);
        if (laser) EXPECT_FALSE(laser->on);
      } else if (s->enabled) {
        ++running;
        EXPECT_TRUE(laser->on);
        EXPECT_EQ(s->transform->position, boss->transform->position);
      }
    }
  }
  EXPECT_NEAR(running, 180, 1);
}

// Spawners whose prefab is missing are left out; with none the prepare has
// no pattern to pick or run and slams after the flash and wind-up.
TEST_F(Boss, WithoutItsSpawnersThePrepareSlamsAfterTheWindUp) {
  for (const std::string& name : AIBossOnePrepare::SpawnerPrefabs()) FactoryInstance->prefabs.erase(name);
  Player(Vec2(0, -100));
  GameObject* boss = Enemy("EnemyBossOneV4", Vec2(0, 2));
  AIIntel* intel = Into(boss, "AI_PREPARE");
  EXPECT_TRUE(Prepare(boss).spawners.empty());
  EXPECT_TRUE(LogHas("ProjectileSpawnerBossMulti"));
  EXPECT_EQ(FrameWhen(400, [&] { return intel->currentState != "AI_PREPARE"; }), 152);
  EXPECT_EQ(intel->currentState, "AI_ATTACK_SLAM");
}

// The first stage's volleys: nine shots a second, five volleys, then the hunt.
TEST_P(BossAtScale, TheLaserStateFiresFiveVolleysOfNine) {
  Player(Vec2(0, -100));
  GameObject* boss = Enemy("EnemyBossOne", Vec2(0, 2));
  AIIntel* intel = Into(boss, "AI_ATTACK_LASER");
  const auto volleys =
      Spawns("AiBossOneLaserHitBox", Scaled(400, 4000), [&] { return intel->currentState != "AI_ATTACK_LASER"; });
  ASSERT_EQ(volleys.size(), 5u);
  for (size_t i = 0; i < volleys.size(); ++i) {
    EXPECT_EQ(volleys[i].first, Scaled(61, 601) * static_cast<int>(i + 1)) << i;
    EXPECT_EQ(volleys[i].second, 9);
  }
  EXPECT_EQ(intel->currentState, "AI_HUNT");
}

// The slam makes the head hold; 1.5 s later it falls at 25 per second while
// the boss is frozen, and a landing on terrain sends it back to unfreeze it.
TEST_P(BossAtScale, TheHeadFallsOneAndAHalfSecondsAfterTheSlamWithTheBossFrozen) {
  Player(Vec2(30, -100));
  Terrain(Vec2(0, -4), Vec2(10, 1));
  GameObject* boss = Enemy("EnemyBossOneV4", Vec2(0, 2));
  GameObject* headObject = Place("AIBossOneBall", Vec2(0, 2));
  auto* head = headObject->GetComponent<AIBossOneBall>();
  AIIntel* intel = Into(boss, "AI_ATTACK_SLAM");
  RunFrames(1);
  EXPECT_TRUE(head->holding);
  const int falls = FrameWhen(Scaled(200, 2000), [&] { return head->falling; });
  EXPECT_EQ(falls, Scaled(90, 900));
  EXPECT_FALSE(boss->enabled);
  const float y = headObject->transform->position.y;
  RunFrames(1);
  EXPECT_NEAR(y - headObject->transform->position.y, 25.0f * kFrameSeconds * GetParam(), 1e-6f);
  const Vec2 frozenAt = boss->transform->position;
  EXPECT_GT(FrameWhen(Scaled(100, 1000), [&] { return head->returning; }), 0);
  EXPECT_FALSE(head->falling);
  EXPECT_EQ(boss->transform->position, frozenAt);
  EXPECT_GT(FrameWhen(Scaled(200, 2000), [&] { return boss->enabled; }), 0);
  EXPECT_FALSE(intel->spikeHit);
  EXPECT_NEAR((headObject->transform->position - boss->transform->position).Length(), 0.0f, 0.1f);
}

// The head over terrain once, then over spikes: the boss survives two spike
// landings, hurt each time, and the third ends it (two seconds of explosions,
// then its death). Every cycle is whole: after the landing on terrain the
// next prepare winds up anew and the next slam drops the head again.
TEST_P(BossAtScale, ThreeSpikeLandingsBeatTheBossWithTheHead) {
  Player(Vec2(-20, -100));
  Terrain(Vec2(0, -4), Vec2(60, 1));
  for (float x = -3; x <= 3; x += 1) Place("Spikes", Vec2(x, -3.2f));
  GameObject* boss = Enemy("EnemyBossOneV4", Vec2(0, 2));
  auto* head = Place("AIBossOneBall", Vec2(0, 2))->GetComponent<AIBossOneBall>();
  AIIntel* intel = Into(boss, "AI_HUNT");
  std::string last = "AI_HUNT";
  std::vector<std::string> entered;
  int prepareFrames = 0, exploderFrames = 0, drops = 0;
  bool wasFalling = false;
  std::vector<int> prepares;
  for (int n = 0; n < Scaled(5000, 50000) && intel->currentState != "AI_DEATH"; ++n) {
    RunFrames(1);
    if (!Named("AIBossOneBall").empty()) {
      if (head->falling && !wasFalling) ++drops;
      wasFalling = head->falling;
      // The first landing is on the floor; then the player stands over the spikes.
      if (drops == 1 && head->returning) hero->transform->position = Vec2(0, -100);
    }
    if (intel->currentState == "AI_PREPARE") ++prepareFrames;
    const auto exploders = Named("BossExploderController1");
    if (!exploders.empty() && exploders[0]->transform->position == boss->transform->position) ++exploderFrames;
    if (intel->currentState != last) {
      if (last == "AI_PREPARE") prepares.push_back(prepareFrames + 1);  // its last update led out of it
      prepareFrames = 0;
      entered.push_back(intel->currentState);
      last = intel->currentState;
    }
  }
  ASSERT_EQ(intel->currentState, "AI_DEATH");
  EXPECT_EQ(drops, 4);
  EXPECT_EQ(std::count(entered.begin(), entered.end(), "AI_HURT"), 2);
  // After the floor landing each spike landing is counted by the next
  // prepare's straight slam; every other prepare runs its wind-up and pattern.
  const std::vector<int> expected = {Scaled(333, 3303), Scaled(333, 3303), 1, Scaled(333, 3303), 1,
                                     Scaled(333, 3303), 1};
  EXPECT_EQ(prepares, expected);
  EXPECT_NEAR(exploderFrames, Scaled(120, 1200), 2);
  EXPECT_TRUE(Named("AIBossOneBall").empty());
}

// The boss's spawners, warning light, smoke and explosions go with it, also
// when it is destroyed in slow motion.
TEST_P(BossAtScale, TheObjectsTheStatesHoldGoWithTheBoss) {
  Player(Vec2(0, -100));
  GameObject* boss = Enemy("EnemyBossOneV4", Vec2(0, 2));
  AIIntel* intel = Into(boss, "AI_HURT");
  RunFrames(1);
  auto& slam = dynamic_cast<AIBossOneSlam&>(*intel->states.at("AI_ATTACK_SLAM"));
  slam.dying = true;
  intel->currentState = "AI_ATTACK_SLAM";
  RunFrames(1);
  for (const char* held : {"ProjectileSpawnerBossMulti", "BossLaserSpawnerSingleCW", "WARNINGLIGHT", "SmokeVFX",
                           "BossExploderController1"}) {
    EXPECT_EQ(Named(held).size(), 1u) << held;
  }
  boss->m_IsActive = 0;
  RunFrames(2);
  for (const char* held : {"ProjectileSpawnerBossMulti", "BossLaserSpawnerSingleCW", "WARNINGLIGHT", "SmokeVFX",
                           "BossExploderController1"}) {
    EXPECT_TRUE(Named(held).empty()) << held;
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, BossAtScale, ::testing::Values(1.0f, 0.1f));

}  // namespace
}  // namespace ai_test
