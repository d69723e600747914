// The hazards' test arena (the levels place theirs in level_*.cpp; the
// miniboss arena's explosions come with its boss's death).
#include "level_kit.h"

// One of each trap, for the tests and a look: the blade and the ball on the
// arena's path file, both flame traps, a piston, a turret, lava, a fireball
// and a turning laser with its beams.
MW_LEVEL("HazardArena.txt", 40, [](LevelKit& kit) {
  kit.Place("SawBlade", -6, -2.8f).Param("PlatformPathFollow", "NODE_ID_1", 1).Param("PlatformPathFollow", "NODE_ID_2", 2);
  kit.Place("MovingBall", 8, 3).Param("PlatformPathFollow", "NODE_ID_1", 3).Param("PlatformPathFollow", "NODE_ID_2", 4);
  kit.Place("FireTrap", 14, -3);
  kit.Place("FireTrap", 18, -3).Param("FireTrap", "Auto", 0);
  kit.Place("Piston", -16, 2);
  kit.Place("Turret", 0, 3);
  kit.Place("Lava", 22, -3.25f).Scale(3, 0.5f);
  kit.Place("Fireball", 4, 0);
  kit.Place("LaserEmitter", 26, 3);
});
