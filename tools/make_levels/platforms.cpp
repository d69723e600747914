// Breaking platforms and the drone course, added over the base layouts.
#include "level_kit.h"

// Stepping stones: two that three pounds break, one that goes 2.5 s after a
// landing; all come back 3 s after they go.
MW_LEVEL("Level6.txt", 40, [](LevelKit& kit) {
  kit.Place("BreakablePlatform", 6, -1);
  kit.Place("TimedPlatform", 11, 0);
  kit.Place("BreakablePlatform", 16, 1);
});

// Planks that give way under a standing player, and a brittle wall a pound breaks.
MW_LEVEL("Level7.txt", 40, [](LevelKit& kit) {
  kit.Place("CollapsingPlatform", 6, -1);
  kit.Place("CollapsingPlatform", 12, 0);
  kit.Place("BreakingWall", 17, -2.5f);
});

// The drone course: the start pad releases the ball, the end pad pays out
// one power-up when the ball's run stayed under 40 s. The display drones
// start over the start pad and stop at the end pad.
MW_LEVEL("Level16.txt", 40, [](LevelKit& kit) {
  kit.Place("DroneStart", -6, -2.5f);
  kit.Place("DroneBall", -9, -1.5f);
  kit.Place("DroneEnd", 14, -2.5f);
  kit.Place("MainDrone", -5, 3);
  kit.Place("LeftDrone", -6, 3);
});
