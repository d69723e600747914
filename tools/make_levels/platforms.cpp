// The platforms' test arena (the levels place theirs in level_*.cpp).
#include "level_kit.h"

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
