// The editor's readers, writers and small rules, case by case.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/config.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "editor/object_list.h"
#include "editor/profiler.h"
#include "editor/windows.h"
#include "platform/platform.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "support/game_fixture.h"

namespace fs = std::filesystem;

namespace {

// SetDefaultScene answers with an empty string when it has rewritten the file and with a message
// when it refuses. The scene belongs on line five, whatever label stands there. A file of two
// lines is therefore filled up with Width: 1280 and Height: 720 first, and the scene follows as
// the fifth line.
TEST(SetDefaultScene, LineFiveBecomesTheSceneAndTheRestIsKept) {
  struct Case {
    const char* name;
    std::string before;
    std::string scene;
    std::string after;  // empty: refused, the file unchanged
  };
  const std::string window = "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\n";
  const Case cases[] = {
      {"replaces", window + "Default Scene: Main_Menu.txt\n", "Level5.txt", window + "Default Scene: Level5.txt\n"},
      {"old label at line 5", window + "StartScene: Level0.txt\n", "Level5.txt", window + "Default Scene: Level5.txt\n"},
      {"later copies dropped, others kept", window + "Default Scene: A.txt\nDefault Scene: B.txt\nNote: kept\n", "C.txt",
       window + "Default Scene: C.txt\nNote: kept\n"},
      {"no line end at the end", window + "Default Scene: A.txt", "B.txt", window + "Default Scene: B.txt\n"},
      {"CRLF lines", "Maximised: 1\r\nFullscreen: 0\r\nWidth: 800\r\nHeight: 600\r\nDefault Scene: A.txt\r\n", "B.txt",
       "Maximised: 1\nFullscreen: 0\nWidth: 800\nHeight: 600\nDefault Scene: B.txt\n"},
      {"short file gets the window defaults", "Maximised: 1\nFullscreen: 0\n", "B.txt",
       "Maximised: 1\nFullscreen: 0\nWidth: 1280\nHeight: 720\nDefault Scene: B.txt\n"},
      {"empty name refused", window + "Default Scene: A.txt\n", "", ""},
      {"a path refused", window + "Default Scene: A.txt\n", "../A.txt", ""},
  };
  testing_support::DataCopy folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    folder.Write("config.txt", c.before);
    const std::string problem = editor::SetDefaultScene(folder.Path("config.txt"), c.scene);
    if (c.after.empty()) {
      EXPECT_FALSE(problem.empty());
      EXPECT_EQ(folder.Read("config.txt"), c.before);
    } else {
      EXPECT_EQ(problem, "");
      EXPECT_EQ(folder.Read("config.txt"), c.after);
      std::vector<std::string> problems;
      EXPECT_EQ(app::ReadConfig(folder.Path("config.txt"), problems).startScene, c.scene);
      EXPECT_TRUE(problems.empty());
    }
  }
  // Nothing but config.txt is left in the folder by the rewrite.
  for (const auto& entry : fs::directory_iterator(folder.Root())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "config.txt" || fs::is_directory(entry.path()) || name == "PrefabHotbar_Data.txt") << name;
  }
}

TEST(SetDefaultScene, AnUnreadableConfigurationIsReportedAndNotReplaced) {
  testing_support::DataCopy folder;
  fs::remove(folder.Path("config.txt"));
  EXPECT_NE(editor::SetDefaultScene(folder.Path("config.txt"), "Level5.txt"), "");
  EXPECT_FALSE(folder.Exists("config.txt"));
  folder.Write("config.txt", "Maximised: 0\n");
  if (::geteuid() != 0) {  // root reads anything
    chmod(folder.Path("config.txt").c_str(), 0);
    EXPECT_NE(editor::SetDefaultScene(folder.Path("config.txt"), "Level5.txt"), "");
    // The right to read has to come back before the comparison, or Read could not open the file
    // either.
    chmod(folder.Path("config.txt").c_str(), 0644);
    EXPECT_EQ(folder.Read("config.txt"), "Maximised: 0\n");
  }
}

