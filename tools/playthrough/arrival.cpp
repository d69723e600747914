/*
 * Moves a scripted playthrough from scene to scene and reports how each level's run went. The play
 * order decides which scene comes before and after a level. EnterLevel starts from the scene
 * before: it plays the title's script for the first level and calls Arrive for later ones.
 * RunScript then seeds the random source, feeds the input and runs frames until the following
 * scene is current. Progress is read from the global current scene, which changes only while the
 * caller's runFrame runs.
 */
#include "arrival.h"

#include <algorithm>

#include "core/factory.h"
#include "core/globals.h"
#include "core/random.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/time_slow.h"
#include "render/sprite_renderer.h"

namespace playthrough {

namespace {

constexpr const char* kTitle = "Main_Menu.txt";

// A scene outside the order gives the order's size, which callers must check before using it as an
// index.
size_t IndexOf(const std::string& scene) {
  const auto& order = PlayOrder();
  return static_cast<size_t>(std::find(order.begin(), order.end(), scene) - order.begin());
}

// Strictly later than the unlocking level: that level itself gives false, and so does a scene
// outside the order.
bool UnlockedBefore(const std::string& scene, const std::string& unlockedIn) {
  return IndexOf(scene) < PlayOrder().size() && IndexOf(scene) > IndexOf(unlockedIn);
}

}  // namespace

// Built once, on the first call. The title takes index 0, so the first level has index 1.
const std::vector<std::string>& PlayOrder() {
  static const std::vector<std::string> order = [] {
    std::vector<std::string> scenes = {kTitle};
    const auto& levels = SceneManager::LevelSequence();
    scenes.insert(scenes.end(), levels.begin(), levels.end());
    return scenes;
  }();
  return order;
}

std::string SceneBefore(const std::string& scene) {
  const size_t i = IndexOf(scene);
  return i == 0 || i >= PlayOrder().size() ? std::string() : PlayOrder()[i - 1];
}

// The last level leads back to the title; an unknown scene gives an empty name.
std::string SceneAfter(const std::string& scene) {
  const size_t i = IndexOf(scene);
  if (i >= PlayOrder().size()) return std::string();
  return i + 1 < PlayOrder().size() ? PlayOrder()[i + 1] : std::string(kTitle);
}

void BeginLevel() { SeedRandom(kLevelSeed); }

int Arrive(const std::string& scene, const std::function<bool()>& runFrame, int limit) {
  GameObject* player = FindWithTag("PLAYER");
  SceneManager* manager = GetComponentOf<SceneManager>(player);
  if (!manager) return -1;
  // What the sequence unlocked on the way here (arriving in the level that
  // unlocks a skill, the manager unlocks it itself).
  if (UnlockedBefore(scene, "Level3v2.txt")) {
    if (SkillControllerV2* skills = GetComponentOf<SkillControllerV2>(player)) {
      // The lock and the icon are set separately, so the icon's alpha is raised here to match the
      // unlocked skill.
      skills->SetParameter("dashLocked", 0.0f);
      if (GameObject* icon = skills->playerSkillIcon.Get()) {
        if (icon->spriteRenderer) icon->spriteRenderer->colour[3] = 1.0f;
      }
    }
  }
  if (UnlockedBefore(scene, "Level20.txt")) {
    GameObject* controller = FindWithTag("GameController");
    if (SkillController* slow = GetComponentOf<SkillController>(controller)) slow->SetParameter("timeSlowLocked", 0.0f);
    if (HUDchargeBar* meter = GetComponentOf<HUDchargeBar>(controller)) meter->SetAlpha(1.0f);
  }
  // Only a request: the scene changes during the frames run below, so the skills have to be set
  // before this point.
  manager->transitionRequest = true;
  for (int n = 1; n <= limit; ++n) {
    if (!runFrame()) return -1;
    if (CurrentSceneFile == scene) return n;
  }
  return -1;
}

unsigned Deaths() { return DdaCounters.TotalDeaths; }

}  // namespace playthrough

#include "input_script.h"
#include "platform/scripted_platform.h"

namespace playthrough {

std::string StartScene(const std::string& scene) {
  const std::string before = SceneBefore(scene);
  return before.empty() ? scene : before;
}

// An empty string means success. The title has no scene before it, so for the title this only
// checks that the run is already there.
std::string EnterLevel(const std::string& scene, platform::ScriptedPlatform& platform, Device device,
                       const std::function<bool()>& runFrame, const InputScript* titleScript) {
  const std::string before = SceneBefore(scene);
  if (before.empty()) return CurrentSceneFile == scene ? "" : "not started in " + scene;
  if (CurrentSceneFile != before) return "the run is in " + CurrentSceneFile + ", not in " + before;
  if (before == kTitle) {
    if (!titleScript) return "entering " + scene + " needs the title's script";
    const LevelRun title = RunScript(*titleScript, platform, device, runFrame);
    if (!title.reached) return "the title's script did not reach " + scene + ": " + title.error;
    return "";
  }
  return Arrive(scene, runFrame) > 0 ? "" : "the level manager did not bring the player to " + scene;
}

LevelRun RunScript(const InputScript& script, platform::ScriptedPlatform& platform, Device device,
                   const std::function<bool()>& runFrame, int slack) {
  LevelRun run;
  // A copy, because the global name changes while the frames run.
  const std::string scene = CurrentSceneFile;
  const std::string next = SceneAfter(scene);
  if (scene != script.scene) {
    run.error = "the script is for " + script.scene + ", the run is in " + scene;
    return run;
  }
  BeginLevel();
  // The counter covers the whole run, so the level's own deaths are the difference from this
  // value.
  const unsigned deathsBefore = Deaths();
  if (!FeedScript(platform, device, platform.Frame(), script, run.error)) return run;
  // A script of 1200 frames with the default slack may run for 1500.
  const int limit = static_cast<int>(script.frames.size()) + slack;
  for (int n = 1; n <= limit; ++n) {
    if (!runFrame()) {
      run.error = "the game ended in " + CurrentSceneFile;
      break;
    }
    // A side trip may visit the next level for a moment: that is no arrival.
    const SceneManager* manager = GetComponentOf<SceneManager>(FindWithTag("PLAYER"));
    // The manager is looked up afresh each frame, since loading a scene can replace the player.
    // Without a manager, the scene name alone decides.
    if (CurrentSceneFile == next && !(manager && manager->sideTrip)) {
      run.reached = true;
      run.frames = n;
      break;
    }
  }
  // Reached only by running out of frames; a game that ended early keeps its own message.
  if (!run.reached && run.error.empty()) run.error = next + " not reached in " + std::to_string(limit) + " frames";
  run.deaths = Deaths() - deathsBefore;
  return run;
}

}  // namespace playthrough
