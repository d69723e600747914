// The routes of the first levels: the story, the halls, the dash, the saws
// and the brittle stones.
#include "autopilot.h"
#include "core/game_object.h"
#include "gameplay/player/skill_controller_v2.h"

using playthrough::Route;
using playthrough::View;

namespace {
bool Rising(const View& v) { return v.vel.y > 0.5f; }
bool Apex(const View& v) { return v.vel.y < 1.5f; }
}  // namespace

// Onto the step, over the crates into the talking zone; C turns its four
// pages, and the story moves the game on.
MW_ROUTE("Level0.txt", [](Route& r) {
  r.Arrived().Wait(20).JumpAt(-3.4f).Land(1).RunTo(2.1f).JumpAt(2.4f).Land(1).RunTo(7.2f).Wait(30);
  for (int page = 0; page < 4; ++page) r.Press("GroundPound").Wait(40);
  r.Wait(600);
});

// Down on the lift, over the first pit, up a step, the jump in the air over
// the wide pit, up two steps, down, and a last wide pit.
MW_ROUTE("Level1v2.txt", [](Route& r) {
  r.Arrived().Until([](const View& v) { return v.Find("LiftMover") == nullptr; });
  r.JumpAt(-2.6f).Land(1).JumpAt(7.0f).Land(1).DoubleJumpAt(11.6f).Land(1);
  r.JumpAt(25.0f).Land(1).JumpAt(29.0f).Land(1).DoubleJumpAt(39.4f).Land(1).Settle().ToExit();
});

// The pickup, a jump and a dash, the jump in the air and a dash, the pillars.
MW_ROUTE("Level3v2.txt", [](Route& r) {
  r.Arrived().JumpAt(-6.4f).When(Apex, "Dash", 1).Land(1);
  r.DoubleJumpAt(11.6f).When(Apex, "Dash", 1).Land(1);
  r.JumpAt(31.6f).When(Apex, "Dash", 1).Land(1).JumpAt(41.7f).When(Apex, "Dash", 1).Land(1);
  r.JumpAt(52.1f).Land(1).Settle().ToExit();
});

// Over each blade as it comes, under the ball while it is high.
MW_ROUTE("Level5.txt", [](Route& r) {
  r.Arrived().JumpOver("SawBlade", 0, -8).Land(1).RunTo(9.0f);
  r.Until([](const View& v) { return v.At("MovingBall").y < -1.5f && v.frame % 2 == 0; }).Until([](const View& v) {
    return v.At("MovingBall").y > -1.0f;
  });
  r.JumpAt(9.6f).Land(1).JumpAt(18.6f).Land(1).JumpAt(27.0f).Land(1);
  r.JumpOver("SawBlade", 1, 34).Land(1).RunTo(50.0f).JumpOver("SawBlade", 2, 54).Land(1).RunTo(66.0f).Settle().ToExit();
});

// Stone to stone over the lake, then three slams through the brittle floor
// and along the way below.
MW_ROUTE("Level6.txt", [](Route& r) {
  r.Arrived().JumpAt(-8.6f).Land(1).JumpAt(-2.6f).Land(1).JumpAt(4.0f).Land(1).JumpAt(10.0f).Land(1);
  r.JumpAt(19.6f).Land(1).JumpAt(25.2f).Land(1).JumpAt(31.0f).Land(1).RunTo(44.0f).Wait(10);
  for (int pound = 0; pound < 3; ++pound) {
    r.Jump().When(Apex, "GroundPound").Until([](const View& v) { return v.skills && !v.skills->isSlamming && v.grounded; });
  }
  r.Until([](const View& v) { return v.grounded && v.pos.y < -7.0f; }).RunTo(45.0f).JumpAt(45.4f).Land(1).Settle().ToExit();
});