TEST(PrefabHotbar, SlotLinesAndRowWidths) {
  // The number is read from just after the first colon, or from the start when there is none. So
  // the 3 in "Slot 3:" is passed over, and "x: y: 5" gives -1, because "y" comes first.
  const std::pair<const char*, int> lines[] = {
      {"word: 7", 7}, {"12ab", 12}, {"Slot 3:   -4 left", -4}, {"abc", -1}, {"", -1}, {"Slot:", -1}, {"x: y: 5", -1},
  };
  for (const auto& [line, value] : lines) EXPECT_EQ(editor::HotbarSlotValue(line), value) << line;
  // Between 160 and 164 a second icon of 64 comes to fit. Widths too small for one icon still give
  // 1, so the result can be used as a divisor.
  EXPECT_EQ(editor::HotbarIconsPerRow(160.0f, 64), 1);
  EXPECT_EQ(editor::HotbarIconsPerRow(164.0f, 64), 2);
  EXPECT_EQ(editor::HotbarIconsPerRow(10.0f, 64), 1);
  EXPECT_EQ(editor::HotbarIconsPerRow(0.0f, 64), 1);
}

TEST(PrefabHotbar, AShortOrMissingSlotFileGivesMinusOne) {
  testing_support::DataCopy folder;
  folder.Write("slots.txt", "a: 3\r\nb: 4\n");
  testing::internal::CaptureStdout();
  editor::LoadPrefabHotbar(folder.Path("slots.txt"));
  EXPECT_EQ(PrefabHotbar.slots[0], 3);
  EXPECT_EQ(PrefabHotbar.slots[1], 4);
  EXPECT_EQ(PrefabHotbar.slots[2], -1);
  // The second load has to overwrite slot 0, which holds 3 from the first, so a missing file
  // clears the slots rather than leaving old ones.
  editor::LoadPrefabHotbar(folder.Path("missing.txt"));
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(PrefabHotbar.slots[0], -1);
}

TEST(Profiler, SamplesOnTheFrameThatReachesThePeriodAndKeepsTheLastSixty) {
  ProfilerRecord p;
  p.frame.seconds = 0.03f;
  // 0.015 s of a 0.03 s frame is a load of 50 percent, which is the value sampled below.
  // history[0] belongs to Input.
  p.Timer(Span::Input).seconds = 0.015f;
  for (int i = 0; i < 3; ++i) p.Sample(60);
  EXPECT_TRUE(p.history[0].empty());  // 0.09 s: not yet
  p.Sample(60);                       // 0.12 s: sampled, the excess dropped
  ASSERT_EQ(p.history[0].size(), 1u);
  EXPECT_FLOAT_EQ(p.history[0][0], 50.0f);
  EXPECT_EQ(p.sinceSample, 0.0f);

  ProfilerRecord q;
  // A frame of 0.1 s reaches the period alone, so each turn takes one sample. With 61 samples and
  // room for 60 the first is dropped, and the oldest one left is the second, 2 percent.
  q.frame.seconds = 0.1f;
  for (int k = 1; k <= 61; ++k) {
    q.Timer(Span::Graphics).seconds = 0.001f * static_cast<float>(k);  // sample k reads k percent
    q.Sample(60);
  }
  ASSERT_EQ(q.history[4].size(), 60u);
  EXPECT_NEAR(q.history[4].front(), 2.0f, 1e-4);
  EXPECT_NEAR(q.history[4].back(), 61.0f, 1e-4);

  // A frame of 0 s gives loads and a rate of 0, never a division by it.
  ProfilerRecord z;
  // With a period of 0 even a frame of no length is sampled, which puts the zero frame time
  // through the load calculation.
  z.samplePeriod = 0.0f;
  z.frame.startNs = z.frame.endNs = 5;
  z.frame.Close();
  EXPECT_EQ(z.frame.seconds, 0.0f);
  EXPECT_EQ(z.frame.rate, 0.0f);
  z.Sample(60);
  ASSERT_EQ(z.history[0].size(), 1u);
  EXPECT_EQ(z.history[0][0], 0.0f);
}

