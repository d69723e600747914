// The soak run: the title, every level of the sequence and the end screen
// back to the title, played in order by their scripts, three times in one
// process (each pass a fresh
// start of the program on the same data). After each pass the live objects,
// their components and behaviours, the voices playing, the textures and the
// process's open descriptors are counted: the three passes must leave the
// same counts.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <tuple>

#include "arrival.h"
#include "audio/sound_system.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/transform.h"
#include "input_script.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;
using playthrough::Device;
using playthrough::InputScript;

std::string ScriptPath(const std::string& scene) {
  return std::string(MARROWIN_SOURCE_DIR) + "/tests/levels/scripts/" + scene;
}

struct Counts {
  size_t objects = 0, components = 0, behaviours = 0, textures = 0;
  int voices = 0, descriptors = 0;
  auto Tie() const { return std::tie(objects, components, behaviours, textures, voices, descriptors); }
  bool operator==(const Counts& o) const { return Tie() == o.Tie(); }
};

std::ostream& operator<<(std::ostream& out, const Counts& c) {
  return out << c.objects << " objects, " << c.components << " components, " << c.behaviours << " behaviours, "
             << c.voices << " voices, " << c.textures << " textures, " << c.descriptors << " descriptors";
}

Counts CountNow() {
  Counts c;
  for (GameObject* object : FactoryInstance->liveObjects) {
    ++c.objects;
    c.components += object->components.size();
    c.behaviours += object->behaviours.size();
  }
  c.textures = FactoryInstance->textureIds.size();
  c.voices = SoundSystemInstance ? SoundSystemInstance->Mixer().PlayingVoices() : 0;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++c.descriptors;
  }
  return c;
}

class Soak : public testing_support::GameFixture {
 protected:
  static std::string Where() {
    GameObject* player = FindWithTag("PLAYER");
    if (!player || !player->transform) return "nowhere";
    return "(" + std::to_string(player->transform->position.x) + ", " + std::to_string(player->transform->position.y) + ")";
  }
};

TEST_F(Soak, TheScriptedSequenceThreeTimesInOneProcessLeavesTheSameCounts) {
  std::vector<Counts> passes;
  int frames = 0;
  std::string last;
  for (int pass = 0; pass < 3; ++pass) {
    ASSERT_EQ(StartIn("Main_Menu.txt"), 0);
    ASSERT_EQ(RunFrames(1), 1);
    // The mix is pulled a frame's worth each frame, as a sound device would,
    // so voices that end are let go.
    const int perFrame = SoundSystemInstance ? SoundSystemInstance->Mixer().SampleRate() / 60 : 0;
    auto run = [this, perFrame] {
      if (RunFrames(1) != 1) return false;
      if (perFrame > 0) Platform().PullAudio(perFrame);
      return true;
    };
    for (const std::string& scene : playthrough::PlayOrder()) {
      SCOPED_TRACE("pass " + std::to_string(pass) + ", " + scene);
      InputScript script;
      std::string error;
      ASSERT_TRUE(playthrough::LoadScript(ScriptPath(scene), script, error)) << error;
      ASSERT_EQ(CurrentSceneFile, scene);
      const playthrough::LevelRun result = playthrough::RunScript(script, Platform(), Device::Keys, run);
      ASSERT_TRUE(result.reached) << result.error << "; the player is at " << Where();
      EXPECT_EQ(result.deaths, 0u);
      frames += result.frames;
      last = scene;
    }
    for (int i = 0; i < 120; ++i) run();  // the last fade ends
    passes.push_back(CountNow());
    std::cout << "pass " << pass << " to " << playthrough::SceneAfter(last) << ": " << passes.back() << "\n";
    Stop();
  }
  EXPECT_GT(frames, 3 * 25000);  // the whole scripted sequence each time
  EXPECT_EQ(passes[1], passes[0]);
  EXPECT_EQ(passes[2], passes[0]);
}

}  // namespace
