// The end screen of the shipped last level: the monologue's delay and fade
// counted in frames of unscaled time, the hint, the two keys in their order,
// and the way back to the title.
#include <gtest/gtest.h>

#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "gameplay/ui/end_behaviour.h"
#include "gameplay/ui/main_menu_controller.h"
#include "render/sprite_renderer.h"
#include "support/game_fixture.h"

namespace {

class EndScreen : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(StartIn("LevelWin.txt"), 0);
    page = FindObjectsByName("EndScreen").front();
    monologue = FindWithTag("MONOLOGUE");
    hint = FindWithTag("TEXTBUTTON");
    ASSERT_TRUE(page && monologue && hint);
    end = page->GetComponent<EndBehaviour>();
    ASSERT_NE(end, nullptr);
  }
  void Tap(std::initializer_list<const char*> keys) {
    for (const char* key : keys) Platform().PressAt(Platform().Frame(), Input::CodeOf(key));
    RunFrames(1);
  }
  static float Alpha(const GameObject* o) { return o->spriteRenderer->colour[3]; }

  GameObject *page = nullptr, *monologue = nullptr, *hint = nullptr;
  EndBehaviour* end = nullptr;
};

// Frame 1 is the scene's first. The fade starts on frame 92 and the hint
// shows on frame 332, in slow motion too (the screen runs on unscaled time).
TEST_F(EndScreen, TheMonologueFadesInFromFrame92AndTheHintShowsOnFrame332) {
  for (float timeScale : {1.0f, 0.1f}) {
    SCOPED_TRACE(timeScale);
    if (timeScale != 1.0f) {
      ASSERT_EQ(StartIn("LevelWin.txt"), 0);
      monologue = FindWithTag("MONOLOGUE");
      hint = FindWithTag("TEXTBUTTON");
      // Slow motion held by hand: the time-slow controller would reset it.
      FindWithTag("GameController")->m_IsActive = 0;
    }
    GameTime.timeScale = timeScale;
    RunFrames(1);
    // The level's fade screen is taken off the end screen at once.
    EXPECT_EQ(Alpha(FindObjectsByName("Transition").front()), 0.0f);
    RunFrames(90);
    EXPECT_EQ(Alpha(monologue), 0.0f);
    RunFrames(1);
    EXPECT_GT(Alpha(monologue), 0.0f);
    RunFrames(331 - 92);
    EXPECT_LT(Alpha(monologue), 1.0f);
    EXPECT_EQ(Alpha(hint), 0.0f);
    RunFrames(1);
    EXPECT_GE(Alpha(monologue), 1.0f);
    EXPECT_EQ(Alpha(hint), 1.0f);
  }
}

TEST_F(EndScreen, GroundPoundTurnsToTheLastPageAndJumpThereReturnsToTheTitle) {
  // Nothing answers before the hint, and Jump before GroundPound does nothing.
  Tap({"c", "space"});
  RunFrames(200);
  Tap({"c"});
  Tap({"space"});
  RunFrames(200);
  EXPECT_EQ(Alpha(page), 0.0f);
  ASSERT_EQ(Alpha(hint), 1.0f);
  Tap({"space"});
  EXPECT_EQ(CurrentSceneFile, "LevelWin.txt");
  EXPECT_FALSE(end->secondPage);
  Tap({"c"});
  EXPECT_EQ(Alpha(hint), 0.0f);
  EXPECT_EQ(Alpha(page), 1.0f);
  EXPECT_EQ(CurrentSceneFile, "LevelWin.txt");
  Tap({"space"});  // the title is loaded at the end of this frame
  EXPECT_EQ(CurrentSceneFile, "Main_Menu.txt");
  RunFrames(1);
  EXPECT_FALSE(FindObjectsByName("MenuController").empty());
  EXPECT_TRUE(FindObjectsByName("EndScreen").empty());
}

// Both keys in one frame on a shown hint turn the page and leave at once.
TEST_F(EndScreen, GroundPoundAndJumpInOneFrameLeaveAtOnce) {
  end->SetParameter("Monologue Delay", 0.0f);  // the fade starts on the first frame
  RunFrames(1);
  EXPECT_GT(Alpha(monologue), 0.0f);
  RunFrames(240);
  ASSERT_EQ(Alpha(hint), 1.0f);
  Tap({"c", "space"});
  EXPECT_EQ(CurrentSceneFile, "Main_Menu.txt");
}

}  // namespace