// The chooser through a stand-in zenity on PATH.
class FileChooser : public ::testing::Test {
 protected:
  // Puts the test's own folder in front of PATH, so a search for zenity finds the script there
  // first. The old value is copied before setenv, which may invalidate what getenv returned, and
  // TearDown puts it back because later tests share the environment.
  void SetUp() override {
    bin_ = folder_.Path("bin");
    fs::create_directories(bin_);
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", (bin_ + ":" + savedPath_).c_str(), 1);
  }
  void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }
  // A stand-in that writes each argument on a line of args.txt, prints `out` and exits with `code`.
  void StandIn(const std::string& out, int code) {
    const std::string script = bin_ + "/zenity";
    std::ofstream s(script);
    // Each argument gets a line of its own, so one split at its blanks would show as several
    // lines. The text of out is set between single quotes in the script and so must not hold one
    // itself.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << folder_.Path("args.txt") << "'\n"
      << "printf '%s' '" << out << "'\nexit " << code << "\n";
    s.close();
    chmod(script.c_str(), 0755);
  }
  testing_support::DataCopy folder_;
  std::string bin_, savedPath_;
};

TEST_F(FileChooser, StartsZenityWithAnArgumentVectorAndReadsItsAnswer) {
  StandIn("/some/where/Level5.txt\n", 0);
  // The folder name is full of characters that a shell would act on. Passed as one argument it
  // arrives unchanged; run through a shell, "touch pwned" would leave a file in the working
  // directory or the data folder, so both are looked at.
  const std::string odd = folder_.Path("a b;$(touch pwned)'\"`x`");
  std::string chosen;
  EXPECT_EQ(platform::RunFileChooser(odd, chosen), platform::ChooserResult::Chosen);
  EXPECT_EQ(chosen, "/some/where/Level5.txt");
  EXPECT_EQ(folder_.Read("args.txt"), "--file-selection\n--filename=" + odd + "/\n");
  EXPECT_FALSE(folder_.Exists("pwned"));
  EXPECT_FALSE(fs::exists("pwned"));

  // Exit code 1 counts as cancelled. At this point chosen still holds the earlier path, so the
  // check shows that it is emptied.
  StandIn("", 1);
  EXPECT_EQ(platform::RunFileChooser(folder_.Root(), chosen), platform::ChooserResult::Cancelled);
  EXPECT_EQ(chosen, "");
  EXPECT_EQ(platform::RunFileChooser(folder_.Root(), chosen, "marrowin-no-such-chooser"),
            platform::ChooserResult::Missing);
  EXPECT_EQ(chosen, "");
}

class EditorRules : public testing_support::GameFixture {
 protected:
  // The scene is cleared after the start, so the rows and indices in these tests come only from
  // the objects that they create.
  void SetUp() override {
    editor = true;
    ASSERT_EQ(Start(), 0);
    ClearScene();
  }
  // CreateEmptyObject gives the object a sprite renderer, which is taken off again on request.
  // Without it layer has no effect, since the layer is kept on the renderer.
  GameObject* Named(const std::string& name, int layer, bool sprite = true) {
    GameObject* o = FactoryInstance->CreateEmptyObject();
    o->gameObjectName = name;
    o->m_IsActive = 1;
    if (!sprite) FactoryInstance->RemoveComponent(o, "SpriteRenderer");
    if (o->spriteRenderer) o->spriteRenderer->sortingLayerId = layer;
    return o;
  }
  std::vector<std::string> Rows() {
    std::vector<std::string> names;
    for (const auto& row : ObjectList.rows) names.push_back(row.first->gameObjectName);
    return names;
  }
};

