// Hazards placed in the shipped levels: a turning laser, a saw blade and a
// spiked ball the difficulty adjusters ease, the traps of "Level10.txt", and
// the hazards' test arena. (The miniboss arena's explosions come with its
// boss's death.)
#include "level_kit.h"

// The saw blade runs along the floor and the ball drops onto it and rises,
// each on its route of the level's path file; both hurt the player.
MW_LEVEL("Level5.txt", 30, [](LevelKit& kit) {
  kit.Place("SawBlade", -4, -2.8f)
      .Param("PlatformPathFollow", "Speed", 8)
      .Param("PlatformPathFollow", "NODE_ID_1", 1)
      .Param("PlatformPathFollow", "NODE_ID_2", 2);
  kit.Place("MovingBall", 12, 3)
      .Param("PlatformPathFollow", "Speed", 6)
      .Param("PlatformPathFollow", "NODE_ID_1", 3)
      .Param("PlatformPathFollow", "NODE_ID_2", 4);
});

MW_LEVEL("Level7.txt", 30, [](LevelKit& kit) {
  kit.Place("LaserEmitter", 8, 2)
      .Param("ALaserDanger", "Rotating", 1)
      .Param("ALaserDanger", "RotateSpeed", 0.5f)
      .Param("ALaserDanger", "ToggleOnOffMaxTimer", 2);
});

// Traps: a piston over the way, a flame trap that fires on its own and one
// the player sets off, a turret firing four ways and a strip of lava.
MW_LEVEL("Level10.txt", 45, [](LevelKit& kit) {
  kit.Place("Piston", -2, 2);
  kit.Place("FireTrap", 4, -3);
  kit.Place("FireTrap", 8, -3).Param("FireTrap", "Auto", 0);
  kit.Place("Turret", 12, 3);
  kit.Place("Lava", 16, -3.25f).Scale(2, 0.5f);
});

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
