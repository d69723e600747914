// "Level13.txt", the gatehouse: a wall with a tunnel through it, barred by
// the portcullis the lever hall's lever raises (its tag names that level:
// "Gate-Level12.txt"); with the gate shut the way is over the wall by its
// step. Beyond, a turret on the floor, jumped between its shots, and a laser sentry
// under an arch.
#include "level_layout.h"

namespace {

// The enemies of the gatehouse; a path hunter on the floor past the wall
// (nodes 1 to 4) and a juggernaut on the last stretch (nodes 5 to 8).
const layout::EnemyPlacements kEnemies = {
    {"EnemyHunter", 25, -3, {}},
    {"EnemyJuggernaut", 64, -3, {}},
    {"EnemyTurret", 36, -3, {{"FrequencyDelay", 2}}},
};

layout::Frame Level13Frame() {
  layout::Frame f;
  f.left = -24, f.right = 70;
  f.exitX = 68;
  f.backdrop = "BackdropKeep.png";
  f.backdropTint = {0.85f, 0.9f, 0.85f};
  f.terrainTint = {0.8f, 0.85f, 0.8f};
  return f;
}

}  // namespace

MW_LEVEL("Level13.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level13Frame();
  layout::Base(kit, "Level13.txt", f);
  layout::Ground(kit, f, -24, 70, -3.5f);
  // The step up, the wall over the tunnel and the portcullis in its mouth.
  layout::Block(kit, 4, 8, -3.5f, -1.5f, f.terrainTint);
  layout::Block(kit, 8, 14, -0.5f, 0.5f, f.terrainTint);
  kit.Place("Portcullis", 8.5f, -2).Tag("Gate-Level12.txt");
  layout::Checkpoint(kit, 18, -3.5f);
  layout::Checkpoint(kit, 42, -3.5f);
  // The laser sentry in the arch's keystone, firing down.
  layout::Block(kit, 48, 52, 2.5f, 14, f.terrainTint);
  kit.Place("EnemyAIStaticLaserSpawner", 50, 1.9f)
      .Param("EnemyAIStaticLaserSpawner", "X_Dir", 0)
      .Param("EnemyAIStaticLaserSpawner", "Y_Dir", -1)
      .Param("EnemyAIStaticLaserSpawner", "LaserLength", 10)
      .Param("EnemyAIStaticLaserSpawner", "StartOffset", 1);
  layout::Checkpoint(kit, 57, -3.5f);
  kit.Place("Torch", -8, -2.5f);
  kit.Place("Torch", 24, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
  layout::PathChain(kit, {{15, -2.5f}, {20, -2.5f}, {25, -2.5f}, {29, -2.5f}}, 1);
  layout::PathChain(kit, {{53, -2.5f}, {58, -2.5f}, {63, -2.5f}, {67, -2.5f}}, 5);
});

MW_LEVEL("Level13.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level13.txt"); });
