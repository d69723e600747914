// "Level8.txt", the moving works: a lava channel crossed from island to
// island on a platform that swings to and fro, one that runs its route of the
// level's path file and a shuttle between two points; then a light gate in
// the rock face, which its switch opens when a slam lands by it.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the works are the puzzle

layout::Frame Level8Frame() {
  layout::Frame f;
  f.left = -24, f.right = 64;
  f.exitX = 62;
  f.backdrop = "BackdropWorks.png";
  f.backdropTint = {0.8f, 0.9f, 1.0f};
  f.terrainTint = {0.8f, 0.85f, 0.9f};
  return f;
}

}  // namespace

MW_LEVEL("Level8.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level8Frame();
  layout::Base(kit, "Level8.txt", f);
  layout::Ground(kit, f, -24, -4, -3.5f);
  layout::LavaPit(kit, -4, 38, -8);
  // To and fro around where it starts, over to the first island.
  kit.Place("MovingPlatform", 2, -3.5f);
  layout::Ground(kit, f, 8, 12, -3.5f);
  // Along its route (nodes 1 and 2 of the path file) over to the second.
  layout::PathNode(kit, 15, -2.5f, 1, {});
  layout::PathNode(kit, 21, -2.5f, 2, {1});
  kit.Place("PathPlatform", 15, -2.5f)
      .Param("PlatformPathFollow", "NODE_ID_1", 1)
      .Param("PlatformPathFollow", "NODE_ID_2", 2);
  layout::Ground(kit, f, 24, 28, -3.5f);
  layout::Checkpoint(kit, 26, -3.5f);
  // A shuttle between two points (it starts inside its way).
  kit.Place("ShuttlePlatform", 31, -2.5f)
      .Param("MovingPlatformBehaviourV2", "Node1 X", 30)
      .Param("MovingPlatformBehaviourV2", "Node1 Y", -2.5f)
      .Param("MovingPlatformBehaviourV2", "Node2 X", 36)
      .Param("MovingPlatformBehaviourV2", "Node2 Y", -2.5f);
  layout::Ground(kit, f, 38, 64, -3.5f);
  layout::Checkpoint(kit, 40, -3.5f);
  // The gate in the rock face, and its switch by it.
  kit.Place("LightGate", 48, -0.5f).Scale(1, 6);
  layout::Block(kit, 47.5f, 48.5f, 2.5f, 14, f.terrainTint);
  kit.Place("LightSwitch", 46, -3);
  layout::Checkpoint(kit, 53, -3.5f);
  layout::PlaceEnemies(kit, kEnemies);
});

MW_LEVEL("Level8.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level8.txt"); });
