// The title menu and the pause menu in the real game: the logo splash and
// its skip, the cursor and its wrap, starting Level0, the panels, the quit
// confirmation and the close path; the pause menu opened by "Cancel" in a
// level (never in the title), its marker, its pages, resuming and quitting.
#include <gtest/gtest.h>

#include <SOIL/SOIL.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/log_window.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/player/time_slow.h"
#include "gameplay/ui/main_menu_controller.h"
#include "gameplay/ui/pause_menu_controller.h"
#include "platform/platform.h"
#include "render/frame_buffer.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "support/game_fixture.h"

namespace {

using testing_support::FramesUntilAbove;

class MenuRun : public testing_support::GameFixture {
 protected:
  void StartAt(const std::string& scene) {
    ASSERT_EQ(StartIn(scene), 0);
    ASSERT_EQ(CurrentSceneFile, scene);
  }
  void Press(const char* key) { Platform().PressAt(Platform().Frame(), Input::CodeOf(key)); }
  // Presses the keys together in the next frame and runs it.
  int Tap(std::initializer_list<const char*> keys) {
    for (const char* key : keys) Press(key);
    return RunFrames(1);
  }
  static GameObject* One(const std::string& name) {
    const auto found = FindObjectsByName(name);
    return found.empty() ? nullptr : found.front();
  }
  static float Alpha(GameObject* object) { return object->spriteRenderer->colour[3]; }
  static FrameBuffer& Fb() { return *OpenglSystemInstance->frameBuffer; }
};

class MainMenu : public MenuRun {
 protected:
  void SetUp() override {
    StartAt("Main_Menu.txt");
    menu = GetComponentOf<MainMenuController>(One("MenuController"));
    ASSERT_NE(menu, nullptr);
    first = One("Menu QarvelLogo");
    second = One("Menu KorvoLogo");
    button = One("Menu Button");
    howTo = FindWithTag("HOWTOPLAY");
    credits = FindWithTag("CREDITS");
    ASSERT_TRUE(first && second && button && howTo && credits);
  }
  // Both logos skipped once "Cancel" is allowed; the menu runs from the next frame.
  void SkipSplash() {
    RunFrames(FramesUntilAbove(3.0f));
    Tap({"escape"});
    Tap({"escape"});
    ASSERT_FALSE(menu->splashActive);
    RunFrames(1);
  }
  // Moves the cursor with "Vertical" until it reads `target` (the list wraps).
  void CursorTo(int target) {
    for (int i = 0; i < 8 && menu->cursor != target; ++i) Tap({"up"});
    ASSERT_EQ(menu->cursor, target);
  }

