// "Level14.txt", the shaft: a climb. Past a caster on the floor, one-way
// planks stacked up a shaft lead to the upper hall, whose floor is edged
// with tiles of the terrain sheet; a brute paces a dip in it before the exit.
#include "level_layout.h"

namespace {

// The enemies of the shaft; a boo drifts in the shaft (nodes 1 to 4) and a
// hunter walks the upper hall (nodes 5 to 8).
const layout::EnemyPlacements kEnemies = {
    {"EnemyBoo", 19, 10, {}},
    {"EnemyHunterV2", 39, 16.5f, {}},
    {"EnemyRanger", 2, -2.9f, {}, 1.2f},
    {"EnemyMeleeBasic", 33, 13.7f, {}, 1.4f},
};

constexpr float kUpperFloor = 16;

layout::Frame Level14Frame() {
  layout::Frame f;
  f.left = -24, f.right = 44;
  f.top = 30;
  f.exitX = 42, f.exitFloor = kUpperFloor;
  f.backdrop = "BackdropShaft.png";
  f.backdropTint = {0.9f, 0.85f, 0.75f};
  f.terrainTint = {0.9f, 0.85f, 0.8f};
  f.backdropRepeatY = 3;
  return f;
}

}  // namespace

MW_LEVEL("Level14.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level14Frame();
  layout::Base(kit, "Level14.txt", f);
  layout::Ground(kit, f, -24, 20, -3.5f);
  layout::Checkpoint(kit, 8, -3.5f);
  // The planks up the shaft, 3.5 apart: each a double jump straight up.
  for (int i = 0; i < 5; ++i) kit.Place("OneWayPlatform", 16, -0.25f + 3.5f * i);
  // The upper hall: its floor, edged with tiles, and the brute's dip.
  layout::Ground(kit, f, 20, 31, kUpperFloor - 1);
  layout::Ground(kit, f, 31, 35, kUpperFloor - 3);
  layout::Ground(kit, f, 35, 44, kUpperFloor - 1);
  for (int column = 0; column < 24; ++column) {
    if (column >= 11 && column < 15) continue;  // over the dip
    kit.Place("GroundTile", 20.5f + column, kUpperFloor - 0.5f)
        .Param("GroundTile", "x", static_cast<float>(column % 4))
        .Param("GroundTile", "y", 0);
  }
  layout::Checkpoint(kit, 24, kUpperFloor);
  layout::Checkpoint(kit, 38, kUpperFloor);
  kit.Place("Torch", -10, -2.5f);
  kit.Place("Torch", 28, kUpperFloor + 1);
  layout::PlaceEnemies(kit, kEnemies);
  layout::PathChain(kit, {{16, 1}, {16, 4.5f}, {16, 8}, {16, 11.5f}}, 1);
  layout::PathChain(kit, {{21, kUpperFloor + 1}, {27, kUpperFloor + 1}, {33, kUpperFloor + 1}, {39, kUpperFloor + 1}}, 5);
});

MW_LEVEL("Level14.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level14.txt"); });
