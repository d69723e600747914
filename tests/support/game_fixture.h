// GameFixture: the real program, in-process, on a temporary copy of the data
// folders, with the scripted platform. Tests script input, run N frames and
// read the live objects.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "core/game_object.h"
#include "core/transform.h"
#include "platform/scripted_platform.h"

namespace testing_support {

// Frames of plain frame time until a sum of 32-bit frame steps passes `seconds`.
int FramesUntilAbove(float seconds);

// A fresh temporary folder holding copies of the repository's data folders.
// Removed when destroyed.
class DataCopy {
 public:
  DataCopy();
  ~DataCopy();
  DataCopy(const DataCopy&) = delete;
  DataCopy& operator=(const DataCopy&) = delete;
  const std::string& Root() const { return root_; }
  std::string Path(const std::string& relative) const { return root_ + "/" + relative; }
  void Write(const std::string& relative, const std::string& text) const;
  std::string Read(const std::string& relative) const;
  bool Exists(const std::string& relative) const;

 private:
  std::string root_;
};

class GameFixture : public ::testing::Test {
 protected:
  void TearDown() override;

  // Starts the program on the data copy; the platform is scripted.
  // Returns startup's code.
  int Start(bool renderer = false);
  // Starts with `scene` as config.txt's start scene (a 1600 x 900 window).
  int StartIn(const std::string& scene);
  // Ends every object the start scene made, for tests that build their own
  // objects and must not hear, hit or count the shipped ones.
  void ClearScene();
  // Runs n frames; stops early if the loop ended.
  int RunFrames(int n);
  void Stop();

  // A bare object with the store's default components and the given tag.
  GameObject* Bare(const std::string& name, const std::string& tag, Vec2 at, Vec2 scale = Vec2(1, 1));
  // Adds a component of a registered kind, fed the given text lines.
  Component* Add(GameObject* o, const std::string& header, const std::vector<std::string>& lines);

  platform::ScriptedPlatform& Platform() { return *platform_; }

  DataCopy data;
  // Start-ups in editor mode (the --editor switch) when set.
  bool editor = false;
  platform::ScriptedPlatform* platform_ = nullptr;
  std::string savedCwd_;
};

}  // namespace testing_support
