// "slowmo2.txt", the clock hall: the time slow's second proving ground. Two
// blades under a low roof, a lava pit,
// a laser curtain that flickers too fast to pass, and a second pair of
// blades: each passed in slowed time. Every gap here is a plain jump: the
// time slow refuses the dash and the slam.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the clockwork is the danger

layout::Frame Slowmo2Frame() {
  layout::Frame f;
  f.left = -24, f.right = 70;
  f.exitX = 68;
  f.backdrop = "BackdropClock.png";
  f.backdropTint = {0.75f, 0.85f, 1.0f};
  f.terrainTint = {0.75f, 0.8f, 0.95f};
  return f;
}

// Blades at `xs` rising and falling together under a roof from x0 to x1,
// on path nodes numbered from `firstId`.
void Blades(LevelKit& kit, const layout::Frame& f, float x0, float x1, const std::vector<float>& xs, int firstId) {
  layout::Block(kit, x0, x1, 4, 14, f.terrainTint);
  int id = firstId;
  for (const float x : xs) {
    layout::PathNode(kit, x, -2.8f, id, {});
    layout::PathNode(kit, x, 3.2f, id + 1, {id});
    kit.Place("SawBlade", x, -2.8f)
        .Param("PlatformPathFollow", "Speed", 20)
        .Param("PlatformPathFollow", "NODE_ID_1", static_cast<float>(id))
        .Param("PlatformPathFollow", "NODE_ID_2", static_cast<float>(id + 1));
    id += 2;
  }
}

}  // namespace

MW_LEVEL("slowmo2.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Slowmo2Frame();
  layout::Base(kit, "slowmo2.txt", f);
  layout::Ground(kit, f, -24, 24, -3.5f);
  layout::Checkpoint(kit, 0, -3.5f);
  Blades(kit, f, 5, 15, {8, 12}, 1);
  layout::LavaPit(kit, 24, 27, -8);
  layout::Ground(kit, f, 27, 70, -3.5f);
  layout::Checkpoint(kit, 30, -3.5f);
  layout::Block(kit, 35, 41, 3.5f, 14, f.terrainTint);
  kit.Place("LaserEmitter", 38, 3)
      .Param("ALaserDanger", "Rotating", 0)
      .Param("ALaserDanger", "AngleOffset", 20)
      .Param("ALaserDanger", "ToggleOnOffMaxTimer", 0.25f);
  layout::Checkpoint(kit, 46, -3.5f);
  Blades(kit, f, 50, 60, {53, 57}, 5);
  layout::Checkpoint(kit, 63, -3.5f);
  kit.Place("Torch", -12, -2.5f);
  kit.Place("Torch", 20, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
});

MW_LEVEL("slowmo2.txt", 900, [](LevelKit&) { layout::WriteScenePath("slowmo2.txt"); });
