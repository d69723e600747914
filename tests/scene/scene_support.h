// Shared helpers of the scene tests: a small test-only sprite kind (the
// animation reader stores animations made from the "SpriteRenderer:"
// prototype) and reading text through the section readers.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/factory.h"
#include "core/globals.h"
#include "core/format.h"
#include "core/log_window.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "scene/resource_folders.h"

namespace scene_test {

// Stands in for the sprite component: keeps its animName and frame time.
class TestSprite : public Component {
  MW_CLASS(SpriteRenderer)

 public:
  TestSprite* Clone() const override { return new TestSprite(*this); }
  void Serialize(std::ostream& out) const override {
    out << "---\nSpriteRenderer:\nanimName: " << animName << "\nframeTime: " << FormatFloat(frameTime) << "\n";
  }
  void Deserialize(std::string_view key, std::string_view line) override {
    if (key == "animName") animName = ValueView(line);
    if (key == "frameTime") ParseFloatField(ValueView(line), frameTime, "frameTime");
  }
  std::string animName;
  float frameTime = 0.1f;
};

inline void ReadText(Factory& factory, const std::string& text, const std::string& path = "test.txt") {
  std::istringstream in(text);
  ReadResourceStream(factory, in, path);
}

inline bool LogHas(const std::string& what) { return LogWindow::Instance().Text().find(what) != std::string::npos; }

}  // namespace scene_test

#include <gtest/gtest.h>

#include "app/behaviour_registry.h"
#include "app/systems.h"
#include "core/event_manager.h"
#include "core/timer.h"

namespace scene_test {

// A store with the program's component kinds and behaviour registry, outside
// the frame loop, with the data root pointed at a temporary folder.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "mw-store-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* d : {"Resources/Scenes", "Resources/Prefabs", "Resources/Anims", "Resources/Settings"}) {
      std::filesystem::create_directories(root_ + "/" + d);
    }
    savedRoot_ = ResourceRoot;
    ResourceRoot = root_;
    FactoryInstance = new Factory();
    app::systems::RegisterComponentKinds();
    app::RegisterBehaviourPrototypes(*FactoryInstance);
    InstallSectionReaders(*FactoryInstance);
    GameTime.timeScale = 1.0f;
    LogWindow::Instance().Clear();
  }
  void TearDown() override {
    delete FactoryInstance;
    FactoryInstance = nullptr;
    EventManager::Reset();
    ResourceRoot = savedRoot_;
    std::filesystem::remove_all(root_);
  }
  Factory& F() { return *FactoryInstance; }
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ + "/" + relative, std::ios::binary) << text;
  }
  std::string Read(const std::string& relative) {
    std::ifstream in(root_ + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string root_, savedRoot_;
};

}  // namespace scene_test
