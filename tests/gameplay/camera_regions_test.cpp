// Camera regions in a running game: snapping, dead zone, look-ahead, region
// hand-over, the tutorial scene, tracking a target, and the clocks.
#include <gtest/gtest.h>

#include <cmath>

#include "core/camera_state.h"
#include "core/globals.h"
#include "core/timer.h"
#include "gameplay/camera/camera_regions.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_facing.h"
#include "gameplay_support.h"

namespace gameplay_test {
namespace {

constexpr float kStep = 8.0f / 60.0f;  // the follow speed over one frame, world units

class CameraRegions : public GameplayRun {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start(), 0);
    ClearScene();  // the title's menu holds the camera still
    WindowConfig.clientWidth = 1600;
    WindowConfig.clientHeight = 900;
  }

  // A 40 x 20 region (unless given) centred at `centre`.
  CameraBehaviourV2* Region(Vec2 centre, Vec2 size = Vec2(40, 20)) {
    GameObject* o = Place("CameraRegion", centre);
    o->transform->scale = size;
    return o->GetComponent<CameraBehaviourV2>();
  }

  // The player: a body without a collider, so only the test moves it, and
  // the controller that holds its facing.
  GameObject* Player(Vec2 at) {
    GameObject* p = Bare("Player", "PLAYER", at);
    Solid(p, 0, false, false);
    auto* controller = new PlayerController();
    controller->owner = p;
    controller->started = true;  // no HUD of its own: the camera reads only the facing
    p->behaviours["PlayerController"] = controller;
    return p;
  }
};

TEST_F(CameraRegions, StartSnapsToThePlayerInsideTheRegionsEdges) {
  struct Case {
    Vec2 player;
    Vec2 camera;
  } cases[] = {
      {{-19, 0}, {-20 + 10 + 0.1f, 0}},        // held off the left edge
      {{19, 0}, {20 - 10 - 0.1f, 0}},          // and off the right
      {{0, 9}, {0, 10 - 5.625f - 0.1f}},       // half height 20 / 1600 x 900 / 2
      {{0, -9}, {0, -10 + 5.625f + 0.1f}},
      {{3, 2}, {3, 2}},                        // well inside: on the player
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player.x << ", " << c.player.y);
    ClearScene();
    GameObject* player = Player(c.player);
    player->rigidBody->velocity = Vec2(4, 4);
    CameraBehaviourV2* region = Region(Vec2(0, 0));
    region->Start();
    EXPECT_NEAR(CameraState.x, c.camera.x, 1e-5);
    EXPECT_NEAR(CameraState.y, c.camera.y, 1e-5);
    EXPECT_FLOAT_EQ(CameraState.viewWidth, 20.0f);
    EXPECT_TRUE(region->hasPlayer);
    EXPECT_EQ(player->rigidBody->velocity, Vec2(0, 0));
  }
}

TEST_F(CameraRegions, FollowsToTheDeadZoneAtConstantSpeedAheadOfTheFacing) {
  for (int facing : {1, -1}) {
    SCOPED_TRACE(facing);
    ClearScene();
    GameObject* player = Player(Vec2(0, 0));
    SetPlayerFacing(*player, facing);
    Region(Vec2(0, 0));
    RunFrames(1);  // start snaps onto the player, the first step follows
    EXPECT_NEAR(CameraState.x, facing * kStep, 1e-5);
    EXPECT_NEAR(CameraState.followVelX, facing * 8.0f, 1e-4);
    RunFrames(30);
    // The goal is 3 ahead; the camera stops once it lies within the dead
    // zone's half width (1) of it, and stays.
    const float stopped = CameraState.x;
    EXPECT_GE(std::fabs(stopped), 2.0f - 1e-4);
    EXPECT_LE(std::fabs(stopped), 2.0f + kStep);
    EXPECT_EQ(CameraState.followVelX, 0.0f);
    EXPECT_EQ(CameraState.followVelY, 0.0f);
    RunFrames(10);
    EXPECT_EQ(CameraState.x, stopped);
    EXPECT_EQ(CameraState.y, 0.0f);
  }
}

TEST_F(CameraRegions, FallingLowersTheGoalByATenthOfTheSpeed) {
  GameObject* player = Player(Vec2(0, 0));
  Region(Vec2(0, 0));
  for (int i = 0; i < 120; ++i) {
    player->rigidBody->velocity = Vec2(0, -10);  // no collider: nothing else moves it
    RunFrames(1);
  }
  // Goal (3, -1): settled within the dead zones, 0.05 short of it vertically.
  EXPECT_NEAR(CameraState.y, -1.0f + 0.05f, 0.15);
  EXPECT_LT(CameraState.y, -0.9f);
  EXPECT_EQ(CameraState.followVelY, 0.0f);
}

