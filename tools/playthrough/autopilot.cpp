/*
 * Builds routes as lists of step closures and keeps a registry of the functions that build them,
 * keyed by scene. Building only appends steps: the level is first looked at when the recorder
 * calls the current step, once a frame, with a View and a Hold. Whatever a step must remember
 * between frames, such as a countdown or a direction, sits in a shared_ptr it captures, so copies
 * of a step share it and nothing resets it. A built route therefore serves one run, and BuildRoute
 * must fill a new one for the next.
 */
#include "autopilot.h"

#include <cmath>
#include <map>
#include <memory>

#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/transform.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/time_slow.h"

namespace playthrough {

// Axes at rest are left out instead of stored as 0, because states are compared as whole maps when
// runs are folded and changes are fed. Only the sign of h and v counts.
AxisState Hold::Axes() const {
  AxisState axes;
  if (h != 0) axes["Horizontal"] = h > 0 ? 1 : -1;
  if (v != 0) axes["Vertical"] = v > 0 ? 1 : -1;
  if (jump) axes["Jump"] = 1;
  if (dash) axes["Dash"] = 1;
  if (pound) axes["GroundPound"] = 1;
  if (skill) axes["Skill"] = 1;
  if (!other.empty()) axes[other] = 1;
  return axes;
}

GameObject* View::Find(const std::string& name, int nth) const {
  int seen = 0;
  for (GameObject* object : FactoryInstance->liveObjects) {
    if (object->m_IsActive != 1) continue;
    if (object->gameObjectName != name && object->m_Name != name) continue;
    // The count goes up after the comparison, so nth 0 returns the first match and nth 1 the
    // second.
    if (seen++ == nth) return object;
  }
  return nullptr;
}

Vec2 View::At(const std::string& name, int nth) const {
  GameObject* object = Find(name, nth);
  return object && object->transform ? object->transform->position : Vec2(1e9f, 1e9f);
}

bool View::Fading() const { return manager && (manager->transitioning || manager->goOn || manager->transitionRequest); }

Predicate RisingAbove(const std::string& name, float y, int nth) {
  // 1e9 marks "not asked yet", so the first call can't report a rise. With y = 2, heights 1.5 then
  // 2.5 give false then true, while a first look at 2.5 gives false.
  auto last = std::make_shared<float>(1e9f);
  return [name, y, nth, last](const View& v) {
    const float now = v.At(name, nth).y;
    const bool rising = *last != 1e9f && now > *last;
    *last = now;
    return rising && now > y;
  };
}

Route& Route::Add(Step step) {
  steps.push_back(std::move(step));
  return *this;
}

Route& Route::Wait(int frames) {
  auto left = std::make_shared<int>(frames);
  // The count drops before the test: Wait(3) returns false, false, true and so takes three frames.
  // Wait(0) still takes one, as a step has to run to be done.
  return Add([left](const View&, Hold&) { return --*left <= 0; });
}

Route& Route::Until(const Predicate& done, int h) {
  return Add([done, h](const View& v, Hold& hold) {
    // On the frame the predicate comes true, `h` is not set. A following step that needs the
    // direction sets it itself, as Press does.
    if (done(v)) return true;
    hold.h = h;
    return false;
  });
}

Route& Route::RunTo(float x) {
  auto dir = std::make_shared<int>(0);
  return Add([x, dir](const View& v, Hold& hold) {
    // The direction is chosen on the first frame the step runs, since the player's position isn't
    // known while the route is built. From x = 0, RunTo(-4) picks -1 and is done once pos.x <= -4.
    if (*dir == 0) *dir = x >= v.pos.x ? 1 : -1;
    if (*dir > 0 ? v.pos.x >= x : v.pos.x <= x) return true;
    hold.h = *dir;
    return false;
  });
}

Route& Route::Press(const std::string& button, int h) {
  auto frame = std::make_shared<int>(0);
  return Add([button, h, frame](const View&, Hold& hold) {
    hold.h = h;
    // The button is down on the first call only. The second call leaves just `h` held, so another
    // Press of the same button right after starts from a released state.
    if ((*frame)++ == 0) {
      hold.jump = button == "Jump";
      hold.dash = button == "Dash";
      hold.pound = button == "GroundPound";
      hold.skill = button == "Skill";
      if (!hold.jump && !hold.dash && !hold.pound && !hold.skill) hold.other = button;
      return false;
    }
    return true;  // the second frame lets go
  });
}

Route& Route::JumpAt(float x) {
  auto dir = std::make_shared<int>(0);
  Add([x, dir](const View& v, Hold& hold) {
    if (*dir == 0) *dir = x >= v.pos.x ? 1 : -1;
    // Unlike RunTo, the direction is held on the finishing frame too, so the run isn't interrupted
    // before the jump. `dir` is shared with the next step, which relies on this one having set it.
    hold.h = *dir;
    return *dir > 0 ? v.pos.x >= x : v.pos.x <= x;
  });
  // The jump goes the way the run went.
  auto frame = std::make_shared<int>(0);
  return Add([dir, frame](const View&, Hold& hold) {
    hold.h = *dir;
    hold.jump = (*frame)++ == 0;
    return *frame > 1;
  });
}

Route& Route::DoubleJumpAt(float x, float atVy) {
  JumpAt(x);
  auto dir = std::make_shared<int>(0);
  auto frame = std::make_shared<int>(0);
  return Add([atVy, dir, frame](const View& v, Hold& hold) {
    // JumpAt keeps its direction to itself, so this step takes it from the player's speed in the
    // air. Standing still sideways counts as right.
    if (*dir == 0) *dir = v.vel.x >= 0 ? 1 : -1;
    hold.h = *dir;
    // The speed is tested only before the press. The second jump may lift the speed above `atVy`
    // again, and testing it then would hold up the release frame.
    if (*frame == 0 && v.vel.y > atVy) return false;
    hold.jump = (*frame)++ == 0;
    return *frame > 1;
  });
}

Route& Route::When(const Predicate& ready, const std::string& button, int h) {
  Until(ready, h);
  return Press(button, h);
}

Route& Route::JumpOver(const std::string& name, int nth, float nearEnd, float turnClear, int h) {
  constexpr float near = 3.6f, far = 5.0f;  // centre ahead at the jump
  auto last = std::make_shared<float>(1e9f);
  Add([name, nth, nearEnd, turnClear, h, last](const View& v, Hold& hold) {
    hold.h = h;
    const Vec2 at = v.At(name, nth);
    const float ahead = (at.x - v.pos.x) * static_cast<float>(h);
    // The change over one frame times 60 gives the speed toward the player. With h = 1, a hazard
    // going from 10.0 to 9.9 closes at about 6; on the first look there is no earlier position, so
    // it counts as not closing.
    const float closing = *last == 1e9f ? 0.0f : (*last - at.x) * static_cast<float>(h) * 60.0f;  // units a second
    *last = at.x;
    // With h = 1, nearEnd = 4 and turnClear = 2, the hazard must be at x >= 6 for a jump to start.
    const bool clearOfTurn = (at.x - nearEnd) * static_cast<float>(h) >= turnClear;
    if (closing > 0.0f && clearOfTurn) return v.grounded && ahead >= near && ahead <= far;
    if (closing > 0.0f && ahead > far) return false;  // still coming: go to meet it
    // Going away (or not seen moving yet): wait short of it for it to come.
    if (ahead > 0.0f && ahead < far + 1.5f) hold.h = 0;
    return false;
  });
  return Jump(h);
}

Route& Route::Land(int h) {
  // Done on the ground after being seen in the air, or after a few frames on
  // the ground (a step before it may already have landed).
  auto airborne = std::make_shared<bool>(false);
  auto frames = std::make_shared<int>(0);
  return Add([h, airborne, frames](const View& v, Hold& hold) {
    hold.h = h;
    if (!v.grounded) *airborne = true;
    // Frames on the ground are counted only while no air time has been seen, so a player who never
    // leaves the ground finishes on the fifth one.
    return v.grounded && (*airborne || ++*frames > 4);
  });
}

Route& Route::Settle() {
  return Add([](const View& v, Hold&) {
    // A missing component counts as full, otherwise a scene without these skills would wait here
    // until the recorder's frame limit.
    const bool dashFull = !v.skills || !v.controller || (v.skills->charges >= v.skills->maxCharges && !v.controller->isDashing &&
                                        !v.skills->isSlamming);
    const bool meterFull = !v.slow || (!v.slow->slowMotionActive && v.slow->meter >= 3.0f);
    return dashFull && meterFull && v.grounded && std::fabs(v.vel.x) < 0.01f;
  });
}

Route& Route::Arrived() {
  return Add([](const View& v, Hold&) { return !v.Fading(); });
}

Route& Route::ToExit(int h) {
  // Never done: the recorder stops once the next scene is loaded. It holds
  // on through the fade (the door has locked the input by then), so a replay
  // that comes to the door a little later still walks into it.
  return Add([h](const View&, Hold& hold) {
    hold.h = h;
    return false;
  });
}

namespace {
std::map<std::string, std::function<void(Route&)>>& Routes() {
  // Routes register from static initialisers, whose order between source files isn't fixed. A
  // local static is built on first use, so the map exists whichever registers first.
  static std::map<std::string, std::function<void(Route&)>> routes;
  return routes;
}
}  // namespace

bool RegisterRoute(const std::string& scene, std::function<void(Route&)> build) {
  // A second registration for the same scene replaces the first. The return value only gives
  // MW_ROUTE something to initialise its static with.
  Routes()[scene] = std::move(build);
  return true;
}

std::vector<std::string> RouteScenes() {
  std::vector<std::string> scenes;
  for (const auto& entry : Routes()) scenes.push_back(entry.first);
  return scenes;
}

bool BuildRoute(const std::string& scene, Route& route) {
  auto it = Routes().find(scene);
  if (it == Routes().end()) return false;
  it->second(route);
  return true;
}

}  // namespace playthrough
