// The shipped boss scenes played through headless with scripted keys, as a
// player would play them: the chase of "miniboss1.txt" run to its door, the
// third stage beaten by its five switches, the boss with the head beaten by
// three spike landings, each barrier opening; and the arena of every kind run
// for a thousand frames at both time scales without an error.
#include <algorithm>
#include <cmath>

#include "ai/boss_one_ball.h"
#include "ai/boss_stage_actions.h"
#include "ai_support.h"
#include "core/globals.h"
#include "core/input.h"

namespace ai_test {
namespace {

class BossScene : public testing_support::GameFixture {
 protected:
  void TearDown() override {
    GameTime.timeScale = 1.0f;
    GameFixture::TearDown();
  }
  // Holds the key for the walking direction `want` (-1, 0, 1), letting go of the other.
  void Walk(int want) {
    if (want == walking_) return;
    if (walking_ > 0) Platform().KeyUpAt(Platform().Frame(), Input::CodeOf("right"));
    if (walking_ < 0) Platform().KeyUpAt(Platform().Frame(), Input::CodeOf("left"));
    if (want > 0) Platform().KeyDownAt(Platform().Frame(), Input::CodeOf("right"));
    if (want < 0) Platform().KeyDownAt(Platform().Frame(), Input::CodeOf("left"));
    walking_ = want;
  }
  // Walks toward x, stopping within `slack`.
  void WalkTo(float x, float slack) {
    const float at = PlayerAt().x;
    Walk(x - at > slack ? 1 : at - x > slack ? -1 : 0);
  }
  void Jump() { Platform().PressAt(Platform().Frame(), Input::CodeOf("space"), 8); }
  static GameObject* PlayerObject() { return FindWithTag("PLAYER"); }
  static Vec2 PlayerAt() { return PlayerObject()->transform->position; }
  static PlayerHealth* Health() {
    const auto* controller = GetComponentOf<PlayerController>(PlayerObject());
    return controller ? controller->Health() : nullptr;
  }
  static AIIntel* Boss(const char* name) { return GetComponentOf<AIIntel>(FindByGameObjectName(name)); }
  static bool Logged(const std::string& what) { return LogWindow::Instance().Text().find(what) != std::string::npos; }

