// "Level7.txt", the collapsing mine: planks over lava that give way a while
// after the player stands on them (and come back), a curtain of laser light
// that goes on and off, and a brittle wall in the rock face that a slam
// beside it breaks (it mends itself after a while).
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the mine is the danger

layout::Frame Level7Frame() {
  layout::Frame f;
  f.left = -24, f.right = 56;
  f.exitX = 54;
  f.backdrop = "BackdropMine.png";
  f.backdropTint = {0.8f, 0.8f, 0.95f};
  f.terrainTint = {0.75f, 0.7f, 0.7f};
  return f;
}

}  // namespace

MW_LEVEL("Level7.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level7Frame();
  layout::Base(kit, "Level7.txt", f);
  layout::Ground(kit, f, -24, -6, -3.5f);
  // Planks over the lava, two units apart.
  layout::LavaPit(kit, -6, 22, -8);
  for (const float x : {-2.0f, 4.0f, 10.0f, 16.0f}) kit.Place("CollapsingPlatform", x, x < 0 || x > 12 ? -3.0f : -2.0f);
  layout::Ground(kit, f, 22, 56, -3.5f);
  layout::Checkpoint(kit, 24.5f, -3.5f);
  // The curtain: three rays down from the roof, two seconds on, two off.
  layout::Block(kit, 27, 33, 3.5f, 14, f.terrainTint);
  kit.Place("LaserEmitter", 30, 3)
      .Param("ALaserDanger", "Rotating", 0)
      .Param("ALaserDanger", "AngleOffset", 20)
      .Param("ALaserDanger", "ToggleOnOffMaxTimer", 2);
  // The rock face and the brittle wall in it.
  kit.Place("BreakingWall", 38, -2);
  layout::Block(kit, 37.5f, 38.5f, -0.5f, 14, f.terrainTint);
  layout::Checkpoint(kit, 42, -3.5f);
  kit.Place("DelayedSparks", 46, 1);
  kit.Place("Torch", 50, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
});