TEST_F(EditorRules, TheObjectListFilterSearchesIgnoringCaseAndKeepsItsRowsOnABadExpression) {
  Named("Enemy1", 0);
  Named("Floor", 2);
  Named("greenery", 0);
  Named("Marker", 2, false);
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"en", {"Enemy1", "greenery"}},
      {"", {"Enemy1", "Floor", "greenery", "Marker"}},
      {"^f", {"Floor"}},
      {"1$|mark", {"Enemy1", "Marker"}},
  };
  for (const auto& [filter, names] : cases) {
    ObjectList.filter = filter;
    EXPECT_TRUE(ObjectList.Refilter());
    EXPECT_EQ(Rows(), names) << filter;
  }
  ObjectList.filter = "(";
  EXPECT_FALSE(ObjectList.Refilter());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Enemy1", "Marker"}));
  // A hidden layer leaves the list and picking; objects without a sprite stay.
  ObjectList.filter = "";
  // Floor and Marker were both made with layer 2, but Marker has no renderer and so no layer to
  // hide.
  LayerVisibility[2] = 0;
  ObjectList.Refilter();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Enemy1", "greenery", "Marker"}));
  LayerVisibility[2] = 1;
  // The hotbar's filter likewise.
  PrefabHotbar.filter = "^crate$";
  EXPECT_TRUE(editor::FilterPrefabHotbar());
  ASSERT_EQ(PrefabHotbar.shown.size(), 1u);
  EXPECT_EQ(PrefabHotbar.shown[0].name, "Crate");
  PrefabHotbar.filter = "[";
  EXPECT_FALSE(editor::FilterPrefabHotbar());
  EXPECT_EQ(PrefabHotbar.shown.size(), 1u);
}

TEST_F(EditorRules, PicksByOrderAndCyclesWithTheSameStack) {
  auto sprite = [&](Vec2 at, int order) {
    GameObject* o = Named("s", 0);
    o->transform->position = at;
    o->transform->scale = Vec2(2, 2);
    o->spriteRenderer->sortingOrder = order;
    return o;
  };
  // The objects are created in the order 2, 5, 1, so neither list order nor its reverse gives the
  // right stack. All three are 2 wide and hold the origin: they span x -1 to 1, -0.5 to 1.5 and
  // -1.5 to 0.5.
  GameObject* two = sprite(Vec2(0, 0), 2);
  GameObject* five = sprite(Vec2(0.5f, 0), 5);
  GameObject* one = sprite(Vec2(-0.5f, 0), 1);
  ObjectList.Refilter();
  auto index = [](GameObject* o) {
    const auto& live = FactoryInstance->liveObjects;
    return static_cast<int>(std::find(live.begin(), live.end(), o) - live.begin());
  };
  EXPECT_EQ(editor::PickObjectAt(Vec2(0, 0)), index(five));
  EXPECT_FALSE(Editor.pickCycle);
  EXPECT_EQ(editor::PickObjectAt(Vec2(0, 0)), index(five));  // the same stack keeps the choice
  EXPECT_TRUE(Editor.pickCycle);
  ASSERT_EQ(Editor.pickStack.size(), 3u);
  EXPECT_EQ(Editor.pickStack[1].first.Get(), two);
  EXPECT_EQ(Editor.pickStack[2].first.Get(), one);
  EXPECT_EQ(editor::PickObjectAt(Vec2(50, 50)), -1);  // nothing there: the stack stays
  EXPECT_EQ(Editor.pickStack.size(), 3u);
}

TEST(EditorGeometry, BoxEdgesCountAndQuarterTurnsSwapTheSides) {
  GameObject o;
  Transform t;
  o.transform = &t;
  t.position = Vec2(1, 1);
  t.scale = Vec2(4, 2);  // 4 wide, 2 high
  struct Case {
    float angle;
    Vec2 point;
    bool inside;
  };
  // Unturned, the box spans x -1 to 3 and y 0 to 2; with its sides swapped, x 0 to 2 and y -1 to
  // 3. At 45 degrees it counts as unturned: (3, 1) is inside, though a box really turned that far
  // would have it 1.41 off its long axis, past the half height of 1.
  const Case cases[] = {
      {0, Vec2(3, 1), true},      {0, Vec2(1, 2), true},     {0, Vec2(1, 2.001f), false},
      {90, Vec2(3, 1), false},    {90, Vec2(1, 3), true},    {-100, Vec2(1, 3), true},
      {-100, Vec2(2.5f, 1), false}, {45, Vec2(3, 1), true},  {45, Vec2(1, 2.5f), false},
      {180, Vec2(3, 1), true},    {270, Vec2(1, 3), true},
  };
  for (const Case& c : cases) {
    t.angle = c.angle;
    EXPECT_EQ(editor::BoxHolds(o, c.point), c.inside) << c.angle << " at " << c.point.x << ", " << c.point.y;
  }
  // t is destroyed before o, so o must not keep pointing at it.
  o.transform = nullptr;
}

