// The routes of the later levels: the lever hall and its side trip, the
// gatehouse, and the levels after them.
#include "autopilot.h"
#include "core/game_object.h"
#include "gameplay/level/scene_manager.h"

using playthrough::Route;
using playthrough::View;

namespace {

bool OnSideTrip(const View& v) { return v.manager && v.manager->sideTrip; }

// Waits until the named object has come and gone again.
Route& AfterOne(Route& r, const std::string& name) {
  return r.Until([name](const View& v) { return v.Find(name) != nullptr; }).Until([name](const View& v) {
    return v.Find(name) == nullptr;
  });
}

}  // namespace

// Over the spikes, past the sentry, onto the lever: the side trip shows the
// gatehouse's portcullis and comes back; over the lava to the powerup.
MW_ROUTE("Level12.txt", [](Route& r) {
  r.Arrived().DoubleJumpAt(0.0f).Land(1).RunTo(36.5f).Until(OnSideTrip, 1).Until([](const View& v) { return !OnSideTrip(v); });
  r.Wait(10).JumpAt(39.4f).Land(1).RunTo(55.0f).Settle().ToExit();
});

// Up the step and over the wall (the portcullis is shut unless the lever
// hall's lever was thrown on the way), over the turret after a shot, under the
// arch once the laser sentry's beam is gone.
MW_ROUTE("Level13.txt", [](Route& r) {
  r.Arrived().JumpAt(3.2f).Land(1).JumpAt(7.2f).Land(1).RunTo(15.0f).Land(1).RunTo(30.0f);
  AfterOne(r, "AITurretProjectileHitBox").JumpAt(34.6f).Land(1).RunTo(45.0f);
  AfterOne(r, "AiStaticLaserSpawnerHitBox").RunTo(56.0f).Settle().ToExit();
});

// Through the start pad (the ball follows), over the hurdle, the pit, up and
// down the raised run, over the second pit, through the end pad.
MW_ROUTE("Level16.txt", [](Route& r) {
  r.Arrived().JumpAt(3.0f).Land(1).JumpAt(15.4f).Land(1).JumpAt(25.0f).Land(1).RunTo(33.0f).Land(1);
  r.JumpAt(39.4f).Land(1).RunTo(57.0f).Settle().ToExit();
});
