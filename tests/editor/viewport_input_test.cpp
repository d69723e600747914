// The window paths that run in the game: click pick, wheel zoom, the toggle key.
#include <gtest/gtest.h>

#include "core/camera_state.h"
#include "core/globals.h"
#include "editor/editor.h"
#include "support/game_fixture.h"

namespace {

class ViewportInputTest : public testing_support::GameFixture {
 protected:
  void SetUp() override { ASSERT_EQ(Start(), 0); }
  void Queue(int frame, platform::Event::Type type, int wheel = 0, int vk = 0) {
    platform::Event e;
    e.type = type;
    e.wheel = wheel;
    e.vk = vk;
    e.x = 400;
    e.y = 300;
    Platform().QueueEvent(frame, e);
  }
};

TEST_F(ViewportInputTest, WheelZoomsByOneUnitPerNotchNeverBelowOne) {
  EXPECT_EQ(CameraState.viewWidth, 30.0f);
  Queue(0, platform::Event::Type::MouseWheel, -2);
  RunFrames(1);
  EXPECT_EQ(CameraState.viewWidth, 32.0f);
  CameraState.viewWidth = 1.0f;
  Queue(1, platform::Event::Type::MouseWheel, 1);
  RunFrames(1);
  EXPECT_EQ(CameraState.viewWidth, 1.0f);
}

TEST_F(ViewportInputTest, ClickInTheGameSelectsNothingAndTheToggleFlipsAFlag) {
  Editor.EditorSelection = 3;
  Queue(0, platform::Event::Type::MouseDown);
  Queue(0, platform::Event::Type::KeyDown, 0, platform::VK_OEM_3);
  RunFrames(1);
  EXPECT_EQ(Editor.EditorSelection, -1);
  EXPECT_FALSE(Editor.editorWindows);
}

TEST(ViewportMath, ScreenAndWorldPointsAreInverse) {
  WindowConfig.clientWidth = 1600;
  WindowConfig.clientHeight = 900;
  CameraState = CameraStateRecord{};
  CameraState.x = 2;
  CameraState.y = -1;
  const Vec2 w = editor::ScreenToWorld(800 + 160, 450 - 80);  // 1600 / 30 pixels per unit
  EXPECT_NEAR(w.x, 2 + 3.0f, 1e-4);
  EXPECT_NEAR(w.y, -1 + 1.5f, 1e-4);
  const Vec2 s = editor::WorldToScreen(w);
  EXPECT_NEAR(s.x, 960, 1e-3);
  EXPECT_NEAR(s.y, 370, 1e-3);
  CameraState.viewWidth = 0;  // guarded
  EXPECT_TRUE(std::isfinite(editor::ScreenToWorld(10, 10).x));
}

}  // namespace
