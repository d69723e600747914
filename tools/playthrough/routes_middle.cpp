// The routes of the middle levels: the mine, the keep, the clock tower, the
// moving works, the springs and the forge.
#include <cmath>
#include <memory>

#include "autopilot.h"
#include "enemy_moves.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "gameplay/level/platforms/temporary_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/time_slow.h"

using playthrough::RisingAbove;
using playthrough::Route;
using playthrough::View;

namespace {

bool Apex(const View& v) { return v.vel.y < 1.5f; }

bool LaserOn(const View& v, const char* name = "LaserEmitter") {
  const auto* laser = GetComponentOf<ALaserDanger>(v.Find(name));
  return laser && laser->on;
}

bool Slowed(const View& v) { return v.slow && v.slow->slowMotionActive; }


// True while the named object rises through [low, high].
playthrough::Predicate RisingBetween(const std::string& name, float low, float high) {
  auto rising = RisingAbove(name, low);
  return [rising, name, high](const View& v) { return rising(v) && v.At(name).y <= high; };
}

// Waits for the laser to go off: on first, then off.
Route& WaitLaserOff(Route& r) {
  return r.Until([](const View& v) { return LaserOn(v); }).Until([](const View& v) { return !LaserOn(v); });
}

// Waits on the spot until the platform's left edge (half width `half`) is
// within `reach` ahead of the player, then jumps onto it and stands.
Route& Board(Route& r, const std::string& name, float half, float reach) {
  r.Until([name, half, reach](const View& v) {
    const float edge = v.At(name).x - half;
    return edge - v.pos.x < reach && edge - v.pos.x > -half;
  });
  // Running on until over it, then straight down onto it.
  r.Jump(1).Until([name, half](const View& v) { return v.pos.x > v.At(name).x - half + 0.8f; }, 1);
  return r.Land(0);
}

// Stays over the middle of the platform (one that moves by its transform
// does not carry the player) until the predicate holds.
Route& Ride(Route& r, const std::string& name, const playthrough::Predicate& until) {
  return r.Add([name, until](const View& v, playthrough::Hold& hold) {
    if (until(v)) return true;
    const float off = v.pos.x - v.At(name).x;
    hold.h = off < -0.25f ? 1 : off > 0.25f ? -1 : 0;
    return false;
  });
}

}  // namespace

// Plank to plank before they give way; through the curtain while it is off;
// a slam against the brittle wall.
MW_ROUTE("Level7.txt", [](Route& r) {
  r.Arrived().JumpAt(-6.5f).Land(1).JumpAt(-0.3f).Land(1).JumpAt(5.7f).Land(1).JumpAt(11.7f).Land(1);
  r.JumpAt(17.5f).Land(1).RunTo(26.0f);
  WaitLaserOff(r).RunTo(36.55f).Wait(20).Jump(0).Until(Apex).Press("GroundPound", 1);
  r.Until([](const View& v) { return v.skills && !v.skills->isSlamming && v.grounded; }, 1).RunTo(41.0f).Settle().ToExit();
});

// Up the two ledges, down, through the arch, into the dip and out, over the
// hunter as it comes.
MW_ROUTE("Level19.txt", [](Route& r) {
  r.Arrived().JumpAt(-17.2f).Land(1).JumpAt(-12.2f).Land(1).RunTo(10.0f).Wait(30).JumpAt(12.0f).Land(1);
  playthrough::HopOver(r, "EnemyHunter", 0, 2.5f).Settle().ToExit();
});

// The time slow for the blades (each passed once it is high) and again for
// the curtain (through while it is off).
MW_ROUTE("Level20.txt", [](Route& r) {
  // The blades rise and fall together: the world slowed as they leave the
  // floor, then under all three while they are high.
  r.Arrived().RunTo(6.8f).Settle().Until(RisingBetween("SawBlade", -2.5f, -1.6f)).Press("Skill");
  r.Until(RisingAbove("SawBlade", -1.3f)).RunTo(18.8f);
  r.Until([](const View& v) { return !Slowed(v); }, 1).RunTo(31.0f).Settle();
  WaitLaserOff(r).Press("Skill").RunTo(40.0f).Until([](const View& v) { return !Slowed(v); }, 1).RunTo(48.0f).Settle().ToExit();
});

