// The editor as a user drives it: `--editor` start-up on a real scene, mouse
// and keys through the scripted platform, play mode from a snapshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "core/camera_state.h"
#include "core/error_log.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/log_window.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "editor/object_list.h"
#include "editor/windows.h"
#include "render/sprite_renderer.h"
#include "scene/scene_file.h"
#include "support/game_fixture.h"

namespace {

// Runs the game with the editor switched on. The input helpers queue events for the platform's
// current frame, and the events take effect when frames are run, so several queued in a row arrive
// in the same frame. The scene helpers read the live object list afresh at each call, since undo
// replaces the objects in it.
class EditorSession : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    editor = true;
    ASSERT_EQ(StartIn("Level0.txt"), 0);
    RunFrames(2);  // the windows are placed
  }
  int Now() { return Platform().Frame(); }
  void Mouse(platform::Event::Type type, int x, int y) {
    platform::Event e;
    e.type = type;
    e.x = x;
    e.y = y;
    Platform().QueueEvent(Now(), e);
  }
  // The release falls in the next frame, so a test has to run two frames before the key is up
  // again.
  void Press(int vk) {
    Platform().KeyDownAt(Now(), vk);
    Platform().KeyUpAt(Now() + 1, vk);
  }
  // Control goes down before Z and up after it. Unlike Mouse and Press, this helper runs its two
  // frames itself, so the undo has happened on return.
  void CtrlZ() {
    Platform().KeyDownAt(Now(), platform::VK_CONTROL);
    Platform().KeyDownAt(Now(), 'Z');
    Platform().KeyUpAt(Now() + 1, 'Z');
    Platform().KeyUpAt(Now() + 1, platform::VK_CONTROL);
    RunFrames(2);
  }
  // Writes the live scene as scene file text into memory, so two states can be compared in one
  // check. State outside that text needs checks of its own.
  static std::string SceneText() {
    std::ostringstream out;
    WriteScene(out, *FactoryInstance);
    return out.str();
  }
  static int Count(const std::string& name) {
    const auto& live = FactoryInstance->liveObjects;
    return static_cast<int>(std::count_if(live.begin(), live.end(), [&](GameObject* o) { return o->m_Name == name; }));
  }
  // Returns the match furthest back in the list, which is where a newly placed object stands, or
  // null when there is none.
  static GameObject* Last(const std::string& name) {
    GameObject* found = nullptr;
    for (GameObject* o : FactoryInstance->liveObjects) {
      if (o->m_Name == name) found = o;
    }
    return found;
  }
  // A failed ASSERT leaves only this helper, not the test that called it. The click takes the
  // entry's own index, not its place in the vector.
  void ArmPrefab(const std::string& name) {
    const auto& entries = PrefabHotbar.entries;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const HotbarEntry& e) { return e.name == name; });
    ASSERT_NE(it, entries.end());
    editor::ClickHotbarEntry(it->index);
    ASSERT_EQ(Editor.armedPrefabName, name);
  }
};

TEST_F(EditorSession, StartsStoppedUnderTheEditorTitle) {
  EXPECT_EQ(EditorModeFlag, 1);
  EXPECT_EQ(GameTime.timeScale, 0.0f);
  EXPECT_EQ(Platform().LastWindow().title, "Korvo Editor");
  // The starting state counts as a snapshot: undo needs one to return to, so a history of size 1
  // means there is nothing to undo.
  EXPECT_EQ(Editor.undoHistory.size(), 1u);
  EXPECT_EQ(ObjectList.rows.size(), FactoryInstance->liveObjects.size());
  EXPECT_FALSE(PrefabHotbar.entries.empty());
  EXPECT_EQ(PrefabHotbar.slots[9], 9);
}

TEST_F(EditorSession, OnlyTheEditorKeepsALayoutFile) {
  RunFrames(3);
  Stop();
  EXPECT_TRUE(data.Exists("imgui.ini"));
  // Removed so that the last check can only see a file written by the second run, which is not the
  // editor.
  std::remove(data.Path("imgui.ini").c_str());
  editor = false;
  ASSERT_EQ(StartIn("Level0.txt"), 0);
  EXPECT_EQ(EditorModeFlag, 0);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  RunFrames(3);
  Stop();
  EXPECT_FALSE(data.Exists("imgui.ini"));
}

