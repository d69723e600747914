// The room camera: its follow step and dead zone, rooms smaller than the
// view, room volumes that take over from the markers, and which levels it
// drives (those with its markers and no camera region).
#include <gtest/gtest.h>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/camera/camera_behavour.h"
#include "gameplay/camera/room_collider.h"
#include "gameplay_support.h"

namespace {

using testing_support::FramesUntilAbove;

class RoomCamera : public gameplay_test::GameplayRun {
 protected:
  // A bare stage: the four markers and a player, nothing else.
  void Stage(float left, float right, float bottom, float top, Vec2 playerAt) {
    ASSERT_EQ(StartIn("PlayerArena.txt"), 0);
    ClearScene();
    Bare("Left", "Left", Vec2(left, 0));
    Bare("Right", "Right", Vec2(right, 0));
    Bare("Bottom", "Bottom", Vec2(0, bottom));
    Bare("Top", "Top", Vec2(0, top));
    player = Bare("Player", "PLAYER", playerAt);
    CameraState = CameraStateRecord{};
    GameTime.dt = kFrameSeconds;
  }
  GameObject* player = nullptr;
};

// From the origin: the target moves by 4 x dt x d per axis that left the
// dead zone, both steps measured from the frame's start; unscaled dt, so
// slow motion follows as fast.
TEST_F(RoomCamera, TheTargetFollowsOnceForEachAxisOutsideTheDeadZone) {
  const struct {
    Vec2 player, camera;
  } cases[] = {
      {Vec2(3.75f, 3.25f), Vec2(0.5f, 0.43333f)},   // out on both axes: two steps
      {Vec2(3.75f, -1.0f), Vec2(0.25f, -0.06667f)},  // out on x only, followed along d
      {Vec2(0.5f, -0.5f), Vec2(0.0f, 0.0f)},         // inside the dead zone (offset 0.5 down)
  };
  for (float timeScale : {1.0f, 0.1f}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << timeScale << " " << c.player.x << ", " << c.player.y);
      Stage(-100, 100, -100, 100, c.player);
      GameTime.timeScale = timeScale;
      CameraBehavour camera;
      camera.Start();
      ASSERT_TRUE(camera.On());
      EXPECT_EQ(CameraState.viewWidth, 25.0f);
      EXPECT_EQ(camera.viewHeight, 14.0f);  // floor(25 x 900 / 1600)
      camera.Update();
      EXPECT_NEAR(CameraState.x, c.camera.x, 1e-4);
      EXPECT_NEAR(CameraState.y, c.camera.y, 1e-4);
      EXPECT_FALSE(std::isnan(CameraState.x));
    }
  }
}

// A 20 x 10 room inside a 25 x 14 view is centred on both axes whatever the
// player does; a room exactly as wide as the view is not "narrow", and the
// clamp holds the camera on its one fitting place.
TEST_F(RoomCamera, RoomsNoBiggerThanTheViewHoldTheCameraStill) {
  const struct {
    float left, right, bottom, top;
    Vec2 held;
    bool narrow;
  } cases[] = {{-7, 13, -3, 7, Vec2(3, 2), true}, {0, 25, -3, 11, Vec2(12.5f, 4), false}};
  for (const auto& c : cases) {
    Stage(c.left, c.right, c.bottom, c.top, Vec2(c.right - 1, c.top - 1));
    CameraBehavour camera;
    camera.Start();
    for (Vec2 at : {Vec2(c.right - 1, c.top - 1), Vec2(c.left + 1, c.bottom + 1), Vec2(c.right, c.bottom)}) {
      player->transform->position = at;
      for (int i = 0; i < 30; ++i) camera.Update();
      EXPECT_EQ(camera.roomNarrow, c.narrow);
      EXPECT_FLOAT_EQ(CameraState.x, c.held.x) << at.x << ", " << at.y;
      EXPECT_FLOAT_EQ(CameraState.y, c.held.y) << at.x << ", " << at.y;
    }
  }
}

