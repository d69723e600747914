// A quit request (SIGTERM, SIGINT) that arrives while a message box waits for
// its answer closes the box and takes the window's close path: the backup
// scene is written and the program ends with 0.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include "core/factory.h"
#include "support/game_fixture.h"

namespace {

class QuitDuringBox : public testing_support::GameFixture {};

TEST_F(QuitDuringBox, ASignalClosesAnOpenBoxAndTakesTheClosePath) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    std::remove(data.Path("Resources/Scenes/Backup_Scene.txt").c_str());
    ASSERT_EQ(StartIn("Level0.txt"), 0);
    ASSERT_EQ(RunFrames(3), 3);
    // A pad plugged in: "Controller Detected" opens at the top of the next
    // frame, and the signal comes while it is open.
    Platform().PadAt(Platform().Frame(), 0, platform::PadState{});
    Platform().SignalWhileNextBoxIsOpen(signal);
    EXPECT_EQ(RunFrames(100), 0);  // that frame took the quit and ended the loop
    ASSERT_EQ(Platform().Boxes().size(), 1u);
    EXPECT_EQ(Platform().Boxes()[0].caption, "Controller Detected");
    EXPECT_TRUE(Platform().Boxes()[0].closedByQuit);
    EXPECT_FALSE(app::runFrame());
    const std::string backup = data.Read("Resources/Scenes/Backup_Scene.txt");
    EXPECT_EQ(backup.compare(0, 7, "Scene:\n"), 0);
    EXPECT_NE(backup.find("GameObject: Player\n"), std::string::npos);
    EXPECT_EQ(app::shutdown(), 0);
  }
}

}  // namespace
