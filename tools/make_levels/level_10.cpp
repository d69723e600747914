// "Level10.txt", the forge: a piston over the way, a flame trap that fires on
// its own and one the player sets off, a strip of lava, a turret firing four
// ways, fireballs in the braziers and an ember that drifts after the player.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the traps are the danger

layout::Frame Level10Frame() {
  layout::Frame f;
  f.left = -24, f.right = 62;
  f.exitX = 60;
  f.backdrop = "BackdropForge.png";
  f.terrainTint = {0.85f, 0.7f, 0.65f};
  return f;
}

}  // namespace

MW_LEVEL("Level10.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level10Frame();
  layout::Base(kit, "Level10.txt", f);
  layout::Ground(kit, f, -24, 20, -3.5f);
  // The piston under the roof, smashing down to the floor.
  layout::Block(kit, -3, 3, 4, 14, f.terrainTint);
  kit.Place("Piston", 0, 2);
  layout::Checkpoint(kit, 6, -3.5f);
  kit.Place("FireTrap", 10, -3);
  kit.Place("FireTrap", 15, -3).Param("FireTrap", "Auto", 0);
  layout::LavaPit(kit, 20, 23, -5);
  layout::Block(kit, 20, 23, -16, -5);
  layout::Ground(kit, f, 23, 62, -3.5f);
  layout::Checkpoint(kit, 26, -3.5f);
  kit.Place("Turret", 34, 3);
  layout::Block(kit, 33, 35, 3.5f, 14, f.terrainTint);
  kit.Place("Fireball", 40, 1.5f);
  kit.Place("Fireball", 44, 1.5f);
  layout::Checkpoint(kit, 46, -3.5f);
  kit.Place("Ember", 42, 6);
  layout::PlaceEnemies(kit, kEnemies);
});
