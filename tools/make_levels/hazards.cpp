// Hazards and explosions placed in the shipped levels: a turning laser, a saw
// blade and a spiked ball the difficulty adjusters ease, and the chain of
// explosions of the miniboss arena.
#include "level_kit.h"

MW_LEVEL("Level5.txt", 30, [](LevelKit& kit) {
  kit.Place("SawBlade", 6, -2).Param("PlatformPathFollow", "Speed", 8);
  kit.Place("MovingBall", 12, 0).Param("PlatformPathFollow", "Speed", 6);
});

MW_LEVEL("Level7.txt", 30, [](LevelKit& kit) {
  kit.Place("LaserEmitter", 8, 2)
      .Param("ALaserDanger", "Rotating", 1)
      .Param("ALaserDanger", "RotateSpeed", 0.5f)
      .Param("ALaserDanger", "ToggleOnOffMaxTimer", 2);
});

MW_LEVEL("minibossArena.txt", 30, [](LevelKit& kit) {
  kit.Place("BossExploderController1", 0, 2);
});