TEST_F(CameraRegions, WalkingIntoTheNextRegionSnapsOnceAtTheBorder) {
  GameObject* player = Player(Vec2(15, 0));
  Region(Vec2(0, 0));
  CameraBehaviourV2* right = Region(Vec2(40, 0));
  RunFrames(60);
  EXPECT_FALSE(right->playerInside);
  const float before = CameraState.x;
  EXPECT_LE(before, 10.0f + kStep);  // held inside the left region (20 - 10), one step at most past

  player->transform->position.x = 22;
  RunFrames(1);
  // Snapped into the right region (20 + 10 + 0.1), then one step back toward 25.
  EXPECT_TRUE(right->playerInside);
  EXPECT_NEAR(CameraState.x, 30.1f - kStep, 1e-4);
  const float entered = CameraState.x;
  player->transform->position.x = 23;
  RunFrames(5);
  EXPECT_NEAR(CameraState.x, entered, 1e-5);  // no second snap while inside
}

TEST_F(CameraRegions, TheTutorialSceneSnapsAtStartAndNeverFollows) {
  ASSERT_TRUE(FactoryInstance->LoadScene("Level0.txt", false));
  GameObject* player = FindWithTag("PLAYER");
  ASSERT_NE(player, nullptr);
  CameraBehaviourV2* region = GetComponentOf<CameraBehaviourV2>(FindWithTag("CAMBOUND"));
  ASSERT_NE(region, nullptr);
  RunFrames(1);
  EXPECT_FALSE(region->followEnabled);
  const float x = CameraState.x, y = CameraState.y;
  player->transform->position = player->transform->position + Vec2(13, 3);
  RunFrames(30);
  EXPECT_NEAR(CameraState.x, x, 1e-5);
  EXPECT_NEAR(CameraState.y, y, 1e-5);
}

TEST_F(CameraRegions, SnapCentresOnTheTargetAndKeepsItsLastPointWhenItGoes) {
  Player(Vec2(0, 0));
  CameraBehaviourV2* region = Region(Vec2(0, 0));
  GameObject* gate = Bare("Gate", "Gate-Level1v2.txt", Vec2(5, 1));
  RunFrames(1);
  region->target = ObjectHandle(gate);
  region->snap = true;
  RunFrames(1);
  EXPECT_NEAR(CameraState.x, 5.0f, 1e-5);
  EXPECT_NEAR(CameraState.y, 1.0f, 1e-5);
  gate->transform->position = Vec2(18, 1);  // clamped inside the region like any snap
  RunFrames(1);
  EXPECT_NEAR(CameraState.x, 20 - 10 - 0.1f, 1e-5);
  gate->m_IsActive = 0;  // the gate opens and is swept
  RunFrames(3);
  EXPECT_FALSE(region->target);
  EXPECT_NEAR(CameraState.x, 20 - 10 - 0.1f, 1e-5);
  region->snap = false;
  RunFrames(1);
  EXPECT_LT(CameraState.x, 9.9f);  // the player's region follows again
}

TEST_F(CameraRegions, FollowRunsOnUnscaledTimeAndAZeroWidthWindowKeepsTheLastSize) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    ClearScene();
    Player(Vec2(0, 0));
    Region(Vec2(0, 0));
    GameTime.timeScale = scale;
    RunFrames(4);
    EXPECT_NEAR(CameraState.x, 4 * kStep, 1e-4);
  }
  GameTime.timeScale = 1.0f;

  ClearScene();
  Player(Vec2(0, 9));
  CameraBehaviourV2* region = Region(Vec2(0, 0));
  RunFrames(1);
  WindowConfig.clientWidth = 0;  // a minimised window
  WindowConfig.clientHeight = 0;
  EXPECT_FLOAT_EQ(CameraBehaviourV2::ViewHalfHeight(20.0f), 5.625f);
  region->SnapTo(Vec2(0, 9));
  EXPECT_NEAR(CameraState.y, 4.275f, 1e-5);
  EXPECT_TRUE(std::isfinite(CameraState.x));
}

TEST_F(CameraRegions, FollowTargetStepsTowardAPointAndSaysWhenItArrived) {
  Player(Vec2(-100, 0));  // outside: the region leaves the camera to the test
  CameraBehaviourV2* region = Region(Vec2(0, 0));
  RunFrames(1);
  CameraState.x = 0;
  CameraState.y = 0;
  int steps = 0;
  while (region->FollowTarget(Vec2(4, 0)) && steps < 100) ++steps;
  // 8 units per second; it stops within the dead zone's half width of the point.
  EXPECT_NEAR(CameraState.x, 3.0f, kStep);
  EXPECT_EQ(steps, static_cast<int>(std::ceil(3.0f / kStep - 1e-4)));
  EXPECT_FALSE(region->FollowTarget(Vec2(4, 0)));
}

}  // namespace
}  // namespace gameplay_test
