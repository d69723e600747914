// "Level17.txt", the causeway to the keep's heart, the last level before the
// guardian: planks over lava that give way under a standing player, a piston
// under a low roof, a brute in a dip, and a signpost's warning before the
// door to the first boss arena.
#include "level_layout.h"

namespace {

// The enemies of the causeway; a juggernaut on the stretch after the piston
// (nodes 1 to 4) and a hunter on the last stretch (nodes 5 to 8).
const layout::EnemyPlacements kEnemies = {
    {"EnemyJuggernaut", 44, -3, {}},
    {"EnemyHunterV2", 68, -3, {}},
    {"EnemyMeleeBasic", 48, -4.8f, {}, 1.4f},
};

layout::Frame Level17Frame() {
  layout::Frame f;
  f.left = -24, f.right = 74;
  f.exitX = 72;
  f.backdrop = "BackdropForge.png";
  f.backdropTint = {0.9f, 0.75f, 0.75f};
  f.terrainTint = {0.8f, 0.7f, 0.7f};
  return f;
}

}  // namespace

MW_LEVEL("Level17.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level17Frame();
  layout::Base(kit, "Level17.txt", f);
  layout::Ground(kit, f, -24, -6, -3.5f);
  layout::LavaPit(kit, -6, 22, -8);
  for (const float x : {-2.0f, 4.0f, 10.0f, 16.0f}) kit.Place("CollapsingPlatform", x, x < 0 || x > 12 ? -3.0f : -2.0f);
  layout::Ground(kit, f, 22, 46, -3.5f);
  layout::Checkpoint(kit, 24.5f, -3.5f);
  // The piston under the roof, smashing down to the floor.
  layout::Block(kit, 29, 35, 4, 14, f.terrainTint);
  kit.Place("Piston", 32, 2);
  layout::Checkpoint(kit, 40, -3.5f);
  layout::Ground(kit, f, 46, 50, -5.5f);  // the brute's dip
  layout::Ground(kit, f, 50, 74, -3.5f);
  layout::Hint(kit, 56, -3.5f, "dialogue/Level17.txt", "dialogue/tLevel17.txt");
  layout::Checkpoint(kit, 62, -3.5f);
  kit.Place("Torch", -14, -2.5f);
  kit.Place("Torch", 66, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
  layout::PathChain(kit, {{36, -2.5f}, {39, -2.5f}, {42, -2.5f}, {45, -2.5f}}, 1);
  layout::PathChain(kit, {{51, -2.5f}, {57, -2.5f}, {63, -2.5f}, {69, -2.5f}}, 5);
});

MW_LEVEL("Level17.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level17.txt"); });
