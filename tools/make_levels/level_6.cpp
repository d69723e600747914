// "Level6.txt", brittle stones: a lava lake crossed on stepping stones, some
// that vanish a while after a landing and some that three slams break (all
// come back); then a floor of brittle stone that three slams break, and the
// way on below it.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the stones are the danger

layout::Frame Level6Frame() {
  layout::Frame f;
  f.left = -24, f.right = 62;
  f.exitX = 60, f.exitFloor = -7.5f;
  f.backdrop = "BackdropMine.png";
  f.backdropTint = {1.0f, 0.85f, 0.75f};
  f.terrainTint = {0.85f, 0.75f, 0.65f};
  return f;
}

}  // namespace

MW_LEVEL("Level6.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level6Frame();
  layout::Base(kit, "Level6.txt", f);
  layout::Ground(kit, f, -24, -8, -3.5f);
  // The lake and its stones.
  layout::LavaPit(kit, -8, 14, -8);
  kit.Place("TimedPlatform", -4, -3);
  kit.Place("BreakablePlatform", 2.5f, -2);
  kit.Place("TimedPlatform", 8.5f, -1);
  layout::Ground(kit, f, 14, 20, -1.5f);
  layout::Checkpoint(kit, 16, -1.5f);
  layout::LavaPit(kit, 20, 34, -8);
  kit.Place("BreakablePlatform", 23.5f, -1.5f);
  kit.Place("TimedPlatform", 29.5f, -1.5f);
  layout::Ground(kit, f, 34, 42, -3.5f);
  layout::Checkpoint(kit, 37, -3.5f);
  kit.Place("ChunkBurst", 38, -1);
  // The brittle floor over the way on: slam it three times and drop.
  kit.Place("BreakablePlatform", 44, -4).Scale(4, 1);
  layout::Block(kit, 42, 46, -14, -8.5f);  // the lower way's floor under it
  layout::Block(kit, 46, 62, -3.5f, 4, f.terrainTint);  // the rock over the lower way
  layout::Ground(kit, f, 46, 62, -7.5f);
  layout::Checkpoint(kit, 50, -7.5f);
  kit.Place("Torch", 55, -6.5f);
  layout::PlaceEnemies(kit, kEnemies);
});
