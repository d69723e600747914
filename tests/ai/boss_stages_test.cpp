// The boss's later stages frame by frame: the second stage's intro, chase
// speeds, kill and one-way drift, its slam's tile breaking and spike damage;
// the third stage's wall turns, ball phase, damage seen and death, at both
// time scales where time matters.
#include "ai/boss_stage_actions.h"
#include "ai_support.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "gameplay/level/platforms/platform_path_follow.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

namespace ai_test {
namespace {

class Stages : public EnemyGame {
 protected:
  // The second stage without its intro, started.
  GameObject* SecondStage(Vec2 at) {
    GameObject* stage = Enemy("EnemyBossOneV2", at);
    Intel(stage)->SetParameter("IntroBool", 0);
    return stage;
  }
  GameObject* Ball(Vec2 at) {
    GameObject* ball = Place("MovingBall", at);
    ball->gameObjectName = "BALLONE";
    ball->GetComponent<PlatformPathFollow>()->SetParameter("Speed", 0);
    return ball;
  }
  static float BallSpeed(GameObject* ball) { return ball->GetComponent<PlatformPathFollow>()->Param("Speed"); }
};

class StagesAtScale : public Stages, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    Stages::SetUp();
    GameTime.timeScale = GetParam();
  }
  int Scaled(int at1, int at01) const { return GetParam() == 1.0f ? at1 : at01; }
};

// The intro sinks 7 at 1.5 per second of game time (the defaults; the
// shipped stage sinks further and faster) and makes its end the stage's
// home; without it the chase begins at once.
TEST_P(StagesAtScale, TheSecondStageSinksSevenAndMakesThatItsHome) {
  Player(Vec2(-30, 0));
  GameObject* stage = Enemy("EnemyBossOneV2", Vec2(0, 10));
  AIIntel* intel = Intel(stage);
  intel->SetParameter("IntroYExit", 7);
  intel->SetParameter("IntroYDownSpeed", 1.5f);
  RunFrames(1);
  EXPECT_TRUE(intel->introPending);
  EXPECT_FLOAT_EQ(stage->transform->position.y, 10.0f - 1.5f * kFrameSeconds * GetParam());
  EXPECT_EQ(stage->transform->position.x, 0.0f);
  const int homed = FrameWhen(Scaled(400, 4000), [&] { return !intel->introPending; });
  EXPECT_NEAR(homed, Scaled(275, 2759), 2);
  EXPECT_EQ(intel->homePosition, Vec2(0, 3));
  RunFrames(1);
  EXPECT_LT(stage->transform->position.x, 0.0f);  // the chase is on

  ClearScene();
  Player(Vec2(-30, 0));
  stage = SecondStage(Vec2(0, 10));
  RunFrames(1);
  EXPECT_LT(stage->transform->position.x, 0.0f);
  EXPECT_EQ(stage->transform->position.y, 10.0f);
}

