// The drone course in the running game: the ball following the player, its
// clock between the start and end pads, the power-up, the timer display.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/audio_source.h"
#include "audio/sound_behaviours.h"
#include "audio/sound_system.h"
#include "core/log_window.h"
#include "core/timer.h"
#include "gameplay/level/drone/drone_ball.h"
#include "gameplay/level/drone/drone_timer.h"
#include "gameplay/level/drone/drone_timer_trigger.h"
#include "platform_support.h"
#include "render/sprite_renderer.h"

namespace gameplay_test {
namespace {

class DroneGame : public LevelObjectGame {
 protected:
  // A floating hero (no gravity) at `at`.
  GameObject* Hero(Vec2 at) {
    GameObject* hero = Place("Hero", at);
    hero->rigidBody->m_GravityScale = 0;
    return hero;
  }
  // The ball with the constructor's tuning (the shipped prefab flies slower).
  GameObject* Ball(Vec2 at) {
    GameObject* ball = Place("DroneBall", at);
    DroneBall* b = ball->GetComponent<DroneBall>();
    b->SetParameter("Speed", 100);
    b->SetParameter("Dist", 0.02f);
    b->SetParameter("MaxDist", 0.02f);
    return ball;
  }
  static DroneBall* B(GameObject* o) { return o->GetComponent<DroneBall>(); }
  static DroneTimer* T(GameObject* o) { return o->GetComponent<DroneTimer>(); }
};

TEST_F(DroneGame, BallStandsUntilReleasedThenFliesAtTheSpeedThePhysicsCapAllows) {
  GameObject* hero = Hero(Vec2(10, 0));
  GameObject* ball = Ball(Vec2(0, 1));
  ball->rigidBody->velocity = Vec2(5, 5);
  RunFrames(3);
  EXPECT_EQ(ball->transform->position, Vec2(0, 1));  // forced to stand every frame
  EXPECT_EQ(ball->rigidBody->velocity, Vec2(0, 0));

  // Released: 4 x 100 units per second asked for, toward hero + (0.5, 1);
  // the world moves a body at most 2 units a step, so it flies at 120 u/s.
  B(ball)->SetParameter("FollowPlayer", 1);
  RunFrames(1);
  EXPECT_NEAR(ball->transform->position.x, 2.0f, 1e-4f);
  EXPECT_NEAR(ball->transform->position.y, 1.0f, 1e-4f);
  EXPECT_NEAR(ball->rigidBody->velocity.x, 120.0f, 0.01f);
  // Asked for directly, the velocity is 400 u/s.
  B(ball)->FollowPlayer();
  EXPECT_NEAR(ball->rigidBody->velocity.x, 400.0f, 0.01f);
  // Within "Dist" of the target it stands.
  Teleport(ball, hero->transform->position + Vec2(0.51f, 1.0f));
  B(ball)->FollowPlayer();
  EXPECT_EQ(ball->rigidBody->velocity, Vec2(0, 0));
  // Exactly on it too (no direction to divide out).
  Teleport(ball, hero->transform->position + Vec2(0.5f, 1.0f));
  B(ball)->SetParameter("Dist", 0);
  B(ball)->FollowPlayer();
  EXPECT_EQ(ball->rigidBody->velocity, Vec2(0, 0));
}

TEST_F(DroneGame, SpriteRowFollowsTheClockAcrossTheThreeLimits) {
  GameObject* ball = Ball(Vec2(0, 0));
  const struct {
    float t;
    int row;
  } cases[] = {{0, 3}, {10, 3}, {10.01f, 0}, {20, 0}, {20.01f, 1}, {40, 1}, {40.01f, 2}, {500, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    B(ball)->SetParameter("TimeElapsed", c.t);
    RunFrames(1);
    EXPECT_EQ(ball->spriteRenderer->animationRow, c.row);
  }
}

// The whole course: the player on the start pad releases the ball, the ball
// on it starts its clock, the ball on the end pad stops it, and the player
// on the end pad collects one power-up. The clock counts scaled time while
// the player's body moves on the frame's own time.
TEST_F(DroneGame, CourseTimesTheBallBetweenThePadsAndPaysOnePowerup) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    FactoryInstance->DestroyAllObjects();
    GameTime.timeScale = scale;
    GameObject* music = FactoryInstance->CreateEmptyObject();
    music->gameObjectName = "BGMPlayer";
    music->m_IsActive = 2;  // found by the pads (not 0), left alone by the update pass
    auto* source = new AudioSource();
    music->components["AudioSource"] = source;
    source->CacheInto(*music);
    auto* bgm = new BGMPlayer();
    bgm->owner = music;
    bgm->SetParameter("PlayingNormal", 1);
    music->behaviours["BGMPlayer"] = bgm;

    GameObject* start = Place("DroneStart", Vec2(0, 0));
    GameObject* end = Place("DroneEnd", Vec2(20, 0));
    GameObject* ball = Ball(Vec2(-6, 0));
    GameObject* hero = Hero(Vec2(-10, -10));
    RunFrames(2);
    EXPECT_EQ(B(ball)->Param("FollowPlayer"), 0.0f);

    Teleport(hero, Vec2(0, -0.5f));
    RunFrames(1);
    EXPECT_EQ(B(ball)->Param("FollowPlayer"), 1.0f);
    EXPECT_TRUE(SoundSystemInstance->Mixer().IsPlaying(start->audioSource->lastEffectChannel));
    EXPECT_EQ(bgm->Param("PlayingNormal"), 0.0f);
    int guard = 0;
    while (B(ball)->Param("StartTimer") == 0.0f && guard++ < 100) RunFrames(1);
    ASSERT_EQ(B(ball)->Param("StartTimer"), 1.0f);
    EXPECT_EQ(start->spriteRenderer->frameColumn, 1);

    const int laps = 90;
    RunFrames(laps);
    Teleport(hero, Vec2(20, -0.5f));
    bgm->SetParameter("PlayingNormal", 1);
    int more = 0;
    while (B(ball)->Param("StartTimer") != 0.0f && more++ < 200) RunFrames(1);
    ASSERT_EQ(B(ball)->Param("StartTimer"), 0.0f);
    EXPECT_EQ(B(ball)->Param("FollowPlayer"), 0.0f);
    EXPECT_EQ(bgm->Param("PlayingNormal"), 0.0f);
    const float clock = B(ball)->Param("TimeElapsed");
    EXPECT_NEAR(clock, (laps + more) * GameTime.dt * scale, 2 * GameTime.dt * scale);
    RunFrames(30);
    EXPECT_EQ(B(ball)->Param("TimeElapsed"), clock);  // frozen where it stopped
    EXPECT_EQ(ball->rigidBody->velocity, Vec2(0, 0));

    const auto powerups = FindObjectsByName("MaxHealthPowerup");
    ASSERT_EQ(powerups.size(), 1u);
    EXPECT_EQ(powerups[0]->transform->position, end->transform->position + Vec2(2.5f, 0));
    // Leaving and entering again pays nothing more.
    Teleport(hero, Vec2(-10, -10));
    RunFrames(3);
    Teleport(hero, Vec2(20, -0.5f));
    RunFrames(3);
    EXPECT_EQ(Count("MaxHealthPowerup"), 1u);
  }
  GameTime.timeScale = 1.0f;
}

TEST_F(DroneGame, PowerupOnlyWhileTheStoppedClockIsBelowMaxTime) {
  const struct {
    float clock;
    size_t powerups;
  } cases[] = {{39.9f, 1}, {40.0f, 0}, {40.1f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    FactoryInstance->DestroyAllObjects();
    GameObject* end = Place("DroneEnd", Vec2(20, 0));
    ASSERT_EQ(end->GetComponent<DroneTimerTrigger>()->Param("MaxTime"), 40.0f);
    GameObject* ball = Ball(Vec2(-30, 0));
    B(ball)->SetParameter("TimeElapsed", c.clock);
    GameObject* hero = Hero(Vec2(-10, -10));
    RunFrames(1);
    Teleport(hero, Vec2(20, 0));
    RunFrames(2);
    EXPECT_EQ(Count("MaxHealthPowerup"), c.powerups);
    EXPECT_EQ(end->GetComponent<DroneTimerTrigger>()->Param("HasSpawnedHealth"), c.powerups ? 1.0f : 0.0f);
  }
}

TEST_F(DroneGame, PadThatIsBothStartAndEndActsAsAStartOnly) {
  GameObject* pad = Place("DroneStart", Vec2(0, 0));
  pad->GetComponent<DroneTimerTrigger>()->SetParameter("EndPoint", 1);
  GameObject* ball = Ball(Vec2(-30, 0));
  GameObject* hero = Hero(Vec2(-10, -10));
  RunFrames(1);
  Teleport(hero, Vec2(0, 0));
  RunFrames(2);
  EXPECT_EQ(B(ball)->Param("FollowPlayer"), 1.0f);
  EXPECT_EQ(Count("MaxHealthPowerup"), 0u);
}

TEST_F(DroneGame, DisplayStartsOnAnArmedStartZoneAndBothDronesStopAtTheEnd) {
  GameObject* unarmed = Place("DroneStart", Vec2(0, 20));
  unarmed->GetComponent<DroneTimerTrigger>()->SetParameter("HasStarted", 0);
  GameObject* armed = Place("DroneStart", Vec2(0, 0));
  ASSERT_GT(armed->GetComponent<DroneTimerTrigger>()->Param("HasStarted"), 0.0f);
  Place("DroneEnd", Vec2(20, 0));
  GameObject* main = Place("MainDrone", Vec2(-10, 10));
  GameObject* left = Place("LeftDrone", Vec2(-30, 10));
  RunFrames(1);
  EXPECT_EQ(left->transform->position, main->transform->position - Vec2(1, 0));  // carried along

  main->transform->position = Vec2(0.5f, 20);  // both drones over the unarmed zone
  RunFrames(3);
  EXPECT_EQ(T(main)->Param("StartTimer"), 0.0f);
  EXPECT_EQ(T(left)->Param("StartTimer"), 0.0f);
  main->transform->position = Vec2(0.5f, 0);
  RunFrames(3);
  EXPECT_EQ(T(main)->Param("StartTimer"), 1.0f);
  EXPECT_EQ(T(left)->Param("StartTimer"), 1.0f);
  // Each clock counts scaled time; the digits are whole seconds.
  T(main)->SetParameter("TimeElapsed", 123.4f);
  T(left)->SetParameter("TimeElapsed", 123.4f);
  RunFrames(1);
  EXPECT_EQ(main->spriteRenderer->frameColumn, 3);
  EXPECT_EQ(left->spriteRenderer->frameColumn, 12);  // unbounded tens, past the sheet's 10 columns
  const float before = T(main)->Param("TimeElapsed");
  RunFrames(60);
  EXPECT_NEAR(T(main)->Param("TimeElapsed") - before, 60 * GameTime.dt, 1e-3f);

  // The first drone in the end zone stops both and parks the units drone.
  main->transform->position = Vec2(20, 0);
  RunFrames(2);
  EXPECT_EQ(T(main)->Param("HasEnded"), 1.0f);
  EXPECT_EQ(T(left)->Param("HasEnded"), 1.0f);
  EXPECT_EQ(main->behaviours.at("ClosestNodePlayer")->Param("Speed"), 0.0f);
  const float stopped = T(left)->Param("TimeElapsed");
  RunFrames(30);
  EXPECT_EQ(T(left)->Param("TimeElapsed"), stopped);

  // A lost partner is skipped, not followed.
  left->m_IsActive = 0;
  RunFrames(2);
  EXPECT_EQ(main->spriteRenderer->frameColumn, WholeSeconds(T(main)->Param("TimeElapsed")) % 10);
}

// The shipped course: its pieces find each other in the scene as laid out.
TEST_F(DroneGame, ShippedCourseReleasesAndTimesTheBall) {
  ASSERT_TRUE(FactoryInstance->LoadScene("Level16.txt", false));
  GameObject* hero = FindWithTag("PLAYER");  // the level's own player
  ASSERT_NE(hero, nullptr);
  LogWindow::Instance().Clear();
  RunFrames(2);
  GameObject* start = FindByGameObjectName("DroneStart");
  GameObject* ball = FindWithTag("DroneBall");
  ASSERT_TRUE(start && ball && FindWithTag("TimerEnd") && FindWithTag("MainDrone") && FindWithTag("LeftDrone"));
  Teleport(hero, start->transform->position);
  int guard = 0;
  while (B(ball)->Param("StartTimer") == 0.0f && guard++ < 300) RunFrames(1);
  EXPECT_EQ(B(ball)->Param("StartTimer"), 1.0f);
  RunFrames(30);
  EXPECT_GT(B(ball)->Param("TimeElapsed"), 0.4f);
  EXPECT_EQ(LogWindow::Instance().Text(), "");
}

TEST(DroneDigits, WholeSecondsTruncatesAndStaysInsideTheIntRange) {
  EXPECT_EQ(WholeSeconds(9.99f), 9);
  EXPECT_EQ(WholeSeconds(1e20f), 2147483520);
  EXPECT_EQ(WholeSeconds(std::nanf("")), 0);
}

}  // namespace
}  // namespace gameplay_test
