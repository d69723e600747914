// The scripted camera move in the player's arena: the glide and the hold in
// frames of unscaled time, "GroundPound" against a glide and a hold, the
// arena's boss and break triggers, the speed kept for the action only,
// "Trigger Once" and an outside "Stay Delay" of 0.
#include <gtest/gtest.h>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/camera/cam_action_trigger.h"
#include "gameplay/camera/camera_regions.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay_support.h"

namespace {

class CamAction : public gameplay_test::GameplayRun {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartIn("PlayerArena.txt"), 0);
    RunFrames(2);
    hero = FindWithTag("PLAYER");
    region = GetComponentOf<CameraBehaviourV2>(FindWithTag("CAMBOUND"));
    ASSERT_TRUE(hero && region);
  }
  // A trigger at (-8, -2) with these parameters, started.
  CamActionTrigger* Trigger(std::initializer_list<std::pair<const char*, float>> params) {
    GameObject* o = Place("CamTrigger", Vec2(-8, -2));
    auto* t = o->GetComponent<CamActionTrigger>();
    for (const auto& [name, value] : params) t->SetParameter(name, value);
    RunFrames(1);
    return t;
  }
  void Enter() { MoveTo(Vec2(-8, -3)); }
  void MoveTo(Vec2 at) {
    hero->transform->position = at;
    hero->rigidBody->velocity = Vec2(0, 0);
    hero->SyncBounds();
    RunFrames(1);
  }
  // Frames until the hold's timer runs (the first hold frame included).
  int RunToHold(CamActionTrigger* t) {
    int frames = 0;
    while (t->actionActive && t->actionTimer == 0.0f && frames < 600) frames += RunFrames(1);
    return frames;
  }
  void Pound() {
    Platform().PressAt(Platform().Frame(), Input::CodeOf("c"));
    RunFrames(1);
  }
  bool Locked() { return hero->GetComponent<PlayerController>()->inputLocked; }

  GameObject* hero = nullptr;
  CameraBehaviourV2* region = nullptr;
};

// Defaults: the input locks, the camera glides to (0, 0), holds there and
// stops on hold frame 300, back on the player with control returned.
TEST_F(CamAction, WithDefaultsTheActionStopsOnHoldFrame300) {
  for (float timeScale : {1.0f, 0.1f}) {
    SCOPED_TRACE(timeScale);
    if (timeScale != 1.0f) SetUp();
    CamActionTrigger* t = Trigger({{"Target PosX", 6.0f}});
    GameTime.timeScale = timeScale;
    Enter();
    EXPECT_TRUE(t->actionActive);
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(region->followEnabled);
    ASSERT_GT(RunToHold(t), 1);  // it glided first
    EXPECT_NEAR(CameraState.x, 6.0f, 1.0f);  // within the dead zone of the target
    RunFrames(298);
    EXPECT_TRUE(t->actionActive);  // hold frame 299
    testing::internal::CaptureStdout();
    RunFrames(1);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("stopping cam action"), std::string::npos);
    EXPECT_FALSE(t->actionActive);
    EXPECT_EQ(t->actionTimer, 0.0f);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(region->followEnabled);
    EXPECT_LT(CameraState.x, 0.0f);  // snapped back toward the player at x = -8
    EXPECT_EQ(GameTime.timeScale, timeScale);
  }
}

// "GroundPound" ends a glide action at once (the camera stays on the player
// afterwards); in an action without glide it changes nothing.
TEST_F(CamAction, GroundPoundEndsOnlyAGlide) {
  CamActionTrigger* glide = Trigger({{"Target PosX", 18.0f}, {"Target PosY", 10.0f}});
  Enter();
  RunFrames(3);
  ASSERT_TRUE(glide->actionActive);
  ASSERT_EQ(glide->actionTimer, 0.0f);  // still gliding
  Pound();
  EXPECT_FALSE(glide->actionActive);
  EXPECT_FALSE(Locked());
  // Snapped onto the player, with no step back toward the target after it.
  EXPECT_FLOAT_EQ(CameraState.x, hero->transform->position.x);

  MoveTo(Vec2(-15, -3));
  CamActionTrigger* still = Trigger({{"Lerp Bool", 0.0f}, {"Stay Delay", 100.0f}});
  Enter();
  ASSERT_TRUE(still->actionActive);
  Pound();
  EXPECT_TRUE(still->actionActive);
  EXPECT_TRUE(Locked());
}

// With "BreakTrigger" objects in the scene the boss and the miniboss come at
// (-10, 18) on entry, and the triggers break on hold frame 30 with a shake
// of 0.16 for 1 s.
TEST_F(CamAction, TheArenasBossComesAndTheTriggersBreakHalfASecondIntoTheHold) {
  std::vector<GameObject*> walls;
  for (float x : {12.0f, 14.0f}) {
    walls.push_back(Place("BreakingWall", Vec2(x, 2)));
    walls.back()->gameObjectName = "BreakTrigger";
  }
  CamActionTrigger* t = Trigger({});
  EXPECT_EQ(t->breakTriggers.size(), 2u);
  Enter();
  for (const char* boss : {"EnemyBossOneV2", "MinibossLazer"}) {
    const auto found = FindObjectsByName(boss);
    ASSERT_EQ(found.size(), 1u) << boss;
    EXPECT_EQ(found.front()->transform->position, Vec2(-10, 18)) << boss;
  }
  RunToHold(t);
  RunFrames(28);  // hold frame 29
  for (GameObject* wall : walls) EXPECT_EQ(wall->GetComponent<BreakingBehaviour>()->Param("IsBroken"), 0.0f);
  RunFrames(1);
  for (GameObject* wall : walls) EXPECT_EQ(wall->GetComponent<BreakingBehaviour>()->Param("IsBroken"), 1.0f);
  EXPECT_TRUE(t->triggersBroken);
  EXPECT_FLOAT_EQ(CameraShake.magnitude, 0.16f);
  EXPECT_GT(CameraShake.timeLeft, 1.0f - 2 * kFrameSeconds);
}

// The region's speed changes for the action only; a text trigger's "Stay
// Delay" of 0 ends the hold on the next update; "Trigger Once" keeps a
// second entry from starting anything, and without it the trigger fires again.
TEST_F(CamAction, SpeedIsRestoredAndTriggerOnceHoldsForASecondEntry) {
  CamActionTrigger* t = Trigger({{"Lerp SpeedChange Bool", 1.0f}, {"New LerpSpeed", 20.0f}});
  Enter();
  EXPECT_EQ(region->speed, 20.0f);
  RunToHold(t);
  ASSERT_TRUE(t->actionActive);
  t->SetParameter("Stay Delay", 0.0f);
  RunFrames(1);
  EXPECT_FALSE(t->actionActive);
  EXPECT_EQ(region->speed, 8.0f);

  for (float once : {1.0f, 0.0f}) {
    t->SetParameter("Trigger Once", once);
    t->usedUp = once != 0.0f;
    MoveTo(Vec2(-15, -3));
    Enter();
    EXPECT_EQ(t->actionActive, once == 0.0f) << once;
    EXPECT_EQ(Locked(), once == 0.0f) << once;
  }
}

}  // namespace