// A level with some of the markers but not all lacks part of its room: said
// once, naming what is missing, and the camera is left to itself.
TEST_F(RoomCamera, AMissingMarkerIsSaidOnceAndTheCameraStaysOff) {
  Stage(-10, 10, -5, 5, Vec2(3, 3));
  FindWithTag("Top")->m_IsActive = 0;
  CameraBehavour camera;
  CameraState.x = 7.0f;
  testing::internal::CaptureStdout();
  camera.Start();
  for (int i = 0; i < 5; ++i) camera.Update();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_FALSE(camera.On());
  EXPECT_EQ(CameraState.x, 7.0f);
  const size_t at = out.find("lacks the room marker(s) Top");
  EXPECT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.find("lacks the room marker(s)", at + 1), std::string::npos) << out;
}

// The shipped level of rooms: the room the player stands in holds, floored;
// a volume applies its box on entry and on the first stay only; the markers
// rule again once the volumes are gone.
TEST_F(RoomCamera, RoomVolumesTakeOverFromTheMarkersWhileTheyLast) {
  ASSERT_EQ(StartIn("Level19.txt"), 0);
  RunFrames(120);
  auto* camera = GetComponentOf<CameraBehavour>(FindWithTag("GameController"));
  ASSERT_NE(camera, nullptr);
  ASSERT_TRUE(camera->On());
  EXPECT_EQ(camera->roomLeft, -30.0f);
  EXPECT_EQ(camera->roomRight, 0.0f);  // the first room, not the markers' 30
  // Held inside it: the view's left edge stays right of -30, its right edge left of 0.
  EXPECT_GE(CameraState.x, -17.5f);
  EXPECT_LE(CameraState.x, -12.5f);

  // A volume whose box runs from y = -3.2 to 4.8 and x = -29.7 to -0.3.
  GameObject* room = Place("Room", Vec2(-15, 0.8f));
  room->transform->scale = Vec2(29.4f, 8.0f);
  room->SyncBounds();
  int frames = 0;
  while (camera->roomTop != 4.0f && frames < 5) frames += RunFrames(1);  // entered
  EXPECT_EQ(camera->roomBottom, -4.0f);
  EXPECT_EQ(camera->roomTop, 4.0f);
  EXPECT_EQ(camera->roomLeft, -30.0f);
  EXPECT_EQ(camera->roomRight, -1.0f);
  camera->roomTop = 99.0f;
  RunFrames(1);  // the first stay applies it again
  EXPECT_EQ(camera->roomTop, 4.0f);
  camera->roomTop = 99.0f;
  RunFrames(5);  // and no later one
  EXPECT_EQ(camera->roomTop, 99.0f);

  for (GameObject* volume : FindObjectsByName("Room")) volume->m_IsActive = 0;
  RunFrames(2);
  EXPECT_EQ(camera->roomRight, 30.0f);
  EXPECT_EQ(camera->roomTop, 10.0f);
  EXPECT_EQ(camera->roomBottom, -8.0f);
}

// The controller is kept from level to level: its room camera runs in the
// level of rooms only, and the region cameras have the others.
TEST_F(RoomCamera, TheKeptControllerDrivesOnlyTheLevelOfRooms) {
  ASSERT_EQ(StartIn("Level7.txt"), 0);
  RunFrames(2);
  GameObject* controller = FindWithTag("GameController");
  auto* camera = GetComponentOf<CameraBehavour>(controller);
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->On());
  EXPECT_EQ(CameraState.viewWidth, 20.0f);
  for (const char* next : {"Level19.txt", "Level20.txt"}) {
    Platform().PressAt(Platform().Frame(), Input::CodeOf("j"));
    for (int i = 0; i < 200 && CurrentSceneFile != next; ++i) RunFrames(1);
    ASSERT_EQ(CurrentSceneFile, next);
    RunFrames(2);
    ASSERT_EQ(FindWithTag("GameController"), controller);
    RunFrames(80);  // the fade-out ends before the next request
    const bool rooms = std::string(next) == "Level19.txt";
    EXPECT_EQ(camera->On(), rooms) << next;
    EXPECT_EQ(CameraState.viewWidth, rooms ? 25.0f : 20.0f) << next;
  }
  // A region placed in the level of rooms would take the camera from it.
  Stage(-100, 100, -100, 100, Vec2(5, 5));
  Bare("CamBound", "CAMBOUND", Vec2(0, 0));
  CameraBehavour idle;
  idle.Start();
  CameraState.x = 42.0f;
  idle.Update();
  EXPECT_FALSE(idle.On());
  EXPECT_EQ(CameraState.x, 42.0f);
}

}  // namespace
