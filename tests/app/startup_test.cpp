// Start-up, configuration and the close path through the real seam.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/factory.h"
#include "core/globals.h"
#include "support/game_fixture.h"

namespace {

using testing_support::GameFixture;
namespace fs = std::filesystem;

// Adds nothing to the fixture; the tests put their own config.txt in place before start-up, since
// the window and the first scene are decided there.
class StartupTest : public GameFixture {};

TEST_F(StartupTest, WindowIsCentredFromTheConfiguration) {
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: 1280\nHeight: 720\nStart: Main_Menu.txt\n");
  ASSERT_EQ(Start(), 0);
  const auto& window = Platform().LastWindow();
  // Centring halves what the window leaves free of the 1920x1080 display: (1920 - 1280) / 2 = 320
  // across and (1080 - 720) / 2 = 180 down.
  EXPECT_EQ(window.x, 320);
  EXPECT_EQ(window.y, 180);
  EXPECT_EQ(window.width, 1280);
  EXPECT_EQ(window.height, 720);
  EXPECT_EQ(window.title, "Marrowin");
  EXPECT_EQ(WindowConfig.clientWidth, 1280);
  EXPECT_EQ(CurrentSceneFile, "Main_Menu.txt");
  EXPECT_TRUE(Platform().Boxes().empty());
}

TEST_F(StartupTest, ConfigLinesAreReadByPositionWhateverTheirLabels) {
  // The labels mean nothing here, so only the line order can tell width from height. The extra
  // blanks before 600 and the carriage return after the scene name must not end up in the values.
  data.Write("config.txt", "a: 0\nb: 0\nc: 800\nd:   600\nscene name: Level0.txt\r\n");
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(WindowConfig.clientWidth, 800);
  EXPECT_EQ(WindowConfig.clientHeight, 600);
  EXPECT_EQ(CurrentSceneFile, "Level0.txt");
}

TEST_F(StartupTest, BadConfigurationIsReportedByLineAndDefaultsStand) {
  struct Case {
    const char* text;
    const char* expectInMessage;
  };
  // The third text stops after its width, so the line reported is the absent fourth one. The null
  // text stands for no file at all.
  const Case cases[] = {
      {"Maximised: 0\nFullscreen: 0\nWidth: wide\nHeight: 720\nStart: Main_Menu.txt\n", "config.txt, line 3"},
      {"Maximised: no\nFullscreen: 0\nWidth: 1280\nHeight: 720\nStart: Main_Menu.txt\n", "config.txt, line 1"},
      {"Maximised: 0\nFullscreen: 0\nWidth: 1280\n", "config.txt, line 4"},
      {nullptr, "config.txt: cannot be opened"},
  };
  for (const Case& c : cases) {
    // The file outlives a round of the loop, so each case has to replace it or delete it.
    if (c.text) data.Write("config.txt", c.text);
    else std::remove(data.Path("config.txt").c_str());
    testing::internal::CaptureStdout();
    ASSERT_EQ(Start(), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_FALSE(Platform().Boxes().empty());
    EXPECT_NE(Platform().Boxes()[0].text.find(c.expectInMessage), std::string::npos) << Platform().Boxes()[0].text;
    // A bad line does not stop start-up: the window still opens at 1280x720 and, below, frames
    // still run.
    EXPECT_EQ(Platform().LastWindow().width, 1280);
    EXPECT_EQ(Platform().LastWindow().height, 720);
    EXPECT_EQ(RunFrames(2), 2);
    Stop();
  }
}

// The scripted display is 1920 x 1080: a size it cannot hold gets its message
// and the default window, one it holds is taken as written.
TEST_F(StartupTest, AWindowTheDisplayCannotHoldGetsTheDefaultSize) {
  struct Case {
    const char* width;
    const char* height;
    int expectW, expectH;
    const char* message;  // nullptr: no message
  };
  // One bad dimension discards both: 1920x1081 is a single row too tall and gives 1280x720, not
  // 1920x720. The last case fills the display exactly, which shows that the limit itself is
  // allowed.
  const Case cases[] = {
      {"2000000000", "720", 1280, 720, "config.txt: a window of 2000000000x720 does not fit the 1920x1080 display"},
      {"1280", "2000000000", 1280, 720, "does not fit"},
      {"-5", "720", 1280, 720, "cannot be made"},
      {"1920", "1081", 1280, 720, "does not fit"},
      {"1920", "1080", 1920, 1080, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.width) + "x" + c.height);
    data.Write("config.txt", std::string("Maximised: 0\nFullscreen: 0\nWidth: ") + c.width + "\nHeight: " + c.height +
                                 "\nStart: Main_Menu.txt\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(Start(), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Platform().LastWindow().width, c.expectW);
    EXPECT_EQ(Platform().LastWindow().height, c.expectH);
    // The stored configuration must follow the window actually made, not the size that was
    // refused.
    EXPECT_EQ(WindowConfig.clientWidth, c.expectW);
    if (c.message) {
      ASSERT_EQ(Platform().Boxes().size(), 1u);
      EXPECT_NE(Platform().Boxes()[0].text.find(c.message), std::string::npos) << Platform().Boxes()[0].text;
    } else {
      EXPECT_TRUE(Platform().Boxes().empty());
    }
    EXPECT_EQ(RunFrames(2), 2);
    Stop();
  }
}

// Without a "Resources" folder, found neither by the search from the program's
// folder nor in the data root start-up was given: one message names where it
// was looked for, and closing writes nothing (no "NULL" folder, no backup).
TEST_F(StartupTest, NoResourcesFolderIsOneMessageAndNothingIsWritten) {
  // Noted before the loop changes the working folder; this test calls app::startup directly
  // instead of the fixture's Start().
  savedCwd_ = fs::current_path().string();
  // mkdtemp overwrites the six X characters in place, so it needs a writable string.
  std::string pattern = (fs::temp_directory_path() / "mw-no-resources-XXXXXX").string();
  const std::string root = mkdtemp(pattern.data());
  // A destructor does the clean-up because a failing ASSERT returns from the test at once.
  struct Remove {
    std::string root;
    ~Remove() { fs::remove_all(root); }
  } remove{root};
  const std::string run = root + "/run";
  fs::create_directories(run);
  std::ofstream(run + "/config.txt") << "Maximised: 0\nFullscreen: 0\nWidth: 1280\nHeight: 720\nStart: Level0.txt\n";
  // These folders are never created; only the path matters. From the program's own folder up to
  // root it gives the five places the first message lists.
  const std::string program = root + "/a/b/c/d/marrowin";
  const struct {
    bool searched;  // false: the data root names the folder
    std::string expect;
  } cases[] = {
      {true, "(looked in " + root + "/a/b/c/d, " + root + "/a/b/c, " + root + "/a/b, " + root + "/a, " + root + ")"},
      {false, "(looked in " + run + ")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expect);
    fs::current_path(run);
    auto scripted = std::make_unique<platform::ScriptedPlatform>();
    scripted->SetProgramPath(program);
    // Ownership moves into the options below, so this plain pointer is kept to script the quit
    // while the program runs.
    platform::ScriptedPlatform* p = scripted.get();
    app::Options options;
    // An empty root selects the search upwards from the program's path; a given root is the one
    // place looked in.
    options.dataRoot = c.searched ? "" : run;
    options.platform = std::move(scripted);
    options.renderer = false;
    options.realSound = false;
    // The capture lasts until after shutdown, so text printed while closing is checked as well.
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::startup(std::move(options)), 0);
    p->QuitAt(2);
    RunFrames(10);
    EXPECT_EQ(app::shutdown(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string message = "No \"Resources\" folder was found " + c.expect +
                                ": no settings, animations, prefabs or scenes are read and nothing is saved";
    // This has to be an ASSERT ahead of the next check: with the phrase absent, find and rfind
    // would both return npos and compare equal. When it is present, equal positions mean it was
    // printed once.
    ASSERT_NE(out.find(message), std::string::npos) << out;
    EXPECT_EQ(out.find("Resources\" folder"), out.rfind("Resources\" folder")) << out;
    EXPECT_EQ(out.find("NULL"), std::string::npos) << out;
    EXPECT_EQ(out.find("Scene file"), std::string::npos) << out;
    EXPECT_EQ(CurrentSceneFile, "Level0.txt");
    // Only the configuration is in the working folder, and nothing beside it.
    std::vector<std::string> entries;
    // The walk lists folders as well as files, so even an empty folder left behind fails the
    // comparison.
    for (const auto& entry : fs::recursive_directory_iterator(run)) entries.push_back(entry.path().string());
    EXPECT_EQ(entries, std::vector<std::string>{run + "/config.txt"});
  }
}

TEST_F(StartupTest, QuitEventTakesTheClosePathAndTheProgramStartsAgain) {
  // The second round shows that nothing left by the first shutdown prevents a new start in the
  // same process.
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(Start(), 0);
    Platform().QuitAt(3);
    EXPECT_EQ(RunFrames(100), 3);  // the fourth frame takes the quit and ends the loop
    EXPECT_FALSE(app::runFrame());
    EXPECT_EQ(app::shutdown(), 0);
    EXPECT_FALSE(app::started());
    EXPECT_EQ(FactoryInstance, nullptr);
  }
}

TEST_F(StartupTest, MinimisedWindowKeepsTheLastSize) {
  ASSERT_EQ(Start(), 0);
  // A resize to 0x0 plays the part of minimising. Taking it over would leave a client size of
  // zero, so the earlier size has to stay.
  platform::Event e;
  e.type = platform::Event::Type::Resized;
  e.width = 0;
  e.height = 0;
  Platform().QueueEvent(1, e);
  RunFrames(3);
  EXPECT_GT(WindowConfig.clientWidth, 0);
  EXPECT_GT(WindowConfig.clientHeight, 0);
}

}  // namespace
