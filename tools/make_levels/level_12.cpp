// "Level12.txt", the lever hall: spikes that punch up out of the floor, a
// teleporting sentry, and the lever of the first side trip. Touching the
// lever sends the camera into the next level (the gatehouse) to show its
// portcullis rising; back here the lever stays thrown. A powerup past the
// lava at the end raises the player's health.
#include "level_layout.h"

namespace {

// The enemies of the lever hall; a boo drifts over the lava at the end
// (between nodes 4 and 6).
const layout::EnemyPlacements kEnemies = {
    {"EnemyBoo", 42, 1, {}},
    {"EnemyTeleporterHunter", 24, -3, {}},
};

layout::Frame Level12Frame() {
  layout::Frame f;
  f.left = -24, f.right = 66;
  f.exitX = 64;
  f.backdrop = "BackdropHalls.png";
  f.backdropTint = {0.9f, 0.85f, 1.0f};
  f.terrainTint = {0.85f, 0.8f, 0.9f};
  return f;
}

}  // namespace

MW_LEVEL("Level12.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level12Frame();
  layout::Base(kit, "Level12.txt", f);
  layout::Ground(kit, f, -24, 40, -3.5f);
  // The spike row, in a shallow trough.
  layout::FloorSpike(kit, 2, 0);
  layout::FloorSpike(kit, 3, 0.75f);
  layout::Checkpoint(kit, 10, -3.5f);
  // The sentry's hall under a low vault.
  layout::Block(kit, 16, 30, 3, 14, f.terrainTint);
  layout::Checkpoint(kit, 33, -3.5f);
  // The lever: its tag is the scene whose gate it opens.
  kit.Place("Lever", 37, -3).Tag("Level13.txt");
  layout::LavaPit(kit, 40, 43, -8);
  layout::Ground(kit, f, 43, 66, -3.5f);
  kit.Place("MaxHealthPowerup", 48, -2.5f);
  layout::Checkpoint(kit, 52, -3.5f);
  kit.Place("Torch", -10, -2.5f);
  kit.Place("Torch", 58, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
  layout::PathChain(kit, {{12, -2.5f}, {18, -2.5f}, {24, -2.5f}, {30, -2.5f}, {36, -2.5f}, {44, -2.5f}}, 1);
});

MW_LEVEL("Level12.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level12.txt"); });
