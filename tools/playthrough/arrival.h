// How a scripted playthrough enters a level: as the level sequence brings a
// player there, with the skills the earlier levels unlocked, placed at the
// entrance by the level manager after the fade.
//
// The playthrough order is the title, the 23 levels of the sequence, and the
// title again after the end screen. A level's run starts in the scene before
// it: the title's own run starts the game on the title; the first level is
// entered by the title's run; every other level by asking the level manager
// to go on, as the debug skip does (the run itself never uses that key).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace playthrough {

// "Main_Menu.txt", the level sequence, in order.
const std::vector<std::string>& PlayOrder();
// The scene a run of `scene` starts the program in, and the scene that ends
// it; empty for the title's start scene (it starts in itself).
std::string SceneBefore(const std::string& scene);
std::string SceneAfter(const std::string& scene);

// Every level's run seeds the one random source with this at its first frame,
// so a level plays the same whether it is run alone or after the others.
constexpr unsigned kLevelSeed = 20240611u;
void BeginLevel();

// With the program in SceneBefore(scene) after its first frame (never for
// the first level, which the title's run enters): gives the player the skills
// the sequence unlocked before `scene` and asks the level manager to go on,
// then runs frames (through `runFrame`) until `scene` is the current scene.
// The frames run, or -1 when it is not reached within `limit` frames.
int Arrive(const std::string& scene, const std::function<bool()>& runFrame, int limit = 600);

// The player's deaths in this run so far (the difficulty counters' total).
unsigned Deaths();

}  // namespace playthrough

namespace platform {
class ScriptedPlatform;
}

namespace playthrough {

struct InputScript;
enum class Device;

// The scene a run of `scene` starts the program in: the one before it, or
// the title itself.
std::string StartScene(const std::string& scene);

struct LevelRun {
  bool reached = false;  // SceneAfter(scene) was loaded
  int frames = 0;        // frames from the level's first frame to that load
  unsigned deaths = 0;   // deaths in the level
  std::string error;
};

// With the program started in StartScene(scene) and one frame run: enters
// `scene` (the title's script enters the first level) and returns once it is
// the current scene; "" or what went wrong.
std::string EnterLevel(const std::string& scene, platform::ScriptedPlatform& platform, Device device,
                       const std::function<bool()>& runFrame, const InputScript* titleScript);

// In `scene`, entered on the last frame run: seeds the level, feeds the
// script and runs until the next scene is loaded (the script's length plus
// `slack` frames at most).
LevelRun RunScript(const InputScript& script, platform::ScriptedPlatform& platform, Device device,
                   const std::function<bool()>& runFrame, int slack = 300);

}  // namespace playthrough
