// The window paths that run in the game: click pick, wheel zoom, the toggle key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/timer.h"
#include "core/transform.h"
#include "render/sprite_renderer.h"
#include "core/globals.h"
#include "editor/editor.h"
#include "editor/object_list.h"
#include "support/game_fixture.h"

namespace {

// Drives the editor's viewport code and compares the resulting camera, selection and scene with
// worked numbers. One fixture queues wheel, mouse and key events on the fake platform and runs
// frames with the game playing; the other starts with the editor on and time stopped, then clicks
// through the same queue or calls the editor's handlers directly. Both work on global state:
// CameraState, WindowConfig, Editor and the factory's live objects. A queued event takes effect
// only once RunFrames reaches its frame number, and those numbers go on counting through a test.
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
  ClearScene();  // the title's menu sets the view every frame
  // The wheel count is subtracted from the width: 30 - (-2) = 32.
  Queue(0, platform::Event::Type::MouseWheel, -2);
  RunFrames(1);
  EXPECT_EQ(CameraState.viewWidth, 32.0f);
  CameraState.viewWidth = 1.0f;
  // 1 - 1 would give a width of 0, so the lower limit holds it at 1. This is frame 1 because frame
  // 0 has already run.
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
  EXPECT_FALSE(EditorUiVisible);
}

// Uses no fixture, so it sets every global the conversion reads. The fresh camera record brings
// back the default width of 30.
TEST(ViewportMath, ScreenAndWorldPointsAreInverse) {
  WindowConfig.clientWidth = 1600;
  WindowConfig.clientHeight = 900;
  CameraState = CameraStateRecord{};
  CameraState.x = 2;
  CameraState.y = -1;
  // The window's centre (800, 450) maps to the camera's position. 160 pixels right is 160 / 53.33
  // = 3 units; 80 pixels up is +1.5, since screen y grows downward and world y upward.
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

namespace {

// The stopped editor: editor mode on, time scale 0.
class StoppedEditorTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    // Has to be set before Start, which brings the game up in editor mode. This member shares its
    // name with the namespace, but a name before "::" is looked up only among namespaces and
    // types, so both work in the tests.
    editor = true;
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(EditorModeFlag, 1);
    ASSERT_EQ(GameTime.timeScale, 0.0f);
    WindowConfig.clientWidth = 1600;
    WindowConfig.clientHeight = 900;
    CameraState = CameraStateRecord{};
  }
  // With scale 2 a sprite reaches 1 unit to each side of its position, so sprites half a unit
  // apart overlap.
  GameObject* Sprite(float x, float y, int order) {
    GameObject* o = FactoryInstance->CreateEmptyObject();
    o->m_IsActive = 1;
    o->transform->position = Vec2(x, y);
    o->transform->scale = Vec2(2, 2);
    o->spriteRenderer->sortingOrder = order;
    ObjectList.Refilter();  // the rows the mouse picks from
    return o;
  }
  // EditorSelection is an index into liveObjects, not a pointer. An object that isn't in the list
  // yields the list's size.
  int IndexOf(GameObject* o) {
    auto& live = FactoryInstance->liveObjects;
    return static_cast<int>(std::find(live.begin(), live.end(), o) - live.begin());
  }
  void Click(int frame, int x, int y) {
    platform::Event e;
    e.type = platform::Event::Type::MouseDown;
    e.x = x;
    e.y = y;
    Platform().QueueEvent(frame, e);
    e.type = platform::Event::Type::MouseUp;
    Platform().QueueEvent(frame, e);
  }
};

// The sprites are created in the order 2, 5, 1 and all cover (0, 0). The expected picks 5, 2, 1
// therefore follow sortingOrder, not creation.
TEST_F(StoppedEditorTest, ClicksPickTheHighestSortingOrderAndDoubleClicksCycle) {
  GameObject* two = Sprite(0, 0, 2);
  GameObject* five = Sprite(0.5f, 0, 5);
  GameObject* one = Sprite(-0.5f, 0, 1);
  const Vec2 at = editor::WorldToScreen(Vec2(0, 0));
  Click(0, static_cast<int>(at.x), static_cast<int>(at.y));
  RunFrames(1);
  EXPECT_EQ(Editor.EditorSelection, IndexOf(five));
  // Two clicks inside the double-click time: the second cycles the stack.
  Click(1, static_cast<int>(at.x), static_cast<int>(at.y));
  Click(1, static_cast<int>(at.x), static_cast<int>(at.y));
  RunFrames(1);
  EXPECT_EQ(Editor.EditorSelection, IndexOf(two));
  Click(2, static_cast<int>(at.x), static_cast<int>(at.y));
  Click(2, static_cast<int>(at.x), static_cast<int>(at.y));
  RunFrames(1);
  EXPECT_EQ(Editor.EditorSelection, IndexOf(one));
}

