// Breaking, moving, sinking and springing platforms, blocks, a light gate
// and the drone course, added over the base layouts; and the platforms' test
// arena.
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

// Moving platforms, a light gate and its switch: the platform in the middle
// rides to and fro over the floor, the switch by the gate opens it when a
// slam strikes it, and a platform beyond circles on the level's path.
MW_LEVEL("Level8.txt", 45, [](LevelKit& kit) {
  kit.Place("LightGate", 9, -0.5f).Scale(1, 6);
  kit.Place("MovingPlatform", -2, -1.5f);  // high enough to walk under, low enough to jump on
  kit.Place("LightSwitch", 7.8f, -3);  // right by the gate: a slam against it strikes the switch
  kit.Place("PathPlatform", 12, -1)
      .Param("PlatformPathFollow", "NODE_ID_1", 1)
      .Param("PlatformPathFollow", "NODE_ID_2", 2)
      .Param("PlatformPathFollow", "NODE_ID_3", 3);
});

// Springs, planks and blocks: a spring to a one-way plank, a crate a slam
// breaks and a box one removes, two platforms that sink under the player and
// a crystal block that comes and goes.
MW_LEVEL("Level9.txt", 45, [](LevelKit& kit) {
  kit.Place("SpringPlatform", -4, -3);
  kit.Place("OneWayPlatform", 1, 0);
  kit.Place("BreakableBox", 5, -3);
  kit.Place("Destructable", 7, -3);
  kit.Place("WeightedPlatform", 11, -1);
  kit.Place("SinkingPlatform", 16, 0);
  kit.Place("TemporaryBlock", -1, 3);
});

// One of each platform, block and tile, for the tests and a look: the
// numbered route of the arena's path file (NODE_ID_1 5, NODE_ID_2 7,
// NODE_ID_10 9: it runs 5, 9, 7), a platform along x and one along y, a
// shuttle between two points (it starts inside its way: on an end it would
// turn there for ever), a one-way plank, a spring, the sinking
// platforms, blocks and a row of ground tiles.
MW_LEVEL("PlatformArena.txt", 40, [](LevelKit& kit) {
  kit.Place("PathPlatform", 0, 0)
      .Param("PlatformPathFollow", "NODE_ID_1", 5)
      .Param("PlatformPathFollow", "NODE_ID_2", 7)
      .Param("PlatformPathFollow", "NODE_ID_10", 9);
  kit.Place("MovingPlatform", -16, -2.5f);
  kit.Place("MovingPlatform", -21, 0).Param("MovingPlatforms", "horizontal", 0).Param("MovingPlatforms", "vertical", 1);
  kit.Place("ShuttlePlatform", 9, -2)
      .Param("MovingPlatformBehaviourV2", "Node1 X", 8)
      .Param("MovingPlatformBehaviourV2", "Node1 Y", -2)
      .Param("MovingPlatformBehaviourV2", "Node2 X", 14)
      .Param("MovingPlatformBehaviourV2", "Node2 Y", -2);
  kit.Place("OneWayPlatform", 18, -1);
  kit.Place("SpringPlatform", 22, -3);
  kit.Place("WeightedPlatform", 26, -1);
  kit.Place("SinkingPlatform", -10, 1);
  kit.Place("TemporaryBlock", -6, 4);
  kit.Place("BreakableBox", -3, -3);
  kit.Place("Destructable", 3, -3);
  for (int column = 0; column < 4; ++column) {
    kit.Place("GroundTile", 10.0f + column, 5).Param("GroundTile", "x", static_cast<float>(column)).Param("GroundTile", "y", 0);
  }
});
