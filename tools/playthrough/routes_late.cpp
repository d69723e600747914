// The routes of the later levels: the lever hall and its side trip, the
// gatehouse, and the levels after them.
#include "autopilot.h"
#include "enemy_moves.h"
#include "core/game_object.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/time_slow.h"

using playthrough::Hold;
using playthrough::RisingAbove;
using playthrough::Route;
using playthrough::View;

namespace {

// Standing on the shaft's top plank (the player stands at about 14.5 on it,
// 11 on the one below).
constexpr float kTopPlank = 14.0f;

bool OnSideTrip(const View& v) { return v.manager && v.manager->sideTrip; }

// Waits until the named object has come and gone again.
Route& AfterOne(Route& r, const std::string& name) {
  return r.Until([name](const View& v) { return v.Find(name) != nullptr; }).Until([name](const View& v) {
    return v.Find(name) == nullptr;
  });
}

bool Slowed(const View& v) { return v.slow && v.slow->slowMotionActive; }
bool NotSlowed(const View& v) { return !Slowed(v); }

bool LaserOn(const View& v) {
  const auto* laser = GetComponentOf<ALaserDanger>(v.Find("LaserEmitter"));
  return laser && laser->on;
}

// True while the n-th object of the name rises through [low, high].
playthrough::Predicate RisingThrough(const std::string& name, int nth, float low, float high) {
  auto rising = RisingAbove(name, low, nth);
  return [rising, name, nth, high](const View& v) { return rising(v) && v.At(name, nth).y <= high; };
}

// Slows the world as the n-th blade (and its fellows) leaves the floor, then
// runs under them to x while they are high, and stands until the world runs
// at its own pace again.
Route& UnderBlades(Route& r, int nth, float x) {
  r.Settle().Until(RisingThrough("SawBlade", nth, -2.5f, -1.6f)).Press("Skill");
  return r.Until(RisingAbove("SawBlade", -1.3f, nth)).RunTo(x).Until(NotSlowed);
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

// Under the first blades in slowed time, over the pit, through the curtain
// in slowed time, under the second blades the same way.
MW_ROUTE("slowmo2.txt", [](Route& r) {
  r.Arrived().RunTo(3.8f);
  UnderBlades(r, 0, 14.8f).JumpAt(23.4f).Land(1).RunTo(33.0f).Settle();
  r.Until(LaserOn).Until([](const View& v) { return !LaserOn(v); }).Press("Skill").RunTo(42.0f).Until(NotSlowed);
  r.RunTo(48.8f);
  UnderBlades(r, 2, 59.8f).RunTo(64.0f).Settle().ToExit();
});

// Over the caster, under the planks, up them a double jump at a time past the
// boo, into the upper hall and over its brute's dip.
MW_ROUTE("Level14.txt", [](Route& r) {
  r.Arrived().JumpAt(0.4f).Land(1).RunTo(15.6f).Wait(15);
  // Plank by plank until the top one; a climb the boo's touch spoils is
  // jumped again from the plank the player stands on.
  for (int i = 0; i < 7; ++i) {
    r.Add([](const View& v, Hold& hold) {
      hold.jump = v.pos.y < kTopPlank;
      return true;
    });
    r.Until([](const View& v) { return v.pos.y >= kTopPlank || v.vel.y < 2.0f; }).Add([](const View& v, Hold& hold) {
      hold.jump = v.pos.y < kTopPlank;
      return true;
    });
    r.Land(0).Wait(5);
  }
  r.Jump(1).Until([](const View& v) { return v.vel.y < 2.0f; }, 1).Jump(1).Land(1).JumpAt(30.4f).Land(1).RunTo(39.0f).Settle().ToExit();
});

// Over the spikes and the brute's dip, over the turret after a shot, under
// the arch once the beam is gone, past the sentry and under the caster, over
// the juggernaut before the exit.
MW_ROUTE("Level15.txt", [](Route& r) {
  r.Arrived().DoubleJumpAt(0.0f).Land(1).JumpAt(11.4f).Land(1).RunTo(23.0f);
  AfterOne(r, "AITurretProjectileHitBox").JumpAt(26.6f).Land(1).RunTo(37.0f);
  AfterOne(r, "AiStaticLaserSpawnerHitBox");
  playthrough::HopOver(r, "EnemyJuggernaut", 0, 3.0f, false).RunTo(66.0f).Settle().ToExit();
});

// Plank to plank before they give way, under the piston while it rises,
// over the brute's dip (out of it again should the juggernaut's charge knock
// the player in), past the hunter and the signpost.
MW_ROUTE("Level17.txt", [](Route& r) {
  r.Arrived().JumpAt(-6.5f).Land(1).JumpAt(-0.3f).Land(1).JumpAt(5.7f).Land(1).JumpAt(11.7f).Land(1);
  r.JumpAt(17.5f).Land(1).RunTo(29.4f).Until(RisingThrough("Piston", 0, -0.4f, 0.6f)).RunTo(36.0f);
  r.JumpAt(45.4f).Land(1);
  playthrough::RunToOutOfDips(r, 64.0f, -4.2f).Settle().ToExit();
});