TEST_F(EditorSession, PlacesDragsSnapsAndUndoesWithTheMouseAndKeys) {
  ArmPrefab("Crate");
  const int x = 700, y = 380;
  const Vec2 placedAt = editor::ScreenToWorld(x, y);
  const int crates = Count("Crate");
  Mouse(platform::Event::Type::MouseDown, x, y);
  Mouse(platform::Event::Type::MouseUp, x, y);
  RunFrames(1);
  GameObject* crate = Last("Crate");
  ASSERT_EQ(Count("Crate"), crates + 1);
  EXPECT_EQ(editor::Selected(), crate);
  EXPECT_EQ(crate->transform->position, placedAt);
  EXPECT_EQ(Editor.armedPrefab, -1);  // placed once, then disarmed
  // Over the backdrop and the camera bounds, the crate drawn on top is picked.
  ASSERT_EQ(editor::PickObjectAt(placedAt), Editor.EditorSelection);

  // A press on it (later than a double click) and a move past the drag
  // threshold carry it along.
  RunFrames(20);
  Mouse(platform::Event::Type::MouseDown, x, y);
  RunFrames(1);
  Mouse(platform::Event::Type::MouseMove, x + 3, y);  // inside the threshold
  RunFrames(1);
  EXPECT_EQ(crate->transform->position, placedAt);
  // The crate was pressed at its own centre, so it has to end exactly under the pointer, 40 pixels
  // along; the pixels spent inside the threshold are not lost.
  Mouse(platform::Event::Type::MouseMove, x + 40, y);
  RunFrames(1);
  Mouse(platform::Event::Type::MouseUp, x + 40, y);
  RunFrames(1);
  EXPECT_EQ(crate->transform->position, editor::ScreenToWorld(x + 40, y));

  // Shift snaps to halves (snapping 2): (1.3, -0.2) becomes (1.5, 0).
  EXPECT_EQ(Editor.snapping, 2);
  // In steps of 1/2, 1.3 is 2.6 steps, which rounds to 3, and -0.2 is -0.4 steps, which rounds to
  // 0. Rounding the pointer to whole pixels shifts it slightly, but not into another step.
  const Vec2 near = editor::WorldToScreen(Vec2(1.3f, -0.2f));
  Mouse(platform::Event::Type::MouseMove, static_cast<int>(std::lround(near.x)), static_cast<int>(std::lround(near.y)));
  Press(platform::VK_SHIFT);
  RunFrames(2);
  EXPECT_FLOAT_EQ(crate->transform->position.x, 1.5f);
  EXPECT_FLOAT_EQ(crate->transform->position.y, 0.0f);

  // Ctrl+Z goes back one recorded edit: the drag's release, to the placed point.
  CtrlZ();
  // The history held three snapshots: the start, the placement and the drag's release. The Shift
  // snap added none, so one undo passes over both moves. Undo also rebuilds the objects, so crate
  // must not be used any more and the new object is looked up by name.
  GameObject* restored = Last("Crate");
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->transform->position, placedAt);
  EXPECT_EQ(Editor.EditorSelection, -1);  // its object went with the old list
  CtrlZ();
  EXPECT_EQ(Count("Crate"), crates);
  const std::string before = SceneText();
  CtrlZ();  // one snapshot left: nothing happens
  EXPECT_EQ(Editor.undoHistory.size(), 1u);
  EXPECT_EQ(SceneText(), before);
}

