// Each level played by its input script, as a player would: the program
// starts in the scene before it, the level manager brings the player in, and
// the script (key states per frame, or the same as pad states) must take the
// player from the entrance to the next level. The frame count and the deaths
// are reported for each level.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "arrival.h"
#include "core/globals.h"
#include "input_script.h"
#include "support/game_fixture.h"

namespace {

using playthrough::Device;
using playthrough::InputScript;

std::string ScriptPath(const std::string& scene) {
  return std::string(MARROWIN_SOURCE_DIR) + "/tests/levels/scripts/" + scene;
}

struct Case {
  std::string scene;
  Device device;
};

// How a case shows in test listings and failures.
void PrintTo(const Case& c, std::ostream* out) { *out << c.scene << (c.device == Device::Pad ? " by pad" : " by keys"); }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name = info.param.scene.substr(0, info.param.scene.size() - 4);
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + (info.param.device == Device::Pad ? "_Pad" : "_Keys");
}

class Playthrough : public testing_support::GameFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Playthrough, TheScriptFinishesTheLevel) {
  const std::string scene = GetParam().scene;
  const Device device = GetParam().device;
  InputScript script, title;
  std::string error;
  ASSERT_TRUE(playthrough::LoadScript(ScriptPath(scene), script, error)) << error;
  if (playthrough::SceneBefore(scene) == "Main_Menu.txt") {
    ASSERT_TRUE(playthrough::LoadScript(ScriptPath("Main_Menu.txt"), title, error)) << error;
  }
  ASSERT_EQ(StartIn(playthrough::StartScene(scene)), 0);
  if (device == Device::Pad) playthrough::PlugPad(Platform(), Platform().Frame());
  ASSERT_EQ(RunFrames(1), 1);
  auto run = [this] { return RunFrames(1) == 1; };
  ASSERT_EQ(playthrough::EnterLevel(scene, Platform(), device, run, &title), "");
  ASSERT_EQ(CurrentSceneFile, scene);
  const playthrough::LevelRun result = playthrough::RunScript(script, Platform(), device, run);
  EXPECT_TRUE(result.reached) << result.error;
  EXPECT_EQ(result.deaths, 0u);
  RecordProperty("frames", result.frames);
  RecordProperty("deaths", static_cast<int>(result.deaths));
  std::cout << scene << (device == Device::Pad ? " (pad)" : " (keys)") << ": " << playthrough::SceneAfter(scene)
            << " after " << result.frames << " frames, " << result.deaths << " deaths\n";
}

std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const std::string& scene : {"Main_Menu.txt", "Level0.txt", "Level1v2.txt", "Level3v2.txt", "Level5.txt", "Level6.txt",
                                   "Level7.txt", "Level19.txt", "Level20.txt", "Level8.txt", "Level9.txt", "Level10.txt", "Level11.txt",
                                   "Level12.txt", "Level13.txt", "Level14.txt", "Level15.txt", "Level16.txt", "slowmo2.txt",
                                   "Level17.txt", "miniboss1.txt", "minibosslaserball.txt", "minibossArena.txt",
                                   "LevelWin.txt"}) {
    cases.push_back({scene, Device::Keys});
  }
  // Three levels also by pad alone.
  for (const std::string& scene : {"Level1v2.txt", "Level3v2.txt", "Level20.txt"}) cases.push_back({scene, Device::Pad});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Levels, Playthrough, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
