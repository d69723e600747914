// The title menu and the pause menu in the real game: the logo splash and
// its skip, the cursor and its wrap, starting Level0, the panels, the quit
// confirmation and the close path; the pause menu opened by "Cancel" in a
// level (never in the title), its marker, its pages, resuming and quitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/ui/main_menu_controller.h"
#include "gameplay/ui/pause_menu_controller.h"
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

TEST_F(PauseMenu, ClosingDuringSlowMotionLeavesTheTimeScaleAtOne) {
  GameTime.timeScale = 0.1f;
  Open();
  EXPECT_EQ(GameTime.timeScale, 0.0f);
  Tap({"escape"});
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