TEST_F(EditorRules, TheWidgetEdgeIsNotHoveredAndARotationAtItsCentreIsIgnored) {
  GameObject* o = Named("box", 0);
  o->transform->position = Vec2(0, 0);
  o->transform->scale = Vec2(2, 2);
  o->transform->angle = 30.0f;
  WindowConfig.clientWidth = 1600;
  WindowConfig.clientHeight = 900;
  CameraState = CameraStateRecord{};
  CameraState.viewWidth = 16.0f;  // 100 pixels a unit; the widget is 0.2 wide
  editor::Select(static_cast<int>(FactoryInstance->liveObjects.size()) - 1);
  editor::SpawnDragWidget(1, true, Editor.EditorSelection);
  editor::SpawnDragWidget(1, true, Editor.EditorSelection);  // the repeat places and sizes it
  GameObject* widget = Editor.dragWidget.Get();
  ASSERT_NE(widget, nullptr);
  EXPECT_EQ(widget->transform->position, Vec2(1, 0));
  // The spawn call after the move brings widgetHover up to date, as no frame runs here to do it.
  auto hoverAt = [&](Vec2 world) {
    const Vec2 s = editor::WorldToScreen(world);
    editor::OnMouseMove(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
    editor::SpawnDragWidget(1, true, Editor.EditorSelection);
    return Editor.widgetHover;
  };
  EXPECT_TRUE(hoverAt(Vec2(1.05f, 0.05f)));
  // The widget's half width is 0.1 around x 1. It leaves its edge out, while BoxHolds counts the
  // edge in.
  EXPECT_FALSE(hoverAt(Vec2(1.1f, 0)));  // on the edge
  EXPECT_FALSE(hoverAt(Vec2(1, 0.1f)));
  // Dragged onto the object's centre: distance 0 gives no angle.
  EXPECT_TRUE(hoverAt(Vec2(1.0f, 0.0f)));
  const Vec2 centre = editor::WorldToScreen(Vec2(0, 0));
  // The press comes while the widget is hovered, which the check above made sure of, so the moves
  // that follow are a drag.
  editor::OnLeftButtonDown();
  editor::OnMouseMove(static_cast<int>(centre.x), static_cast<int>(centre.y));
  editor::DragWidget(Editor.EditorSelection);
  EXPECT_EQ(o->transform->angle, 30.0f);
  EXPECT_TRUE(std::isfinite(o->transform->angle));
  const Vec2 above = editor::WorldToScreen(Vec2(0, 1));
  editor::OnMouseMove(static_cast<int>(above.x), static_cast<int>(above.y));
  editor::DragWidget(Editor.EditorSelection);
  // The pointer is now straight above the centre at distance 1, so there is an angle to take, and
  // the pass through the centre has not ended the drag.
  EXPECT_FLOAT_EQ(o->transform->angle, -90.0f);
}

TEST_F(EditorRules, BrowsingKeepsTheFileNameOnlyAndAtMost259Characters) {
  std::string name;
  Platform().SetChosenFile("");
  EXPECT_FALSE(editor::BrowseForFile("/start", name));
  Platform().SetChosenFile("/a/b/Level5.txt");
  EXPECT_TRUE(editor::BrowseForFile("/start", name));
  EXPECT_EQ(name, "Level5.txt");
  // 300 characters are cut to 259, and the call still reports success.
  Platform().SetChosenFile("/a/" + std::string(300, 'x'));
  EXPECT_TRUE(editor::BrowseForFile("/start", name));
  EXPECT_EQ(name.size(), 259u);
  EXPECT_EQ(Platform().ChooserFolders().back(), "/start");
}

}  // namespace