TEST_F(EditorSession, SaveReloadSaveWritesTheSameFileWithThePlacedObject) {
  ArmPrefab("Crate");
  Mouse(platform::Event::Type::MouseDown, 650, 300);
  Mouse(platform::Event::Type::MouseUp, 650, 300);
  RunFrames(1);
  ASSERT_TRUE(editor::SaveSceneAs("Edited.txt"));
  const std::string first = data.Read("Resources/Scenes/Edited.txt");
  editor::LoadSceneNow("Edited.txt");
  EXPECT_EQ(CurrentSceneFile, "Edited.txt");
  EXPECT_EQ(Platform().LastWindow().title, "Korvo Editor - Edited.txt");
  ASSERT_TRUE(editor::SaveSceneAs("Edited.txt"));
  const std::string second = data.Read("Resources/Scenes/Edited.txt");
  EXPECT_EQ(first, second);
  const std::string level = data.Read("Resources/Scenes/Level0.txt");
  auto crates = [](const std::string& text) {
    size_t n = 0;
    // The line end in the pattern keeps longer names that begin with Crate out of the count.
    for (size_t at = text.find("GameObject: Crate\n"); at != std::string::npos; at = text.find("GameObject: Crate\n", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(crates(first), crates(level) + 1);
  // Names the editor would turn into paths are refused, and nothing is written.
  EXPECT_FALSE(editor::SaveSceneAs(""));
  EXPECT_FALSE(editor::SaveSceneAs("../Edited.txt"));
  EXPECT_EQ(CurrentSceneFile, "Edited.txt");
}

TEST_F(EditorSession, StopRestoresTheSceneCameraShakeAndNameExactly) {
  // Something to move: a body dropped above the floor.
  GameObject* crate = FactoryInstance->Instantiate("Crate");
  crate->transform->position = Vec2(2.0f, 6.0f);
  crate->SyncBounds();
  CameraState.x = 1.25f;
  CameraState.gridOn = 1;
  const std::string text = SceneText();
  const CameraStateRecord camera = CameraState;
  const CameraShakeRecord shake = CameraShake;
  const std::string scene = CurrentSceneFile;

  editor::StartPlayMode();
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  EXPECT_EQ(EditorPlaying, 1);
  RunFrames(40);
  // Without this change the equality after Stop would hold even if Stop restored nothing.
  EXPECT_NE(SceneText(), text);  // bodies fell, behaviours ran
  FactoryInstance->Instantiate("Crate");                // a spawn
  // Clearing the flag only marks the object; it leaves the list at the end of a frame.
  FactoryInstance->liveObjects.front()->m_IsActive = 0;  // a destroy
  RunFrames(40);
  FactoryInstance->LoadScene("Level5.txt", true);  // switches at the end of this frame
  RunFrames(40);
  EXPECT_EQ(CurrentSceneFile, "Level5.txt");
  CameraState.x += 3.0f;
  CameraShake.Start(0.5f, 2.0f);
  FactoryInstance->LoadScene("Level6.txt", true);  // still pending when Stop comes
  editor::StopPlayMode();

  EXPECT_EQ(SceneText(), text);
  EXPECT_EQ(CurrentSceneFile, scene);
  EXPECT_EQ(CameraState.x, camera.x);
  EXPECT_EQ(CameraState.y, camera.y);
  EXPECT_EQ(CameraState.viewWidth, camera.viewWidth);
  EXPECT_EQ(CameraState.gridOn, camera.gridOn);
  EXPECT_EQ(CameraShake.magnitude, shake.magnitude);
  EXPECT_EQ(CameraShake.timeLeft, shake.timeLeft);
  EXPECT_EQ(GameTime.timeScale, 0.0f);
  EXPECT_EQ(EditorPlaying, 0);
  // If Stop had left the switch pending, it would take effect within these frames and put
  // Level6.txt in place of the restored scene.
  RunFrames(2);
  EXPECT_EQ(CurrentSceneFile, scene);  // the pending switch was dropped
  EXPECT_FALSE(FactoryInstance->pendingSceneSwitch);

  // The snapshot keeps its own copies: a second round returns here again.
  editor::StartPlayMode();
  RunFrames(30);
  editor::StopPlayMode();
  EXPECT_EQ(SceneText(), text);
}

TEST_F(EditorSession, PauseKeepsSlowMotionAndStartTwiceDoesNothing) {
  editor::StartPlayMode();
  const size_t copies = Editor.playObjects.objects.size();
  // The extra crate makes the live list longer than the snapshot, so a second Start that took a
  // new snapshot would show in the size.
  FactoryInstance->Instantiate("Crate");
  editor::StartPlayMode();  // already playing
  EXPECT_EQ(Editor.playObjects.objects.size(), copies);
  // A scale other than 1 tells resuming at the remembered speed from resuming at full speed.
  GameTime.timeScale = 0.1f;
  editor::TogglePause();
  EXPECT_EQ(GameTime.timeScale, 0.0f);
  editor::TogglePause();
  EXPECT_EQ(GameTime.timeScale, 0.1f);
  editor::StopPlayMode();
  editor::TogglePause();  // stopped: nothing
  EXPECT_EQ(GameTime.timeScale, 0.0f);
}

class Thrower : public MonoBehaviour {
  MW_BEHAVIOUR(Thrower)
 public:
  Thrower() : MonoBehaviour("Thrower") {}
  // The "%s" has to reach the console as plain characters; used as a format string, the message
  // would ask for an argument that nobody passes.
  void Update() override { throw ErrorLog("Thrower", 7, "thrown during play %s"); }
};

TEST_F(EditorSession, AnErrorDuringPlayStopsItAndReachesTheConsole) {
  GameObject* object = FactoryInstance->liveObjects.back();
  auto* thrower = new Thrower();
  thrower->owner = object;
  object->behaviours["Thrower"] = thrower;
  const std::string text = SceneText();
  LogWindow::Instance().Clear();
  editor::StartPlayMode();
  testing::internal::CaptureStdout();
  RunFrames(1);
  testing::internal::GetCapturedStdout();
  EXPECT_FALSE(Editor.playing);
  EXPECT_EQ(GameTime.timeScale, 0.0f);
  EXPECT_NE(LogWindow::Instance().Text().find("thrown during play %s"), std::string::npos);
  EXPECT_EQ(SceneText(), text);
}

TEST_F(EditorSession, SelectionFollowsItsObjectAndForgetsItWhenGone) {
  GameObject* first = FactoryInstance->liveObjects[1];
  GameObject* kept = FactoryInstance->liveObjects.back();
  const auto& live = FactoryInstance->liveObjects;
  // The selection is kept as an index. When an object further up the list is swept, the selected
  // one moves down a place, so the index has to drop by one for Selected to return the same
  // object.
  editor::Select(static_cast<int>(live.size()) - 1);
  first->m_IsActive = 0;  // swept at the end of the frame: the list shifts
  RunFrames(1);
  ASSERT_EQ(editor::Selected(), kept);
  EXPECT_EQ(Editor.EditorSelection, static_cast<int>(live.size()) - 1);

  // Unticking the selected object in the list removes it; a click where it
  // stood then reaches nothing freed.
  const Vec2 at = kept->transform->position;
  kept->m_IsActive = 0;
  RunFrames(1);
  EXPECT_EQ(Editor.EditorSelection, -1);
  const Vec2 screen = editor::WorldToScreen(at);
  Mouse(platform::Event::Type::MouseDown, static_cast<int>(screen.x), static_cast<int>(screen.y));
  Mouse(platform::Event::Type::MouseDown, static_cast<int>(screen.x), static_cast<int>(screen.y));
  RunFrames(1);
  for (const auto& row : ObjectList.rows) EXPECT_NE(row.first.Get(), nullptr);
}

TEST_F(EditorSession, UndoReplacesKeptObjectsInsteadOfDoublingThem) {
  GameObject* kept = FactoryInstance->liveObjects.front();
  // An object kept across scenes survives a change of scene, so an undo that did no more than a
  // scene change would leave the old one beside its restored copy.
  kept->keepAcrossScenes = true;
  const std::string name = kept->m_Name;
  const int before = Count(name);
  editor::ResetUndoHistory();
  FactoryInstance->Instantiate("Crate");
  editor::PushUndoSnapshot();
  testing::internal::CaptureStdout();
  editor::Undo();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Count(name), before);
  EXPECT_EQ(FactoryInstance->liveObjects.size(), Editor.undoHistory.back().objects.size());
}

TEST_F(EditorSession, NewSceneBacksUpAndEmptiesTheScene) {
  const size_t objects = FactoryInstance->liveObjects.size();
  editor::NewScene();
  EXPECT_TRUE(FactoryInstance->liveObjects.empty());
  EXPECT_EQ(CurrentSceneFile, "EmptyScene.txt");
  EXPECT_TRUE(ObjectList.rows.empty());
  EXPECT_EQ(Editor.undoHistory.size(), 1u);
  const std::string backup = data.Read("Resources/Scenes/Backup_Scene.txt");
  size_t entries = 0;
  // The backup holds one "&&&" for each object, so the count shows that it was written before the
  // scene was emptied.
  for (size_t at = backup.find("&&&"); at != std::string::npos; at = backup.find("&&&", at + 1)) ++entries;
  EXPECT_EQ(entries, objects);
}

TEST_F(EditorSession, TheAnimationPreviewStepsOnMeasuredFrameTime) {
  Editor.animIsNew = true;
  Editor.newAnimation = std::make_unique<SpriteRenderer>();
  SpriteRenderer& r = *Editor.newAnimation;
  r.columns = 4.0f;
  r.frameCount = 4;
  r.frameTime = 0.1f;
  Editor.animatorEditOpen = true;
  std::vector<int> seen;
  for (int i = 0; i < 36; ++i) {
    RunFrames(1);
    // Only changes of column are recorded, so a column held for six frames appears once.
    if (seen.empty() || seen.back() != r.frameColumn) seen.push_back(r.frameColumn);
  }
  // 36 frames of 1/60 s: six steps of 0.1 s, wrapping after the last frame.
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1, 2}));
  r.animate = false;
  const int column = r.frameColumn;
  // 20 frames are a third of a second, time for three steps, and the column still has to stand.
  RunFrames(20);
  EXPECT_EQ(r.frameColumn, column);
}

}  // namespace