// On each moving platform as it comes, off at its far end onto the next
// island; a slam by the switch opens the gate.
MW_ROUTE("Level8.txt", [](Route& r) {
  r.Arrived().RunTo(-4.6f);
  Board(r, "MovingPlatform", 2, 2.0f);
  Ride(r, "MovingPlatform", [](const View& v) { return v.At("MovingPlatform").x > 4.7f; }).Jump(1).Land(1).RunTo(11.5f);
  Board(r, "PathPlatform", 1.5f, 2.5f);
  Ride(r, "PathPlatform", [](const View& v) { return v.At("PathPlatform").x > 20.7f; }).Jump(1).Land(1).RunTo(27.5f);
  Board(r, "ShuttlePlatform", 1.5f, 2.5f);
  Ride(r, "ShuttlePlatform", [](const View& v) { return v.At("ShuttlePlatform").x > 35.7f; }).Jump(1).Land(1);
  r.RunTo(45.6f).Jump().When(Apex, "GroundPound").Until([](const View& v) { return v.skills && !v.skills->isSlamming; });
  r.RunTo(54.0f).Settle().ToExit();
});

// The spring up the wall, over the crates, the camera's glide, across on
// the sinking stones and the block.
MW_ROUTE("Level9.txt", [](Route& r) {
  r.Arrived().JumpAt(-10.6f).Land(1).RunTo(-8.0f).Until([](const View& v) { return v.vel.y > 5.0f; }).Until([](const View& v) {
    return v.vel.y < 0;
  }, 1).Land(1);
  r.JumpAt(3.6f).Land(1).JumpAt(7.4f).Land(1).RunTo(14.0f).Wait(20);
  r.Until([](const View& v) { return v.controller && !v.controller->inputLocked; }).JumpAt(15.8f).Land(1);
  r.JumpAt(20.6f).Land(1).JumpAt(27.2f).Land(1).RunTo(31.6f);
  // The block comes and goes by itself: on it as soon as it is back.
  r.Until([](const View& v) {
    const auto* block = GetComponentOf<TemporaryBehaviour>(v.Find("TemporaryBlock"));
    return block && block->Param("HasDisappear") == 0.0f && block->Param("TimeElapsedDisappear") < 0.3f;
  });
  r.JumpAt(31.9f).Land(1).JumpAt(36.1f).Land(1).RunTo(42.0f).Settle().ToExit();
});

// Under the piston while it rises, past the flame between two shots, through
// the trap it sets off, over the lava, under the turret after a volley.
MW_ROUTE("Level10.txt", [](Route& r) {
  r.Arrived().RunTo(-2.6f).Until(RisingBetween("Piston", -0.4f, 0.6f)).RunTo(4.0f).RunTo(8.5f);
  r.Until([](const View& v) { return v.Find("TrapFlame") != nullptr; }).Until([](const View& v) {
    return v.Find("TrapFlame") == nullptr;
  });
  r.RunTo(19.3f).JumpAt(19.4f).Land(1).RunTo(30.0f);
  r.Until([](const View& v) { return v.Find("AITurretProjectileHitBox") != nullptr; }).Wait(40);
  r.RunTo(48.0f).Settle().ToExit();
});

// Over the dip of the island's brute, under the caster, over the brutes' pit
// by its pillar.
MW_ROUTE("Level11.txt", [](Route& r) {
  r.Arrived().JumpAt(3.4f).Land(1).JumpAt(9.4f).Land(1).JumpAt(16.4f).Land(1);
  r.JumpAt(40.6f).Land(1).JumpAt(46.6f).Land(1).RunTo(55.0f).Settle().ToExit();
});
