// The enemy arena and the path graphs: one room holding each enemy kind the
// game has so far, in the order a player walking right meets them, and the
// node chains of the scenes whose movers walk a path. Each scene's path file
// is written from its AStarNode objects by the game's own path writer.
#include "level_kit.h"
#include "level_layout.h"

// Floor top at y = -3.5 from x = -32 to 32, walls at both ends. From the
// left: the player and a checkpoint, two spikes that punch up out of the
// floor, a laser spawner under a ceiling block, a turret, a melee
// brute, a pillar the path nodes climb over, a ranged caster and a
// teleporting sentry. The enemies face right, so they see to their left,
// the way the player comes.
MW_LEVEL("EnemyArena.txt", 0, [](LevelKit& kit) {
  kit.Place("Backdrop", 0, 0).Scale(64, 18).Line("SpriteRenderer", "frameX: 0.5");
  kit.Place("Floor", 0, -4).Scale(64, 1);
  kit.Place("Floor", -32.5f, 4).Scale(1, 16);
  kit.Place("Floor", 32.5f, 4).Scale(1, 16);
  kit.Place("CamBound", 0, 0).Scale(64, 30);
  kit.Place("CheckPoint", -27, -2.5f);
  kit.Place("Player", -28, -3);

  layout::FloorSpike(kit, -22, 0);
  layout::FloorSpike(kit, -20, 0.75f);

  kit.Place("Floor", -14, 3).Scale(4, 1);  // the ceiling block, bottom at y = 2.5
  kit.Place("EnemyAIStaticLaserSpawner", -14, 1.9f)
      .Param("EnemyAIStaticLaserSpawner", "X_Dir", 0)
      .Param("EnemyAIStaticLaserSpawner", "Y_Dir", -1)
      .Param("EnemyAIStaticLaserSpawner", "LaserLength", 10)
      .Param("EnemyAIStaticLaserSpawner", "StartOffset", 1);

  // The turret stands on the floor: terrain under a turret on a ledge would
  // hide everyone below it from its sight.
  kit.Place("EnemyTurret", -6, -3).Param("EnemyTurret", "FrequencyDelay", 2);

  kit.Place("EnemyMeleeBasic", 2, -2.8f).Scale(1.4f, 1.4f);
  kit.Place("Floor", 7, -2.5f).Scale(1, 2);  // the pillar, top at y = -1.5: one jump clears it
  kit.Place("EnemyRanger", 14, -2.9f).Scale(1.2f, 1.2f);
  kit.Place("EnemyTeleporterHunter", 22, -3);

  // Along the floor, up and over the pillar, and on to the right wall.
  layout::PathChain(kit, {{-28, -2.5f}, {-22, -2.5f}, {-16, -2.5f}, {-10, -2.5f}, {-4, -2.5f}, {1, -2.5f},
                          {5.5f, -2.5f}, {5.5f, 0}, {7, 0.5f}, {8.5f, 0}, {8.5f, -2.5f}, {14, -2.5f},
                          {20, -2.5f}, {26, -2.5f}},
                    1);
});

MW_LEVEL("EnemyArena.txt", 900, [](LevelKit&) { layout::WriteScenePath("EnemyArena.txt"); });