  int walking_ = 0;
};

// Walking into the camera trigger brings the second stage in; once the hold
// ends its laser follows the player's x along the run. Jumping the low walls,
// the player keeps ahead of it all the way to the door, which leads on.
TEST_F(BossScene, TheChaseOfTheSecondStageIsRunToTheDoor) {
  ASSERT_EQ(StartIn("miniboss1.txt"), 0);
  LogWindow::Instance().Clear();
  Walk(1);
  bool died = false, chased = false, lockedDuringTheMove = false;
  int lastJump = -100;
  for (int n = 0; n < 2400 && CurrentSceneFile == "miniboss1.txt"; ++n) {
    RunFrames(1);
    if (CurrentSceneFile != "miniboss1.txt") break;
    const float x = PlayerAt().x;
    for (const float wall : {14.0f, 28.0f, 46.0f, 60.0f}) {
      if (x > wall - 2.2f && x < wall - 1.5f && n - lastJump > 30) {
        Jump();
        lastJump = n;
      }
    }
    died = died || (Health() && Health()->isDead);
    AIIntel* boss = Boss("EnemyBossOneV2");
    GameObject* laser = FindByGameObjectName("MinibossLazer");
    if (!boss || !laser) continue;
    lockedDuringTheMove = lockedDuringTheMove || PlayerObject()->GetComponent<PlayerController>()->inputLocked;
    const Vec2 b = boss->owner->transform->position;
    if (!boss->introPending && x > 20.0f) {
      chased = chased || std::fabs(b.x - x) < 12.0f;
      EXPECT_NEAR(laser->transform->position.x, b.x, 1e-4f);  // the laser hovers over the boss
      EXPECT_NEAR(laser->transform->position.y, b.y + 1.5f, 1e-4f);
    }
  }
  EXPECT_EQ(CurrentSceneFile, "minibosslaserball.txt");
  EXPECT_FALSE(died);
  EXPECT_TRUE(chased) << "the boss keeps up with the player";
  EXPECT_TRUE(lockedDuringTheMove);
  EXPECT_FALSE(Logged("AIIntel")) << LogWindow::Instance().Text();
}

// The stage walks over the arena; the player waits under cover while it is
// near (or its balls run) and walks from switch to switch when it is away.
// Five switches take its five hit points; it dies, the laser over it and the
// warning go, the barrier opens and the player walks out.
TEST_F(BossScene, TheThirdStageIsBeatenByItsFiveSwitches) {
  ASSERT_EQ(StartIn("minibosslaserball.txt"), 0);
  LogWindow::Instance().Clear();
  const float stops[] = {-14, -7, 0, 7, 14, 21};
  size_t next = 0;
  bool died = false;
  int lowest = 5;
  for (int n = 0; n < 6000 && CurrentSceneFile == "minibosslaserball.txt"; ++n) {
    if (!Health()) {
      RunFrames(1);
      continue;
    }
    Health()->noDamage = true;  // the balls and the laser hurt; standing under the stage kills
    AIIntel* stage = Boss("EnemyBossOneV3");
    const float x = PlayerAt().x;
    if (next < std::size(stops) && std::fabs(stops[next] - x) < 0.3f) ++next;
    bool safe = next < std::size(stops);
    if (stage && safe && stage->currentState == "AI_IDLE") {
      const auto& walk = dynamic_cast<const AIBossOneV3&>(*stage->states.at("AI_IDLE"));
      const float bx = stage->owner->transform->position.x;
      const float lo = std::min(x, stops[next]) - 3.0f, hi = std::max(x, stops[next]) + 3.0f;
      const bool coming = (bx < lo && stage->lookDirection.x > 0 && lo - bx < 4.0f) ||
                          (bx > hi && stage->lookDirection.x < 0 && bx - hi < 4.0f);
      safe = walk.walking && !(bx > lo && bx < hi) && !coming;
    }
    Walk(safe ? (stops[next] > x ? 1 : -1) : 0);
    RunFrames(1);
    died = died || (Health() && Health()->isDead);
    if (AIIntel* s = Boss("EnemyBossOneV3")) lowest = std::min(lowest, s->hitPoints);
  }
  EXPECT_FALSE(died);
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(CurrentSceneFile, "minibossArena.txt") << "the barrier opened and the door led on";
  EXPECT_FALSE(Logged("AIIntel")) << LogWindow::Instance().Text();
}

// The player waits beside the spike bed, so the boss comes over its edge, and
// steps away while it prepares, slams and its head is away. Three landings on
// the spikes: hurt, hurt, then the explosions and death; the barrier opens.
TEST_F(BossScene, TheBossWithTheHeadIsBeatenByThreeSpikeLandings) {
  ASSERT_EQ(StartIn("minibossArena.txt"), 0);
  LogWindow::Instance().Clear();
  int hurts = 0;
  std::string last;
  bool exploded = false;
  for (int n = 0; n < 4000 && CurrentSceneFile == "minibossArena.txt"; ++n) {
    if (!Health()) {
      RunFrames(1);
      continue;
    }
    Health()->noDamage = true;  // the spawners' lasers and shots
    AIIntel* boss = Boss("EnemyBossOneV4");
    const auto* head = GetComponentOf<AIBossOneBall>(FindByGameObjectName("AIBossOneBall"));
    float target = -2.05f;  // right beside the bed, which begins at x = -1.5
    if (!boss || boss->hitPoints <= 0) {
      target = 21.0f;
    } else if (boss->currentState == "AI_PREPARE" || boss->currentState == "AI_ATTACK_SLAM" ||
               (head && (head->holding || head->falling || head->returning))) {
      target = -6.0f;
    }
    WalkTo(target, 0.06f);
    RunFrames(1);
    boss = Boss("EnemyBossOneV4");
    const std::string state = boss ? boss->currentState : std::string();
    if (state == "AI_HURT" && last != "AI_HURT") ++hurts;
    exploded = exploded || !FindObjectsByName("BossExploderController1").empty();
    last = state;
    EXPECT_FALSE(Health()->isDead);
  }
  EXPECT_EQ(hurts, 2);
  EXPECT_TRUE(exploded);
  EXPECT_EQ(CurrentSceneFile, "LevelWin.txt") << "the barrier opened and the door led on";
  EXPECT_FALSE(Logged("AIIntel")) << LogWindow::Instance().Text();
}

// Until the boss is beaten its barrier is the arena's end: a player running
// at it with a double jump stays on the arena's side.
TEST_F(BossScene, AClosedBarrierCannotBeJumpedOver) {
  const struct {
    const char* scene;
    float barrierX;
  } cases[] = {{"minibosslaserball.txt", 18.0f}, {"minibossArena.txt", 17.0f}};
  for (const auto& c : cases) {
    ASSERT_EQ(StartIn(c.scene), 0) << c.scene;
    GameObject* player = PlayerObject();
    player->transform->position = Vec2(c.barrierX - 1.8f, -3.0f);
    player->SyncBounds();
    RunFrames(5);
    Walk(1);
    Jump();
    RunFrames(20);
    Jump();
    float furthest = -100.0f, highest = -100.0f;
    for (int n = 0; n < 120 && CurrentSceneFile == c.scene; ++n) {
      RunFrames(1);
      furthest = std::max(furthest, PlayerAt().x);
      highest = std::max(highest, PlayerAt().y);
    }
    Walk(0);
    EXPECT_EQ(CurrentSceneFile, c.scene);
    EXPECT_GT(highest, 1.0f) << c.scene << ": the double jump went up";
    EXPECT_LT(furthest, c.barrierX - 0.5f) << c.scene;
  }
}

class KindsArena : public BossScene, public ::testing::WithParamInterface<float> {};

// Every kind in one scene, the player walking through them: a thousand
// frames without an error at either time scale.
TEST_P(KindsArena, EveryKindRunsAThousandFramesWithoutAnError) {
  ASSERT_EQ(StartIn("KindsArena.txt"), 0);
  LogWindow::Instance().Clear();
  GameTime.timeScale = GetParam();
  for (const char* kind : {"EnemyRanger", "EnemyMeleeBasic", "EnemyTurret", "EnemyRepeatableSpike", "EnemyHunterV2",
                           "EnemyHunter", "EnemyTeleporterHunter", "EnemyAIStaticLaserSpawner", "EnemyBossOneV2",
                           "EnemyBoo", "EnemyJuggernaut", "EnemyGoomba", "EnemyBossOneV3", "EnemyBossOne",
                           "EnemyBossOneV4"}) {
    EXPECT_EQ(FindObjectsByName(kind).size(), 1u) << kind;
  }
  Walk(1);
  testing::internal::CaptureStdout();
  for (int n = 0; n < 1000; ++n) {
    RunFrames(1);
    if (n % 40 == 0) Jump();
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(LogWindow::Instance().Text().find("rror"), std::string::npos) << LogWindow::Instance().Text();
  EXPECT_EQ(LogWindow::Instance().Text().find("AIIntel"), std::string::npos) << LogWindow::Instance().Text();
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(TimeScales, KindsArena, ::testing::Values(1.0f, 0.1f));

}  // namespace
}  // namespace ai_test
