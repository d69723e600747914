// A whole headless run: from the title into the first level, one death,
// the talking zone read to its end, the next level, the pause menu's quit;
// the run's difficulty logs and a backup without the menu are written, and
// the next start-up reads the logs back.
#include <gtest/gtest.h>

#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/transform.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/ui/pause_menu_controller.h"
#include "support/game_fixture.h"

namespace {

class StoryRun : public testing_support::GameFixture {
 protected:
  void Tap(const char* key) {
    Platform().PressAt(Platform().Frame(), Input::CodeOf(key));
    RunFrames(3);
  }
  static GameObject* Hero() { return FindObjectsByName("Player").front(); }
};

TEST_F(StoryRun, TitleToTheSecondLevelWithOneDeathThenQuitFromThePauseMenu) {
  ASSERT_EQ(StartIn("Main_Menu.txt"), 0);
  RunFrames(481);  // the splash ends untouched
  Tap("space");    // start
  ASSERT_EQ(CurrentSceneFile, "Level0.txt");

  // One death: three hits, then the respawn at the checkpoint.
  PlayerHealth* health = Hero()->GetComponent<PlayerController>()->Health();
  ASSERT_NE(health, nullptr);
  for (int i = 0; i < 3; ++i) health->TakeHit();
  ASSERT_TRUE(health->isDead);
  RunFrames(120);
  EXPECT_FALSE(health->isDead);
  EXPECT_EQ(DdaCounters.TotalDeaths, 1u);

  // The talking zone: four pages, then the next level.
  GameObject* zone = FindWithTag("TEXTTRIGGER");
  Hero()->transform->position = zone->transform->position;
  Hero()->SyncBounds();
  RunFrames(3);
  for (int page = 0; page < 4; ++page) Tap("c");
  for (int i = 0; i < 200 && CurrentSceneFile == "Level0.txt"; ++i) RunFrames(1);
  ASSERT_EQ(CurrentSceneFile, "Level1v2.txt");
  RunFrames(90);  // the fade-out ends

  // Pause, quit, yes.
  Tap("escape");
  ASSERT_TRUE(PauseMenuInstance.pauseActive);
  Tap("up");
  ASSERT_EQ(PauseMenuInstance.cursor, 3);
  Tap("space");
  Tap("down");
  ASSERT_EQ(PauseMenuInstance.cursor, 6);
  Platform().PressAt(Platform().Frame(), Input::CodeOf("space"));
  EXPECT_LT(RunFrames(5), 5);
  Stop();

  const std::string backup = data.Read("Resources/Scenes/Backup_Scene.txt");
  EXPECT_NE(backup.find("GameObject: Player\n"), std::string::npos);
  EXPECT_EQ(backup.find("GameObject: PauseMenu"), std::string::npos);
  EXPECT_EQ(backup.find("GameObject: HowToPlay\n"), std::string::npos);
  const std::string date = DdaBuildDate();
  const std::string log = data.Read("DDA/DDALog_" + date + ".txt");
  EXPECT_NE(log.find("TotalDeaths : 1\r\nPistonDeaths : 0\r\n"), std::string::npos) << log;
  EXPECT_NE(data.Read("DDA/ProcessedDDALog_" + date + ".txt").find("avgTotalDeaths : 1\r\n"), std::string::npos);

  // The next start-up reads this run back.
  ASSERT_EQ(StartIn("Main_Menu.txt"), 0);
  EXPECT_EQ(DdaAverages.RunCount(), 1u);
  EXPECT_EQ(DdaAverages.TotalDeaths(), 1u);
  EXPECT_EQ(DdaCounters.TotalDeaths, 0u);
}

}  // namespace
