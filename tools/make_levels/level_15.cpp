// "Level15.txt", the barracks yard: every enemy kind on one way. Spikes
// punching out of the floor, a brute in a dip, a turret on the floor, a
// laser sentry in an arch, a teleporting sentry and a caster on a ledge over
// the last stretch.
#include "level_layout.h"

namespace {

// The enemies of the yard; a goomba on the stretch after the turret (nodes 1
// to 4), a juggernaut before the exit (nodes 5 to 8) and a path hunter on
// the whole floor's nodes.
const layout::EnemyPlacements kEnemies = {
    {"EnemyGoomba", 36, -3, {}},
    {"EnemyJuggernaut", 66, -3, {}},
    {"EnemyHunter", 56, -3, {}},
    {"EnemyMeleeBasic", 14, -4.8f, {}, 1.4f},
    {"EnemyTurret", 28, -3, {{"FrequencyDelay", 2}}},
    {"EnemyTeleporterHunter", 52, -3, {}},
    {"EnemyRanger", 60, 2.6f, {}, 1.2f},
};

layout::Frame Level15Frame() {
  layout::Frame f;
  f.left = -24, f.right = 72;
  f.exitX = 70;
  f.backdrop = "BackdropBarracks.png";
  f.backdropTint = {0.85f, 0.8f, 0.8f};
  f.terrainTint = {0.85f, 0.8f, 0.75f};
  return f;
}

}  // namespace

MW_LEVEL("Level15.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level15Frame();
  layout::Base(kit, "Level15.txt", f);
  layout::Ground(kit, f, -24, 12, -3.5f);
  layout::FloorSpike(kit, 2, 0);
  layout::FloorSpike(kit, 3, 0.75f);
  layout::Checkpoint(kit, 8, -3.5f);
  layout::Ground(kit, f, 12, 16, -5.5f);  // the brute's dip
  layout::Ground(kit, f, 16, 72, -3.5f);
  layout::Checkpoint(kit, 20, -3.5f);
  layout::Checkpoint(kit, 34, -3.5f);
  // The laser sentry in the arch's keystone, firing down.
  layout::Block(kit, 40, 44, 2.5f, 14, f.terrainTint);
  kit.Place("EnemyAIStaticLaserSpawner", 42, 1.9f)
      .Param("EnemyAIStaticLaserSpawner", "X_Dir", 0)
      .Param("EnemyAIStaticLaserSpawner", "Y_Dir", -1)
      .Param("EnemyAIStaticLaserSpawner", "LaserLength", 10)
      .Param("EnemyAIStaticLaserSpawner", "StartOffset", 1);
  layout::Block(kit, 58, 62, 1.5f, 2, f.terrainTint);  // the caster's ledge
  layout::Checkpoint(kit, 65, -3.5f);
  kit.Place("Torch", -10, -2.5f);
  kit.Place("Torch", 46, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
  layout::PathChain(kit, {{30, -2.5f}, {34, -2.5f}, {38, -2.5f}, {39.5f, -2.5f}}, 1);
  layout::PathChain(kit, {{54, -2.5f}, {58, -2.5f}, {63, -2.5f}, {68, -2.5f}}, 5);
});

MW_LEVEL("Level15.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level15.txt"); });