// The chase's pace by the gap g = | |stage x| - |player x| |: twice "Speed"
// above 7, "Speed" above 2, 0.8 x "Speed" up to 2, each plus 0.001 x g a frame.
TEST_P(StagesAtScale, TheChaseSpeedsUpWithTheGap) {
  const struct {
    float gap, pace;
  } cases[] = {{8, 6}, {5, 3}, {1, 2.4f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    ClearScene();
    Player(Vec2(10 + c.gap, 20));
    GameObject* stage = SecondStage(Vec2(10, 0));
    RunFrames(1);
    EXPECT_NEAR(stage->transform->position.x - 10.0f, c.pace * kFrameSeconds * GetParam() + c.gap * 0.001f, 1e-5f);
  }
  // Either side of x = 0 the gap is the difference of the distances from 0.
  ClearScene();
  Player(Vec2(4, 0));
  GameObject* stage = SecondStage(Vec2(-5, 0));
  RunFrames(1);
  EXPECT_NEAR(stage->transform->position.x + 5.0f, 2.4f * kFrameSeconds * GetParam() + 0.001f, 1e-5f);
}

// Within 0.5 in x, whatever the heights, the player dies and the stage goes home.
TEST_F(Stages, TheSecondStageKillsThePlayerBelowItAndGoesHome) {
  Player(Vec2(-30, 0));
  GameObject* stage = SecondStage(Vec2(0, 12));
  AIIntel* intel = Intel(stage);
  RunFrames(1);
  stage->transform->position = Vec2(-29.6f, 12);
  RunFrames(1);
  EXPECT_TRUE(health->isDead);
  EXPECT_EQ(stage->transform->position, intel->homePosition);
  EXPECT_EQ(intel->currentState, "AI_IDLE");
}

// "SingleSideMove" 1 with "SingleSideDir" 0: left for good, never done.
TEST_F(Stages, AOneWaySecondStageDriftsLeftForGood) {
  Player(Vec2(30, 0));
  GameObject* stage = SecondStage(Vec2(0, 0));
  Intel(stage)->SetParameter("SingleSideMove", 1);
  Intel(stage)->SetParameter("SingleSideDir", 0);
  RunFrames(120);
  EXPECT_LT(stage->transform->position.x, -2.0f * 6.0f * 0.9f);
  EXPECT_EQ(Intel(stage)->currentState, "AI_IDLE");
}

// The slam waits for its animation, then breaks the tiles under it on
// "ExtraTileDestroyCount" frames (the same tile under both sides breaks
// once, the nearer first) and returns to the chase. A spike touched in it
// costs one hit point when its animation has finished; the last one sets the
// stage drifting right for good.
TEST_F(Stages, TheSecondStagesSlamBreaksItsTilesAndCountsTheSpikes) {
  Player(Vec2(-30, 0));
  GameObject* stage = SecondStage(Vec2(0, 0));
  AIIntel* intel = Intel(stage);
  intel->SetParameter("ExtraTileDestroyCount", 3);
  // A play-once slam animation, as the slam waits for one to end.
  stage->animator->animations["AIMeleeAttack"] =
      static_cast<SpriteRenderer*>(FactoryInstance->animations.at("AIMeleeAttack"));
  intel->states.at("AI_ATTACK")->animationName = "AIMeleeAttack";
  std::vector<GameObject*> tiles;
  for (int i = 0; i < 4; ++i) {
    GameObject* tile = Place("BreakingWall", Vec2(0, -1.0f - i));
    tile->transform->scale = Vec2(3, 1);
    tile->GetComponent<BreakingBehaviour>()->SetParameter("WillRespawn", 0);
    tile->SyncBounds();
    tiles.push_back(tile);
  }
  RunFrames(1);
  intel->currentState = "AI_ATTACK";
  intel->states.at("AI_ATTACK")->restart = true;
  auto broken = [&] {
    int n = 0;
    for (GameObject* t : tiles) n += t->GetComponent<BreakingBehaviour>()->Param("IsBroken") != 0.0f ? 1 : 0;
    return n;
  };
  const int first = FrameWhen(120, [&] { return broken() > 0; });
  ASSERT_GT(first, 1);  // not before the animation's end
  EXPECT_EQ(broken(), 1);
  RunFrames(1);
  EXPECT_EQ(broken(), 2);
  RunFrames(1);
  EXPECT_EQ(broken(), 3);
  EXPECT_EQ(intel->currentState, "AI_IDLE");
  EXPECT_EQ(tiles[3]->GetComponent<BreakingBehaviour>()->Param("IsBroken"), 0.0f);

  // A spike in the slam: one hit point at its end, with the flash.
  intel->hitPoints = 1;
  auto& slam = dynamic_cast<AIBossOneV2Slam&>(*intel->states.at("AI_ATTACK"));
  slam.spikeTouched = true;
  intel->currentState = "AI_ATTACK";
  intel->states.at("AI_ATTACK")->restart = true;
  EXPECT_GT(FrameWhen(120, [&] { return slam.dying; }), 0);
  EXPECT_EQ(intel->hitPoints, 0);
  EXPECT_EQ(stage->spriteRenderer->colour[1], 0.0f);
  const float x = stage->transform->position.x;
  RunFrames(60);
  EXPECT_NEAR(stage->transform->position.x - x, 3.0f, 0.1f);
  EXPECT_EQ(intel->currentState, "AI_ATTACK");
}

// The third stage turns at walls without mirroring; the third wall (with
// "RepetitionCount" 2) starts the ball phase: the balls run at 5 for 5 s of
// game time and stop, and the walk goes on.
TEST_P(StagesAtScale, TheThirdWallStartsTheBallPhase) {
  Player(Vec2(0, -100));
  Terrain(Vec2(-10, 0), Vec2(1, 6));
  Terrain(Vec2(10, 0), Vec2(1, 6));
  GameObject* ball = Ball(Vec2(0, 5));
  GameObject* stage = Enemy("EnemyBossOneV3", Vec2(0, 0));
  AIIntel* intel = Intel(stage);
  RunFrames(1);
  const auto& walk = dynamic_cast<const AIBossOneV3&>(*intel->states.at("AI_IDLE"));
  int turns = 0;
  float look = intel->lookDirection.x;
  const int phase = FrameWhen(Scaled(1200, 12000), [&] {
    if (intel->lookDirection.x != look) {
      ++turns;
      look = intel->lookDirection.x;
      EXPECT_GT(stage->transform->scale.x, 0.0f);
    }
    return !walk.walking;
  });
  ASSERT_GT(phase, 0);
  EXPECT_EQ(turns, 3);
  const Vec2 at = stage->transform->position;
  RunFrames(1);
  EXPECT_EQ(BallSpeed(ball), 5.0f);
  EXPECT_EQ(stage->transform->position, at);  // the stage waits while its balls run
  const int stops = FrameWhen(Scaled(400, 4000), [&] { return walk.walking; });
  EXPECT_NEAR(stops, Scaled(300, 3000), 2);
  EXPECT_EQ(BallSpeed(ball), 0.0f);
}

// A third stage of "Health" 1 starts in the ball phase.
TEST_F(Stages, AThirdStageOfOneHitPointStartsWithItsBallsRunning) {
  Player(Vec2(0, -100));
  GameObject* ball = Ball(Vec2(0, 5));
  GameObject* stage = Place("EnemyBossOneV3", Vec2(0, 0));
  Intel(stage)->SetParameter("Health", 1);
  RunFrames(1);
  EXPECT_EQ(Intel(stage)->hitPoints, 1);
  EXPECT_EQ(BallSpeed(ball), 5.0f);
  EXPECT_FALSE(dynamic_cast<const AIBossOneV3&>(*Intel(stage)->states.at("AI_IDLE")).walking);
}

// Hit points lowered from outside show as a red flash with clip 0 that fades
// over a second; at 0 or below the stage dies (a loss of 2 at 1 hit point
// too) and drifts right with its death effect.
TEST_F(Stages, TheThirdStageShowsEachLostHitPointAndDiesAtNoneLeft) {
  Player(Vec2(0, -100));
  GameObject* stage = Enemy("EnemyBossOneV3", Vec2(0, 0));
  MarkClips(stage);
  AIIntel* intel = Intel(stage);
  RunFrames(1);
  ClipStarted(stage);
  intel->hitPoints -= 1;
  RunFrames(1);
  EXPECT_EQ(stage->spriteRenderer->colour[1], 0.0f);
  EXPECT_EQ(ClipStarted(stage), 0);
  RunFrames(30);
  EXPECT_NEAR(stage->spriteRenderer->colour[1], 0.5f, 0.02f);
  EXPECT_EQ(stage->spriteRenderer->colour[1], stage->spriteRenderer->colour[2]);
  intel->hitPoints = -1;  // 1 left, 2 taken
  RunFrames(2);
  EXPECT_EQ(intel->currentState, "AI_DEATH");
  ASSERT_EQ(Named("VFXENEMYDEATH").size(), 1u);
  const float x = stage->transform->position.x;
  RunFrames(20);
  EXPECT_NEAR(stage->transform->position.x - x, 1.0f, 0.05f);
  ASSERT_FALSE(Named("VFXENEMYDEATH").empty());
  EXPECT_EQ(Named("VFXENEMYDEATH")[0]->transform->position, stage->transform->position);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, StagesAtScale, ::testing::Values(1.0f, 0.1f));

}  // namespace
}  // namespace ai_test