TEST_F(StoppedEditorTest, ShiftSnapsTheSelectionToTheGrid) {
  GameObject* o = Sprite(5, 5, 0);
  Editor.EditorSelection = IndexOf(o);
  Editor.snapping = 2;
  const Vec2 at = editor::WorldToScreen(Vec2(1.3f, -0.2f));
  // The mouse move must come before the key, because the object snaps to the grid point nearest
  // the cursor, not nearest its own place at (5, 5). With snapping 2 the grid step is 0.5: 1.3
  // goes to 1.5 and -0.2 to 0.
  editor::OnMouseMove(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
  editor::OnKeyDown(platform::VK_SHIFT);
  EXPECT_FLOAT_EQ(o->transform->position.x, 1.5f);
  EXPECT_FLOAT_EQ(o->transform->position.y, 0.0f);
}

TEST_F(StoppedEditorTest, UndoNeedsTwoSnapshotsAndRebuildsTheEarlierScene) {
  editor::ResetUndoHistory();
  const size_t before = FactoryInstance->liveObjects.size();
  editor::Undo();  // one snapshot: nothing happens
  EXPECT_EQ(FactoryInstance->liveObjects.size(), before);
  Sprite(1, 1, 0);
  editor::PushUndoSnapshot();
  // Added after the push, so no snapshot holds it. Undo goes back to the snapshot from the reset,
  // which drops both sprites: before + 2 becomes before.
  Sprite(2, 2, 0);
  ASSERT_EQ(FactoryInstance->liveObjects.size(), before + 2);
  // Keeps what Undo prints out of the test's output; the captured text is thrown away.
  testing::internal::CaptureStdout();
  editor::Undo();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(FactoryInstance->liveObjects.size(), before);  // the state one push earlier
}

TEST_F(StoppedEditorTest, DroppedFilesAreCopiedOnceAndDuplicatesReported) {
  data.Write("incoming/beep.wav", "RIFF");
  data.Write("incoming/noext", "x");
  data.Write("incoming/LOUD.WAV", "RIFF");
  editor::OnFileDropped(data.Path("incoming/beep.wav"));
  EXPECT_TRUE(data.Exists("Resources/Sounds/beep.wav"));
  EXPECT_TRUE(Platform().Boxes().empty());
  editor::OnFileDropped(data.Path("incoming/beep.wav"));
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(Platform().Boxes()[0].caption, "Sound drop file error");
  // A dropped image is copied, entered in the texture table at once and
  // given to the selected sprite.
  GameObject* o = Sprite(0, 0, 0);
  Editor.EditorSelection = IndexOf(o);
  // The content is no valid image, so the copy, the table entry and the sprite's file name can't
  // depend on decoding it.
  data.Write("incoming/pic.png", "not really a picture");
  editor::OnFileDropped(data.Path("incoming/pic.png"));
  EXPECT_TRUE(data.Exists("Sprites/pic.png"));
  EXPECT_EQ(FactoryInstance->textureIds.count("pic.png"), 1u);
  EXPECT_EQ(o->spriteRenderer->spriteFile, "pic.png");
  editor::OnFileDropped(data.Path("incoming/noext"));
  editor::OnFileDropped(data.Path("incoming/LOUD.WAV"));  // the extension test is case-sensitive
  EXPECT_FALSE(data.Exists("Resources/Sounds/LOUD.WAV"));
  // Boxes add up over the test, so a count still at 1 shows that the image and both ignored files
  // raised none.
  EXPECT_EQ(Platform().Boxes().size(), 1u);
}

TEST_F(StoppedEditorTest, ScaleWidgetFollowsTheDrag) {
  GameObject* o = Sprite(0, 0, 0);
  Editor.EditorSelection = IndexOf(o);
  editor::SpawnDragWidget(0, true, Editor.EditorSelection);
  GameObject* widget = Editor.dragWidget.Get();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->transform->position, Vec2(1, 1));
  // No frame runs in this test, so the hover flag is set by hand before the press.
  Editor.widgetHover = true;
  const Vec2 start = editor::WorldToScreen(Vec2(1, 1));
  editor::OnMouseMove(static_cast<int>(start.x), static_cast<int>(start.y));
  editor::OnLeftButtonDown();
  const Vec2 to = editor::WorldToScreen(Vec2(2, 3));
  editor::OnMouseMove(static_cast<int>(std::lround(to.x)), static_cast<int>(std::lround(to.y)));
  editor::DragWidget(Editor.EditorSelection);
  // The corner moves from (1, 1) to (2, 3) around a fixed centre at (0, 0), and the scale is twice
  // the corner's distance: (4, 6). Mouse positions are whole pixels of about 0.019 units, hence
  // the tolerance.
  EXPECT_NEAR(o->transform->scale.x, 4.0f, 0.05f);
  EXPECT_NEAR(o->transform->scale.y, 6.0f, 0.05f);
  editor::SpawnDragWidget(0, false, -1);
  EXPECT_EQ(widget->m_IsActive, 0);
}

}  // namespace
