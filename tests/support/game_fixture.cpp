/*
 * Runs the real program inside a gtest process on a throwaway copy of the data folders, without a
 * renderer unless asked. Start hands the program a scripted platform and keeps a raw pointer to it
 * for the test, and RunFrames then drives the loop. Bare and Add build objects in the live
 * factory, so they need a successful Start first. TearDown shuts the program down and restores the
 * working directory before the data member deletes its folder.
 */
#include "support/game_fixture.h"

#include "core/timer.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/factory.h"

namespace fs = std::filesystem;

namespace testing_support {

DataCopy::DataCopy() {
  std::string pattern = (fs::temp_directory_path() / "marrowin-test-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in place, so it needs the string's own writable
  // buffer.
  char* made = mkdtemp(pattern.data());
  if (!made) throw std::runtime_error("cannot make a temporary folder");
  root_ = made;
  const fs::path source = MARROWIN_SOURCE_DIR;
  for (const char* entry : {"config.txt", "PrefabHotbar_Data.txt", "Resources", "Sprites", "shaders", "dialogue"}) {
    const fs::path from = source / entry;
    if (!fs::exists(from)) continue;
    fs::copy(from, fs::path(root_) / entry, fs::copy_options::recursive);
  }
  // The difficulty logs start empty: what local runs of the game wrote into
  // the checkout's folder is not shipped data, and it would change averages.
  fs::create_directories(fs::path(root_) / "DDA");
}

DataCopy::~DataCopy() {
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void DataCopy::Write(const std::string& relative, const std::string& text) const {
  const fs::path path = fs::path(root_) / relative;
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string DataCopy::Read(const std::string& relative) const {
  std::ifstream in(fs::path(root_) / relative, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool DataCopy::Exists(const std::string& relative) const { return fs::exists(fs::path(root_) / relative); }

int GameFixture::Start(bool renderer) {
  // Only the first start saves the folder, so a restart within one test still returns to the
  // original one.
  if (savedCwd_.empty()) savedCwd_ = fs::current_path().string();
  auto scripted = std::make_unique<platform::ScriptedPlatform>();
  // Taken before the move below, which passes ownership on with the options; a failed startup or
  // Stop clears it.
  platform_ = scripted.get();
  app::Options options;
  options.dataRoot = data.Root();
  options.platform = std::move(scripted);
  options.renderer = renderer;
  options.realSound = false;
  options.seedFromClock = false;
  options.seed = 12345;
  options.editor = editor;
  const int rc = app::startup(std::move(options));
  if (rc != 0) platform_ = nullptr;
  return rc;
}

void GameFixture::ClearScene() {
  if (FactoryInstance) FactoryInstance->DestroyAllObjects();
}

int GameFixture::StartIn(const std::string& scene) {
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\nStartScene: " + scene + "\n");
  return Start();
}

int FramesUntilAbove(float seconds) {
  float t = 0.0f;
  int n = 0;
  while (!(t > seconds)) {
    // Summed step by step because float rounding can cross the limit on a different frame than a
    // division predicts.
    t += kFrameSeconds;
    ++n;
  }
  return n;
}

int GameFixture::RunFrames(int n) {
  int ran = 0;
  while (ran < n && app::runFrame()) ++ran;
  // The frame that ends the loop is not counted: if the third call returns false, the result is 2.
  return ran;
}

void GameFixture::Stop() {
  if (app::started()) app::shutdown();
  platform_ = nullptr;
}

void GameFixture::TearDown() {
  Stop();
  if (!savedCwd_.empty()) fs::current_path(savedCwd_);
}

GameObject* GameFixture::Bare(const std::string& name, const std::string& tag, Vec2 at, Vec2 scale) {
  GameObject* o = FactoryInstance->CreateEmptyObject();
  o->m_Name = o->gameObjectName = name;
  o->m_TagString = tag;
  o->m_IsActive = 1;
  o->transform->position = at;
  o->transform->scale = scale;
  return o;
}

Component* GameFixture::Add(GameObject* o, const std::string& header, const std::vector<std::string>& lines) {
  // The header comes without its colon: "SpriteRenderer" is looked up as "SpriteRenderer:" here
  // and in the section table, but stored under the bare name. An unregistered kind makes at()
  // throw.
  Component* c = FactoryInstance->componentPrototypes.at(header + ":")->Clone();
  for (const std::string& line : lines) c->Deserialize(line.substr(0, line.find(':')), line);
  EXPECT_TRUE(GameObject::SectionTable().at(header + ":")(*o, c, true));
  o->components[header] = c;
  c->SetOwnerObject(o);
  o->SyncBounds();
  return c;
}

}  // namespace testing_support
