// "Level11.txt", the guard posts: the first enemies. A brute paces a dip in
// an island between two lava pits, a caster on a ledge fires down at the way
// under it, and two brutes pace a pit the player crosses on a pillar. The
// floor's path nodes are there for the path hunters (tools/levels.md).
#include "level_layout.h"

namespace {

// The enemies of the guard posts; two path hunters walk the floor between
// the island and the pit (nodes 1 to 5, waiting by the pit's edge), a goomba
// the last stretch (nodes 6 to 9).
const layout::EnemyPlacements kEnemies = {
    {"EnemyHunter", 37, -3, {}},
    {"EnemyHunter", 39.5f, -3, {}},
    {"EnemyGoomba", 60, -3, {}},
    {"EnemyMeleeBasic", 12, -4.8f, {}, 1.4f},
    {"EnemyRanger", 31, 2.6f, {}, 1.2f},
    {"EnemyMeleeBasic", 43, -6.8f, {}, 1.4f},
    {"EnemyMeleeBasic", 49, -6.8f, {}, 1.4f},
};

layout::Frame Level11Frame() {
  layout::Frame f;
  f.left = -24, f.right = 72;
  f.exitX = 70;
  f.backdrop = "BackdropBarracks.png";
  return f;
}

}  // namespace

MW_LEVEL("Level11.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level11Frame();
  layout::Base(kit, "Level11.txt", f);
  layout::Ground(kit, f, -24, 4, -3.5f);
  layout::LavaPit(kit, 4, 7, -8);
  // The brute's island and the dip it paces.
  layout::Ground(kit, f, 7, 10, -3.5f);
  layout::Ground(kit, f, 10, 14, -5.5f);
  layout::Ground(kit, f, 14, 17, -3.5f);
  layout::LavaPit(kit, 17, 20, -8);
  layout::Ground(kit, f, 20, 41, -3.5f);
  layout::Checkpoint(kit, 22, -3.5f);
  layout::Block(kit, 29, 33, 1.5f, 2, f.terrainTint);  // the caster's ledge
  // The pit of the pacing brutes and the pillar over it.
  layout::Ground(kit, f, 41, 51, -7.5f);
  layout::Block(kit, 45, 47, -7.5f, -3.5f, f.terrainTint);
  layout::Ground(kit, f, 51, 72, -3.5f);
  layout::Checkpoint(kit, 53, -3.5f);
  kit.Place("Torch", -8, -2.5f);
  kit.Place("Torch", 36, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
  layout::PathChain(kit, {{20.5f, -2.5f}, {25, -2.5f}, {30, -2.5f}, {35, -2.5f}, {40.5f, -2.5f}}, 1);
  layout::PathChain(kit, {{51.5f, -2.5f}, {57, -2.5f}, {62, -2.5f}, {67, -2.5f}}, 6);
});

MW_LEVEL("Level11.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level11.txt"); });
