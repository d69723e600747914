// record_playthroughs: drives the real game through each scene by its route
// (the autopilot) and writes down what was held, frame by frame, as the
// scene's input script in tests/levels/scripts. Then it replays the script
// from a fresh start, by keys and by pad, and checks the replay finishes the
// scene on the same frame.
//
//   record_playthroughs                 every scene that has a route
//   record_playthroughs Level5.txt ...  only these
//   --trace, --trace=N                  the player's state every 10 (N) frames
//   --check                             replay the shipped scripts only
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/app.h"
#include "arrival.h"
#include "autopilot.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/transform.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/time_slow.h"
#include "input_script.h"
#include "physics/rigid_body.h"
#include "platform/scripted_platform.h"

namespace fs = std::filesystem;
using namespace playthrough;

namespace {

// The path comes from the build as a macro. kScripts is derived from it and so must stay below it,
// since statics in one file are initialised in order.
const fs::path kSource = MARROWIN_SOURCE_DIR;
const fs::path kScripts = kSource / "tests" / "levels" / "scripts";

std::string ScriptPath(const std::string& scene) { return (kScripts / scene).string(); }

// A temporary copy of the data folders: the game writes logs and a backup
// scene as it ends, never into the repository.
class Sandbox {
 public:
  Sandbox() {
    std::string pattern = (fs::temp_directory_path() / "marrowin-record-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so it needs the string's own
    // writable buffer.
    root_ = mkdtemp(pattern.data());
    for (const char* entry : {"config.txt", "PrefabHotbar_Data.txt", "Resources", "Sprites", "shaders", "dialogue", "DDA"}) {
      if (fs::exists(kSource / entry)) fs::copy(kSource / entry, root_ / entry, fs::copy_options::recursive);
    }
  }
  ~Sandbox() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Writes the start scene into the copied config, starts the app without renderer or real sound,
  // and runs one frame. Ownership of the platform moves to the app through the options, so the
  // returned pointer is only borrowed and must not be used after shutdown. Null means the app did
  // not start.
  platform::ScriptedPlatform* Start(const std::string& scene, Device device) {
    std::ofstream(root_ / "config.txt") << "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\nStartScene: " << scene
                                        << "\n";
    auto scripted = std::make_unique<platform::ScriptedPlatform>();
    platform::ScriptedPlatform* platform = scripted.get();
    // The pad is queued before startup, so it is plugged in from platform frame 0.
    if (device == Device::Pad) PlugPad(*platform, 0);
    app::Options options;
    options.dataRoot = root_.string();
    options.platform = std::move(scripted);
    options.renderer = false;
    options.realSound = false;
    // Recording and both replays start from the same fixed seed instead of the clock. Without
    // that, a replay could meet different random choices and finish on another frame.
    options.seedFromClock = false;
    options.seed = 12345;
    if (app::startup(std::move(options)) != 0) return nullptr;
    app::runFrame();
    return platform;
  }

 private:
  fs::path root_;
};

bool RunFrame() { return app::runFrame(); }

// Takes a new snapshot on every call instead of keeping pointers, since loading a scene can
// replace the objects. Whatever isn't found leaves its field at the default. The time-slow
// component is looked up on the object tagged GameController, the others on the player.
View Look(int frame) {
  View v;
  v.frame = frame;
  v.player = FindWithTag("PLAYER");
  v.controller = GetComponentOf<PlayerController>(v.player);
  v.skills = GetComponentOf<SkillControllerV2>(v.player);
  v.slow = GetComponentOf<SkillController>(FindWithTag("GameController"));
  v.manager = GetComponentOf<SceneManager>(v.player);
  if (v.player && v.player->transform) v.pos = v.player->transform->position;
  if (v.player && v.player->rigidBody) v.vel = v.player->rigidBody->velocity;
  if (v.controller) {
    v.grounded = v.controller->isGrounded;
    if (PlayerHealth* health = v.controller->Health()) v.health = health->health;
  }
  return v;
}

std::string Describe(const View& v, size_t step) {
  std::ostringstream out;
  out.setf(std::ios::fixed);
  out.precision(2);
  out << "  frame " << v.frame << " step " << step << " at (" << v.pos.x << ", " << v.pos.y << ") v (" << v.vel.x
      << ", " << v.vel.y << ")" << (v.grounded ? " ground" : " air") << " health " << v.health;
  if (v.skills) out << " charges " << v.skills->charges;
  if (v.slow) out << " meter " << v.slow->meter << (v.slow->slowMotionActive ? " slow" : "");
  out << " deaths " << Deaths();
  // Objects to watch as well: RECORD_WATCH="SawBlade,Piston" (each of the name).
  if (const char* watch = std::getenv("RECORD_WATCH")) {
    std::stringstream names(watch);
    for (std::string name; std::getline(names, name, ',');) {
      // Prints at most four objects of each name and stops at the first index that finds none.
      for (int n = 0; n < 4 && v.Find(name, n); ++n) out << " " << name << n << " (" << v.At(name, n).x << ", " << v.At(name, n).y << ")";
    }
  }
  return out.str();
}

bool LoadTitle(InputScript& title) {
  std::string error;
  if (!LoadScript(ScriptPath("Main_Menu.txt"), title, error)) {
    std::cerr << "record_playthroughs: " << error << " (record Main_Menu.txt first)\n";
    return false;
  }
  return true;
}

// Replays the written script from a fresh start; the frames it took, or -1.
int Replay(const std::string& scene, Device device, const InputScript& script, unsigned& deaths) {
  InputScript title;
  // Only a scene that follows the main menu needs the title's script. It is loaded before the app
  // starts, so a failure here has nothing to shut down.
  if (SceneBefore(scene) == "Main_Menu.txt" && !LoadTitle(title)) return -1;
  Sandbox sandbox;
  platform::ScriptedPlatform* platform = sandbox.Start(StartScene(scene), device);
  if (!platform) return -1;
  // Stays -1 when the level can't be entered or the script doesn't reach the next scene.
  int frames = -1;
  const std::string entered = EnterLevel(scene, *platform, device, RunFrame, &title);
  if (entered.empty()) {
    const LevelRun run = RunScript(script, *platform, device, RunFrame);
    if (run.reached) frames = run.frames;
    deaths = run.deaths;
    if (!run.error.empty()) std::cerr << "  replay: " << run.error << "\n";
  } else {
    std::cerr << "  replay: " << entered << "\n";
  }
  // The sandbox is destroyed at the end of the function, after this call, so what the game writes
  // while ending still finds its folder.
  app::shutdown();
  return frames;
}

// Used as a divisor in Record, so it must stay at least 1.
int traceEvery = 10;

// Plays the scene by its route with keys and collects each frame's hold as the script. The script
// file is written only if the next scene was reached, and it is then replayed with both devices
// from fresh starts. Returns true only when both replays match the recording in frames and deaths.
// Every way out after a successful start calls app::shutdown.
bool Record(const std::string& scene, bool trace) {
  Route route;
  if (!BuildRoute(scene, route)) {
    std::cerr << "record_playthroughs: no route for " << scene << "\n";
    return false;
  }
  InputScript title;
  if (SceneBefore(scene) == "Main_Menu.txt" && !LoadTitle(title)) return false;
  Sandbox sandbox;
  platform::ScriptedPlatform* platform = sandbox.Start(StartScene(scene), Device::Keys);
  if (!platform) return false;
  const std::string entered = EnterLevel(scene, *platform, Device::Keys, RunFrame, &title);
  if (!entered.empty()) {
    std::cerr << "record_playthroughs: " << entered << "\n";
    app::shutdown();
    return false;
  }
  BeginLevel();
  InputScript script;
  script.scene = scene;
  const std::string next = SceneAfter(scene);
  // Read after the level was entered, so deaths on the way there don't count against this route.
  const unsigned deathsBefore = Deaths();
  size_t step = 0;
  AxisState before;
  bool reached = false;
  // 18000 frames, five minutes at 60 a second. A ToExit step never finishes, so this limit is what
  // ends a route that misses its door.
  constexpr int kLimit = 60 * 300;
  int hits = 0, lastHealth = -1;
  for (int frame = 0; frame < kLimit; ++frame) {
    View view = Look(frame);
    // The start value -1 skips the comparison on the first frame. Any drop counts as one hit,
    // however much health it takes.
    if (lastHealth >= 0 && view.health < lastHealth) {
      ++hits;
      std::cout << "  hit at frame " << frame << Describe(view, step) << "\n";
    }
    lastHealth = view.health;
    // A route must bring the player through alive: the first death ends it.
    if (Deaths() != deathsBefore) {
      std::cerr << "record_playthroughs: " << scene << ": the player died" << Describe(view, step) << "\n";
      app::shutdown();
      return false;
    }
    if (trace && frame % traceEvery == 0) std::cout << Describe(view, step) << "\n";
    Hold hold;
    // The hold starts empty every frame, so a step has to set again whatever it wants kept down.
    // At most one step runs per frame, and after the last one nothing is held.
    if (step < route.steps.size() && route.steps[step](view, hold)) ++step;
    const AxisState now = hold.Axes();
    std::string error;
    // The change is queued at the platform's current frame number before RunFrame is called, so
    // the order of Feed and RunFrame matters.
    if (!Feed(*platform, Device::Keys, platform->Frame(), before, now, error)) {
      std::cerr << "record_playthroughs: " << error << "\n";
      app::shutdown();
      return false;
    }
    before = now;
    // Stored before the frame runs, so the frame that loads the next scene is part of the script
    // and of the frame count.
    script.frames.push_back(now);
    if (!RunFrame()) break;
    // The player is looked up again because this frame may have loaded another scene. Having the
    // expected scene open doesn't count as arrival while its manager marks a side trip.
    const SceneManager* manager = GetComponentOf<SceneManager>(FindWithTag("PLAYER"));
    if (CurrentSceneFile == next && !(manager && manager->sideTrip)) {
      reached = true;
      break;
    }
  }
  // The check in the loop runs before each frame, so a death during the final frame shows up only
  // here.
  const unsigned deaths = Deaths() - deathsBefore;
  if (!reached) {
    std::cerr << "record_playthroughs: " << scene << ": " << next << " not reached (step " << step << " of "
              << route.steps.size() << ")\n"
              << Describe(Look(static_cast<int>(script.frames.size())), step) << "\n";
    app::shutdown();
    return false;
  }
  app::shutdown();
  const int frames = static_cast<int>(script.frames.size());
  std::cout << scene << ": " << next << " after " << frames << " frames, " << deaths << " deaths, " << hits
            << " hits\n";
  std::ostringstream comment;
  comment << "The input script of " << scene << ": recorded by tools/playthrough (record_playthroughs)\n"
          << "from its route; it reaches " << next << " after " << frames << " frames with " << deaths
          << " deaths.";
  fs::create_directories(kScripts);
  const std::string path = ScriptPath(scene);
  {
    // The text goes to a temporary file whose stream is closed by the end of this block, before
    // the rename. An interrupted write thus leaves the earlier script in place.
    std::ofstream out(path + ".tmp", std::ios::binary);
    out << WriteScript(script, comment.str());
  }
  fs::rename(path + ".tmp", path);
  bool same = true;
  for (Device device : {Device::Keys, Device::Pad}) {
    unsigned replayDeaths = 0;
    const int replayed = Replay(scene, device, script, replayDeaths);
    const char* name = device == Device::Keys ? "keys" : "pad";
    // A mismatch is reported and makes the result false, but the script just written stays on
    // disk.
    if (replayed != frames || replayDeaths != deaths) {
      std::cerr << "  " << name << " replay: " << replayed << " frames, " << replayDeaths << " deaths: not the same\n";
      same = false;
    } else {
      std::cout << "  " << name << " replay: the same\n";
    }
  }
  return same;
}

// Compares no frame count with an earlier recording: a replay passes when it reaches the next
// scene, and Replay's -1 fails it. Both devices are run even if the first one fails.
bool Check(const std::string& scene) {
  InputScript script;
  std::string error;
  if (!LoadScript(ScriptPath(scene), script, error)) {
    std::cerr << error << "\n";
    return false;
  }
  bool ok = true;
  for (Device device : {Device::Keys, Device::Pad}) {
    unsigned deaths = 0;
    const int frames = Replay(scene, device, script, deaths);
    std::cout << scene << (device == Device::Keys ? " keys: " : " pad: ") << frames << " frames, " << deaths
              << " deaths\n";
    ok = ok && frames > 0;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool trace = false, check = false;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--trace") {
      trace = true;
    } else if (arg.rfind("--trace=", 0) == 0) {
      trace = true;
      // The 8 skips the length of "--trace=". atoi gives 0 for text that isn't a number, and max
      // turns that, and anything negative, into 1.
      traceEvery = std::max(1, std::atoi(arg.c_str() + 8));
    } else if (arg == "--check") {
      check = true;
    } else {
      scenes.push_back(arg);
    }
  }
  if (scenes.empty()) {
    // In play order, so the title's script is there before the first level needs it.
    const std::vector<std::string> routed = RouteScenes();
    // A scene with a route that isn't in the play order is left out here and runs only when named
    // on the command line.
    for (const std::string& scene : PlayOrder()) {
      if (std::find(routed.begin(), routed.end(), scene) != routed.end()) scenes.push_back(scene);
    }
  }
  bool ok = true;
  // The call stands before `&& ok`, so one failed scene doesn't keep the later ones from running.
  for (const std::string& scene : scenes) ok = (check ? Check(scene) : Record(scene, trace)) && ok;
  return ok ? 0 : 1;
}
