// The autopilot that records the input scripts: a route per scene, a list of
// steps that look at the running level and say what to hold this frame. The
// recorder runs a route in the real game and writes down what was held, frame
// by frame; the tests replay only that record, never the route.
//
//   MW_ROUTE("Level5.txt", [](Route& r) { r.RunTo(-4).JumpAt(2).WaitLanded().ToExit(); });
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "input_script.h"

class GameObject;
class PlayerController;
class SkillControllerV2;
class SkillController;
class SceneManager;

namespace playthrough {

// What the player holds in one frame.
struct Hold {
  int h = 0, v = 0;  // Horizontal, Vertical: -1, 0, +1
  bool jump = false, dash = false, pound = false, skill = false;
  std::string other;  // any other axis held on its positive side ("Cancel")
  AxisState Axes() const;
};

// The level as a step sees it, before the frame runs.
struct View {
  int frame = 0;  // frames since the level was entered
  GameObject* player = nullptr;
  PlayerController* controller = nullptr;
  SkillControllerV2* skills = nullptr;
  SkillController* slow = nullptr;
  SceneManager* manager = nullptr;
  Vec2 pos, vel;
  bool grounded = false;
  int health = 0;
  // The first active object whose gameObjectName (or else m_Name) is `name`,
  // the n-th of them counted from 0, or null.
  GameObject* Find(const std::string& name, int nth = 0) const;
  Vec2 At(const std::string& name, int nth = 0) const;  // its position; (1e9, 1e9) when gone
  bool Fading() const;                                    // a level transition runs
};

using Predicate = std::function<bool(const View&)>;
// Fills the frame's hold; true when the step is done (its hold is still used
// for this frame, and the next step begins on the next frame).
using Step = std::function<bool(const View&, Hold&)>;

// True while the named object (the n-th of the name) rises and stands above
// `y`; it is watched from the first frame the predicate is asked.
Predicate RisingAbove(const std::string& name, float y, int nth = 0);

class Route {
 public:
  Route& Add(Step step);
  // Holds nothing for n frames.
  Route& Wait(int frames);
  // Holds `h` (and nothing else) until the predicate holds.
  Route& Until(const Predicate& done, int h = 0);
  // Runs toward x until the player is past it.
  Route& RunTo(float x);
  // A press of one button (an axis' positive side: Jump, Dash, GroundPound,
  // Skill, Cancel, ...) while holding `h`: one frame down, one frame up.
  Route& Press(const std::string& button, int h = 0);
  Route& Jump(int h = 0) { return Press("Jump", h); }
  // Runs to x, then jumps on, still running the same way.
  Route& JumpAt(float x);
  // Runs to x, jumps, and jumps again in the air once the rise has slowed to
  // `atVy` (or starts falling), still running.
  Route& DoubleJumpAt(float x, float atVy = 2.0f);
  // Holds `h` until the predicate holds, then presses the button (still
  // holding `h`).
  Route& When(const Predicate& ready, const std::string& button, int h = 0);
  // Runs right (h) and jumps over the hazard named `name` (the n-th of that
  // name) as it comes: once it comes closer and its centre is within
  // [near, far] ahead; while it goes away the player waits short of it.
  // A hazard that shuttles turns at the ends of its way: it is jumped only
  // while it is at least `turnClear` short of its near end (`nearEnd`), so it
  // never turns under the player.
  Route& JumpOver(const std::string& name, int nth, float nearEnd, float turnClear = 2.0f, int h = 1);
  // Holds `h` until the player stands on something again (or has stood a
  // few frames already).
  Route& Land(int h = 0);
  // Until the dash charges and the time-slow meter are full, no skill runs
  // and the player stands: a level ends in this state, so the next one
  // starts the same after any level.
  Route& Settle();
  // Until the transition that brought the player in is over.
  Route& Arrived();
  // Runs right into the exit door and waits for the next level.
  Route& ToExit(int h = 1);

  std::vector<Step> steps;
};

// Registers a route for a scene (one per scene).
bool RegisterRoute(const std::string& scene, std::function<void(Route&)> build);
std::vector<std::string> RouteScenes();
bool BuildRoute(const std::string& scene, Route& route);

#define MW_ROUTE_CAT2(a, b) a##b
#define MW_ROUTE_CAT(a, b) MW_ROUTE_CAT2(a, b)
#define MW_ROUTE(scene, ...) \
  static const bool MW_ROUTE_CAT(route_, __LINE__) = ::playthrough::RegisterRoute(scene, __VA_ARGS__)

}  // namespace playthrough