  MainMenuController* menu = nullptr;
  GameObject *first = nullptr, *second = nullptr, *button = nullptr, *howTo = nullptr, *credits = nullptr;
};

TEST_F(MainMenu, TheSplashFadesOneLogoAfterTheOtherAndEndsAfterEightSeconds) {
  RunFrames(1);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  EXPECT_EQ(Alpha(first), 1.0f);
  EXPECT_EQ(Alpha(second), 1.0f);
  EXPECT_EQ(Alpha(howTo), 0.0f);
  EXPECT_EQ(Alpha(credits), 0.0f);
  // "Cancel" before three seconds does nothing.
  RunFrames(100);
  Tap({"escape"});
  EXPECT_EQ(Alpha(first), 1.0f);
  EXPECT_FALSE(menu->secondLogoShown);

  RunFrames(FramesUntilAbove(3.5f) - 102);
  EXPECT_NEAR(Alpha(first), 0.5f, 0.02f);  // halfway through its fade
  EXPECT_EQ(Alpha(second), 1.0f);
  RunFrames(FramesUntilAbove(6.0f) - FramesUntilAbove(3.5f));
  EXPECT_NEAR(Alpha(first), 0.0f, 0.02f);
  EXPECT_NEAR(Alpha(second), 0.5f, 0.02f);
  EXPECT_TRUE(menu->secondLogoShown);

  const int end = FramesUntilAbove(8.0f);
  RunFrames(end - 1 - FramesUntilAbove(6.0f));
  EXPECT_TRUE(menu->splashActive);
  RunFrames(1);
  EXPECT_FALSE(menu->splashActive);
  EXPECT_NEAR(Alpha(second), 0.0f, 0.02f);
  // The menu phase shows the cursor from the next frame on.
  button->spriteRenderer->frameColumn = 0;
  RunFrames(1);
  EXPECT_EQ(button->spriteRenderer->frameColumn, 1);
  // The menu holds the camera on the title.
  EXPECT_EQ(CameraState.x, 0.0f);
  EXPECT_EQ(CameraState.viewWidth, 30.0f);
}

TEST_F(MainMenu, CancelSkipsTheFirstLogoThenTheSecondAndOpensNoPauseMenu) {
  RunFrames(FramesUntilAbove(3.0f));
  Tap({"escape"});
  // Hidden at once (the first logo's fade window still subtracts below 0).
  EXPECT_LE(Alpha(first), 0.0f);
  EXPECT_TRUE(menu->secondLogoShown);
  EXPECT_TRUE(menu->splashActive);
  // The second logo shows and starts its fade once the first one's window is over.
  RunFrames(FramesUntilAbove(4.0f) - FramesUntilAbove(3.0f) - 2);
  EXPECT_EQ(Alpha(second), 1.0f);
  RunFrames(2);
  EXPECT_LT(Alpha(second), 1.0f);
  Tap({"escape"});
  EXPECT_LE(Alpha(second), 0.0f);
  EXPECT_FALSE(menu->splashActive);
  // "Cancel" in the title never pauses.
  Tap({"escape"});
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  EXPECT_FALSE(PauseMenuInstance.pauseActive);
  EXPECT_EQ(One("PauseMenu"), nullptr);
  EXPECT_EQ(Fb().effect, 0);
}

// Frame 1 is the scene's first: 180 frames of 32-bit dt sum to just under 3 s.
TEST_F(MainMenu, CancelIsIgnoredOnFrame180AndSkipsOnFrame181) {
  RunFrames(179);
  Tap({"escape"});
  EXPECT_FALSE(menu->secondLogoShown);
  Tap({"escape"});
  EXPECT_TRUE(menu->secondLogoShown);
  EXPECT_LE(Alpha(first), 0.0f);
}

TEST_F(MainMenu, TheCursorAddsBothVerticalAxesAndWrapsRoundTheFourChoices) {
  SkipSplash();
  struct Step {
    std::initializer_list<const char*> keys;
    int cursor;
  } steps[] = {
      {{"up"}, 2},        // "Vertical" +1
      {{"i"}, 3},         // "Vertical2" +1
      {{"up"}, 4},
      {{"up"}, 1},        // past the top end wraps to the first choice
      {{"down"}, 4},      // and below the first to the last
      {{"down", "k"}, 2}, // both axes in one frame: -2
      {{"up", "i"}, 4},
      {{"down"}, 3},
      {{"up", "i"}, 1},   // 3 + 2 = 5, past the end: the first choice
  };
  for (const Step& step : steps) {
    Tap(step.keys);
    EXPECT_EQ(menu->cursor, step.cursor);
    EXPECT_EQ(button->spriteRenderer->frameColumn, step.cursor);
  }
}

TEST_F(MainMenu, StartStopsTheMusicAndLoadsLevelZeroAtTheEndOfTheFrame) {
  SkipSplash();
  ASSERT_EQ(menu->cursor, 1);
  Tap({"space"});
  EXPECT_EQ(CurrentSceneFile, "Level0.txt");
  RunFrames(1);
  EXPECT_NE(One("Player"), nullptr);
  EXPECT_EQ(One("MenuController"), nullptr);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
}

TEST_F(MainMenu, ThePanelsOpenOnJumpBlockTheCursorAndCloseOnDash) {
  SkipSplash();
  struct Case {
    int cursor;
    GameObject* panel;
    bool MainMenuController::*shown;
  } cases[] = {{2, howTo, &MainMenuController::howToPlayShown}, {3, credits, &MainMenuController::creditsShown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    CursorTo(c.cursor);
    Tap({"space"});
    EXPECT_TRUE(menu->*c.shown);
    EXPECT_EQ(Alpha(c.panel), 1.0f);
    Tap({"up"});
    Tap({"space"});
    EXPECT_EQ(menu->cursor, c.cursor);  // neither moves nor chooses while shown
    EXPECT_EQ(Alpha(c.panel), 1.0f);
    Tap({"x"});
    EXPECT_FALSE(menu->*c.shown);
    EXPECT_EQ(Alpha(c.panel), 0.0f);
    // A "Jump" and a "Dash" in one frame open and close it at once.
    Tap({"space", "x"});
    EXPECT_FALSE(menu->*c.shown);
    EXPECT_EQ(Alpha(c.panel), 0.0f);
  }
  EXPECT_EQ(CurrentSceneFile, "Main_Menu.txt");
}

TEST_F(MainMenu, QuitAsksFirstThenTakesTheWindowsClosePath) {
  SkipSplash();
  CursorTo(4);
  Tap({"space"});
  EXPECT_TRUE(menu->quitConfirm);
  EXPECT_EQ(menu->cursor, 7);
  EXPECT_EQ(button->spriteRenderer->frameColumn, 7);
  // The two answers wrap into each other.
  for (int expected : {6, 7, 6}) {
    Tap({"up"});
    EXPECT_EQ(menu->cursor, expected);
  }
  Tap({"down"});
  EXPECT_EQ(menu->cursor, 7);
  Tap({"space"});  // "no": back on quit
  EXPECT_FALSE(menu->quitConfirm);
  EXPECT_EQ(menu->cursor, 4);
  ASSERT_TRUE(app::started());

  Tap({"space"});
  Tap({"up"});
  ASSERT_EQ(menu->cursor, 6);
  data.Write("Resources/Scenes/Backup_Scene.txt", "");
  Tap({"space"});  // "yes": the close path runs at the next frame's message pump
  EXPECT_EQ(RunFrames(5), 0);
  EXPECT_NE(data.Read("Resources/Scenes/Backup_Scene.txt").find("GameObject: Menu Button"), std::string::npos);
  EXPECT_EQ(app::shutdown(), 0);
}

// The help pages ("HowToPlay.png", also the pause menu's page, and
// "Credits.png") are drawn by tools/make_menu_sprites.py. Every key a page
// names must be bound, in the shipped settings as the game reads them, to
// the axis of the action beside it; the primary key and the pad button of
// that axis are shown; and the shipped images are the tool's drawing.
class HelpPages : public MenuRun {
 protected:
  static std::string Tool() { return std::string(MARROWIN_SOURCE_DIR) + "/tools/make_menu_sprites.py"; }
  static std::string RunTool(const std::string& arguments) {
    std::string out;
    FILE* pipe = popen(("python3 '" + Tool() + "' " + arguments + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(pclose(pipe), 0) << out;
    return out;
  }
  // Every key or pad name a page line shows that is not bound to `axis`,
  // and the bound primary key and pad button it leaves out.
  static std::vector<std::string> Mismatches(const std::string& keys, const std::string& axis) {
    std::vector<std::string> wrong;
    const auto found = Input::Axes().find(axis);
    if (found == Input::Axes().end()) return {"no axis " + axis};
    const Keys& k = *found->second;
    const std::set<std::string> bound = {k.negativeButton, k.positiveButton, k.altNegativeButton,
                                         k.altPositiveButton};
    const std::map<std::string, uint32_t> faces = {
        {"A", platform::PAD_A},  {"B", platform::PAD_B},  {"X", platform::PAD_X},
        {"Y", platform::PAD_Y},  {"LB", platform::PAD_LEFT_SHOULDER}, {"RB", platform::PAD_RIGHT_SHOULDER},
        {"START", platform::PAD_START}};
    std::set<std::string> shown;
    size_t at = 0;
    while (at <= keys.size()) {
      const size_t slash = keys.find(" / ", at);
      const std::string group = keys.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
      at = slash == std::string::npos ? keys.size() + 1 : slash + 3;
      if (group.rfind("PAD ", 0) == 0) {
        const auto face = faces.find(group.substr(4));
        std::string name;
        for (const std::string& b : bound) {
          if (Input::IsPadName(b) && face != faces.end() && Input::CodeOf(b) == face->second) name = b;
        }
        if (name.empty()) wrong.push_back(group);
        shown.insert(name);
        continue;
      }
      // Keyboard names, longest first ("LEFT ALT" before "LEFT").
      size_t pos = 0;
      while (pos < group.size()) {
        std::string match;
        for (const auto& [name, code] : Input::KeyNameTable()) {
          std::string upper = name;
          for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
          if (Input::IsPadName(name) || upper.size() <= match.size()) continue;
          const size_t end = pos + upper.size();
          if (group.compare(pos, upper.size(), upper) == 0 && (end == group.size() || group[end] == ' ')) {
            match = name;
          }
        }
        if (match.empty()) {
          wrong.push_back(group.substr(pos));
          break;
        }
        if (!bound.count(match)) wrong.push_back(match);
        shown.insert(match);
        pos += match.size() + 1;
      }
    }
    if (!shown.count(k.positiveButton)) wrong.push_back("missing " + k.positiveButton);
    for (const std::string& b : bound) {
      for (const auto& [face, mask] : faces) {
        if (Input::IsPadName(b) && Input::CodeOf(b) == mask && !shown.count(b)) wrong.push_back("missing " + b);
      }
    }
    return wrong;
  }
};

TEST_F(HelpPages, EveryKeyAPageNamesIsBoundToItsActionAndTheShippedImagesAreTheToolsDrawing) {
  StartAt("Main_Menu.txt");
  const std::map<std::string, std::string> axisOf = {
      {"RUN", "Horizontal"}, {"JUMP", "Jump"},   {"DASH", "Dash"},      {"GROUND SLAM", "GroundPound"},
      {"SLOW TIME", "Skill"}, {"PAUSE", "Cancel"}, {"CHOOSE", "Vertical"}, {"CONFIRM", "Jump"},
      {"BACK", "Dash"}};
  std::map<std::string, std::set<std::string>> actions;  // page -> actions shown
  std::istringstream lines(RunTool("--lines"));
  for (std::string line; std::getline(lines, line);) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string page = line.substr(0, tab), text = line.substr(tab + 1);
    SCOPED_TRACE(page + ": " + text);
    std::string keys, action;
    if (text.size() > 6 && text.compare(text.size() - 6, 6, ": BACK") == 0) {
      keys = text.substr(0, text.size() - 6);
      action = "BACK";
    } else if (page == "HowToPlay.png" && !text.empty()) {
      const size_t gap = text.find("  ");
      ASSERT_NE(gap, std::string::npos);
      keys = text.substr(0, gap);
      action = text.substr(text.find_first_not_of(' ', gap));
    } else {
      continue;  // the credits' own lines
    }
    ASSERT_EQ(axisOf.count(action), 1u) << "an action the pages should not name";
    actions[page].insert(action);
    EXPECT_EQ(Mismatches(keys, axisOf.at(action)), std::vector<std::string>{});
  }
  EXPECT_EQ(actions["HowToPlay.png"].size(), axisOf.size());
  EXPECT_EQ(actions["Credits.png"], std::set<std::string>{"BACK"});

  // The committed images are what the tool draws from those lines.
  const std::string out = data.Path("drawn");
  RunTool("--out '" + out + "'");
  for (const char* page : {"HowToPlay.png", "Credits.png"}) {
    SCOPED_TRACE(page);
    int w[2] = {}, h[2] = {}, channels = 0;
    unsigned char* drawn = SOIL_load_image((out + "/" + page).c_str(), &w[0], &h[0], &channels, SOIL_LOAD_RGBA);
    unsigned char* shipped =
        SOIL_load_image((std::string(MARROWIN_SOURCE_DIR) + "/Sprites/" + page).c_str(), &w[1], &h[1], &channels,
                        SOIL_LOAD_RGBA);
    ASSERT_TRUE(drawn && shipped);
    ASSERT_EQ(w[0], w[1]);
    ASSERT_EQ(h[0], h[1]);
    size_t differing = 0;
    for (size_t i = 0; i < static_cast<size_t>(w[0]) * h[0] * 4; ++i) differing += drawn[i] != shipped[i];
    EXPECT_EQ(differing, 0u) << "regenerate: python3 tools/make_menu_sprites.py";
    SOIL_free_image_data(drawn);
    SOIL_free_image_data(shipped);
  }
}

class PauseMenu : public MenuRun {
 protected:
  void SetUp() override {
    StartAt("Level0.txt");
    RunFrames(30);
    player = One("Player");
    ASSERT_NE(player, nullptr);
  }
  void Open() {
    Tap({"escape"});
    ASSERT_TRUE(PauseMenuInstance.pauseActive);
  }
  float MarkerY() { return PauseMenuInstance.pauseSelection->transform->position.y; }
  // The backup holds the level, and none of the menu's objects.
  void ExpectBackupWithoutMenu() {
    const std::string backup = data.Read("Resources/Scenes/Backup_Scene.txt");
    EXPECT_NE(backup.find("GameObject: Player\n"), std::string::npos);
    for (const char* name : {"PauseMenu", "PauseMenuShadow", "PauseMenuButtons", "PauseMenuQuit",
                             "PauseMenuSelection", "HowToPlay"}) {
      EXPECT_EQ(backup.find(std::string("GameObject: ") + name + "\n"), std::string::npos) << name;
    }
  }

  GameObject* player = nullptr;
};

TEST_F(PauseMenu, CancelStopsTheLevelWithThePauseEffectAndCancelResumes) {
  const Vec2 before = player->transform->position;
  Open();
  EXPECT_EQ(GameTime.timeScale, 0.0f);
  EXPECT_EQ(Fb().effect, 4);
  EXPECT_FLOAT_EQ(Fb().size, 0.001f);
  EXPECT_FLOAT_EQ(Fb().intensity, 400.0f);
  // The six objects, made in order at the end of the live list.
  const std::vector<std::string> names = {"PauseMenu", "PauseMenuShadow", "PauseMenuButtons",
                                          "PauseMenuQuit", "PauseMenuSelection", "HowToPlay"};
  const auto& live = FactoryInstance->liveObjects;
  ASSERT_GE(live.size(), names.size());
  for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(live[live.size() - names.size() + i]->m_Name, names[i]);
  EXPECT_EQ(Alpha(One("PauseMenuQuit")), 0.0f);
  EXPECT_EQ(Alpha(One("HowToPlay")), 0.0f);
  EXPECT_EQ(Alpha(One("PauseMenuButtons")), 1.0f);

  // Nothing of the level runs while paused, even with a key held.
  Platform().KeyDownAt(Platform().Frame(), Input::CodeOf("right"));
  RunFrames(20);
  EXPECT_EQ(player->transform->position, before);
  Platform().KeyUpAt(Platform().Frame(), Input::CodeOf("right"));
  RunFrames(1);

  Tap({"escape"});
  EXPECT_FALSE(PauseMenuInstance.pauseActive);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  EXPECT_EQ(Fb().effect, 0);
  EXPECT_FLOAT_EQ(Fb().size, 0.001f);
  RunFrames(1);
  for (const std::string& name : names) EXPECT_EQ(One(name), nullptr) << name;
  // A new press opens a new menu.
  Open();
  EXPECT_NE(One("PauseMenu"), nullptr);
}

TEST_F(PauseMenu, TheMarkerFollowsTheCursorAndWrapsRoundTheThreeChoices) {
  Open();
  const float resume = MarkerY();
  EXPECT_EQ(PauseMenuInstance.cursor, 1);
  Tap({"up"});  // past the top: quit, two steps down
  EXPECT_EQ(PauseMenuInstance.cursor, 3);
  EXPECT_NEAR(MarkerY(), resume + 0.23f - 0.69f, 1e-5);
  Tap({"down"});  // past the bottom: resume again
  EXPECT_EQ(PauseMenuInstance.cursor, 1);
  EXPECT_NEAR(MarkerY(), resume, 1e-5);
  Tap({"k"});
  EXPECT_EQ(PauseMenuInstance.cursor, 2);
  EXPECT_NEAR(MarkerY(), resume - 0.23f, 1e-5);
  Tap({"space"});  // how to play
  EXPECT_TRUE(PauseMenuInstance.howToPlayShown);
  EXPECT_EQ(Alpha(One("HowToPlay")), 1.0f);
  EXPECT_EQ(Alpha(One("PauseMenuButtons")), 0.0f);
  Tap({"down"});  // the page holds the cursor
  EXPECT_EQ(PauseMenuInstance.cursor, 2);
  Tap({"space"});
  EXPECT_TRUE(PauseMenuInstance.howToPlayShown);
  Tap({"x"});
  EXPECT_FALSE(PauseMenuInstance.howToPlayShown);
  EXPECT_EQ(Alpha(One("HowToPlay")), 0.0f);
  EXPECT_EQ(Alpha(One("PauseMenuButtons")), 1.0f);
  Tap({"space"});
  Tap({"escape"});  // "Cancel" closes the whole menu from the page
  EXPECT_FALSE(PauseMenuInstance.pauseActive);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
}

TEST_F(PauseMenu, TheOpeningPressIsNotReadAgainAndJumpOnResumeCloses) {
  Press("escape");
  Press("down");  // read by nothing: the menu skips its input on the frame it opens
  RunFrames(1);
  ASSERT_TRUE(PauseMenuInstance.pauseActive);
  EXPECT_EQ(PauseMenuInstance.cursor, 1);
  RunFrames(3);
  EXPECT_TRUE(PauseMenuInstance.pauseActive);
  Tap({"space"});
  EXPECT_FALSE(PauseMenuInstance.pauseActive);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
}

// A scene switch at the end of the frame the menu opened in sweeps its
// objects away: the menu closes instead of leaving the game paused.
TEST_F(PauseMenu, ASceneSwitchThatSweepsTheMenuClosesIt) {
  Open();
  FactoryInstance->LoadScene("Level1v2.txt", true);
  RunFrames(1);
  ASSERT_EQ(CurrentSceneFile, "Level1v2.txt");
  EXPECT_EQ(One("PauseMenu"), nullptr);
  RunFrames(1);
  EXPECT_FALSE(PauseMenuInstance.pauseActive);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  EXPECT_EQ(Fb().effect, 0);
  // The level runs again.
  GameObject* hero = One("Player");
  ASSERT_NE(hero, nullptr);
  const float before = hero->transform->position.x;
  Platform().KeyDownAt(Platform().Frame(), Input::CodeOf("right"));
  RunFrames(30);
  Platform().KeyUpAt(Platform().Frame(), Input::CodeOf("right"));
  EXPECT_GT(hero->transform->position.x, before + 1.0f);
}

// The time slow run by its key ("q" unlocks it here, "l" runs it): closing
// the menu sets the time scale to 1 and ends the slow with it, so the slow
// does not come back on the next frame; the meter refills, and the key
// starts a new slow later.
TEST_F(PauseMenu, ClosingDuringSlowMotionEndsItAndTheMeterRefills) {
  SkillController* slow = GetComponentOf<SkillController>(FindWithTag("GameController"));
  ASSERT_NE(slow, nullptr);
  Tap({"q"});
  ASSERT_EQ(slow->Param("timeSlowLocked"), 0.0f);
  RunFrames(15);
  Tap({"l"});
  ASSERT_TRUE(slow->slowMotionActive);
  RunFrames(30);
  ASSERT_EQ(GameTime.timeScale, 0.1f);
  ASSERT_EQ(Fb().effect, 4);
  const float drained = slow->meter;
  ASSERT_LT(drained, slow->meterMax);

  Open();
  EXPECT_EQ(GameTime.timeScale, 0.0f);
  RunFrames(5);
  Tap({"escape"});
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  EXPECT_FALSE(slow->slowMotionActive);
  for (int f = 0; f < 10; ++f) {
    RunFrames(1);
    EXPECT_EQ(GameTime.timeScale, 1.0f) << f;
    EXPECT_EQ(Fb().effect, 0) << f;
  }
  EXPECT_FALSE(slow->slowMotionActive);
  EXPECT_GT(slow->meter, drained);  // refilling, no longer draining
  Tap({"l"});
  EXPECT_TRUE(slow->slowMotionActive);
  EXPECT_EQ(GameTime.timeScale, 0.1f);
}

// Without one of its prefabs the menu cannot open: the opening is undone
// (what it made is gone, the time scale and the post effect are what they
// were, here in slow motion) and said once; the game runs on.
class PauseMenuWithoutItsPage : public MenuRun {
 protected:
  void SetUp() override {
    std::filesystem::remove(data.Path("Resources/Prefabs/HowToPlay.PREFAB"));
    StartAt("Level0.txt");
    RunFrames(30);
  }
};

TEST_F(PauseMenuWithoutItsPage, AnOpeningWhosePrefabsCannotBeMadeIsUndoneAndReportedOnce) {
  auto tap = [&](const char* key) { Tap({key}); };
  SkillController* slow = GetComponentOf<SkillController>(FindWithTag("GameController"));
  ASSERT_NE(slow, nullptr);
  tap("q");
  RunFrames(15);
  tap("l");
  ASSERT_TRUE(slow->slowMotionActive);
  FrameBuffer& fb = *OpenglSystemInstance->frameBuffer;
  const float size = fb.size, intensity = fb.intensity;
  const size_t objects = FactoryInstance->liveObjects.size();
  const auto reports = [] {
    const std::string log = LogWindow::Instance().Text();
    size_t n = 0;
    for (size_t at = log.find("pause menu cannot open"); at != std::string::npos;
         at = log.find("pause menu cannot open", at + 1)) {
      ++n;
    }
    return n;
  };
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    tap("escape");
    EXPECT_FALSE(PauseMenuInstance.pauseActive);
    EXPECT_EQ(GameTime.timeScale, 0.1f);
    EXPECT_EQ(fb.effect, 4);
    EXPECT_EQ(fb.size, size);
    EXPECT_EQ(fb.intensity, intensity);
    for (const char* name : {"PauseMenu", "PauseMenuShadow", "PauseMenuButtons", "PauseMenuQuit",
                             "PauseMenuSelection"}) {
      EXPECT_TRUE(FindObjectsByName(name).empty()) << name;
    }
    EXPECT_EQ(FactoryInstance->liveObjects.size(), objects);
    EXPECT_EQ(reports(), 1u);
  }
  // Not frozen: the player runs, and the slow ends by its key.
  GameObject* player = FindWithTag("PLAYER");
  const float x = player->transform->position.x;
  Platform().PressAt(Platform().Frame(), Input::CodeOf("right"), 20);
  RunFrames(20);
  EXPECT_GT(player->transform->position.x, x + 0.5f);
  tap("l");
  EXPECT_FALSE(slow->slowMotionActive);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
}

TEST_F(PauseMenu, QuitAsksFirstThenTakesTheWindowsClosePath) {
  Open();
  Tap({"up"});
  ASSERT_EQ(PauseMenuInstance.cursor, 3);
  const float onQuit = MarkerY();
  Tap({"space"});
  EXPECT_TRUE(PauseMenuInstance.quitConfirm);
  EXPECT_EQ(PauseMenuInstance.cursor, 5);
  EXPECT_EQ(Alpha(One("PauseMenuQuit")), 1.0f);
  EXPECT_EQ(Alpha(One("PauseMenuButtons")), 0.0f);
  EXPECT_NEAR(MarkerY(), 0.07f, 1e-6);
  struct Step {
    const char* key;
    int cursor;
    float y;
  } steps[] = {{"down", 6, -0.21f}, {"down", 5, 0.07f}, {"up", 6, -0.21f}, {"up", 5, 0.07f}};
  for (const Step& step : steps) {
    Tap({step.key});
    EXPECT_EQ(PauseMenuInstance.cursor, step.cursor);
    EXPECT_NEAR(MarkerY(), step.y, 1e-5);
  }
  Tap({"space"});  // back: the marker returns to quit
  EXPECT_FALSE(PauseMenuInstance.quitConfirm);
  EXPECT_EQ(PauseMenuInstance.cursor, 3);
  EXPECT_EQ(MarkerY(), onQuit);
  EXPECT_EQ(Alpha(One("PauseMenuQuit")), 0.0f);
  EXPECT_EQ(Alpha(One("PauseMenuButtons")), 1.0f);

  Tap({"space"});
  Tap({"down"});
  ASSERT_EQ(PauseMenuInstance.cursor, 6);
  Tap({"space"});
  EXPECT_EQ(RunFrames(5), 0);
  EXPECT_FALSE(app::started() && app::runFrame());
  ExpectBackupWithoutMenu();
}

// Closing the window while paused takes the same close path: no menu in the backup.
TEST_F(PauseMenu, AWindowClosedWhilePausedLeavesNoMenuInTheBackup) {
  Open();
  Platform().QuitAt(Platform().Frame());
  EXPECT_EQ(RunFrames(3), 0);
  ExpectBackupWithoutMenu();
}

}  // namespace
