// "Level20.txt", the clock tower: arriving here unlocks the time slow (the
// level manager does it; the rune orb by the entrance is its pickup) and shows
// its meter. A signpost says how; then blades that rise and fall too fast to
// pass, and a laser curtain that flickers: a slowed world lets the player
// through each. No gap here needs the dash or the slam, which the time slow
// refuses.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the clockwork is the danger

layout::Frame Level20Frame() {
  layout::Frame f;
  f.left = -24, f.right = 62;
  f.exitX = 60;
  f.backdrop = "BackdropClock.png";
  f.terrainTint = {0.8f, 0.9f, 0.9f};
  return f;
}

}  // namespace

MW_LEVEL("Level20.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level20Frame();
  layout::Base(kit, "Level20.txt", f);
  kit.Place("SkillPickup", -15, -2.5f).Param("SkillUnlock", "Unlock", 4);
  layout::Ground(kit, f, -24, 62, -3.5f);
  layout::Hint(kit, -11, -3.5f, "dialogue/Level20.txt", "dialogue/tLevel20.txt");
  layout::Checkpoint(kit, 2, -3.5f);
  // The clockwork: three blades rising and falling together, too fast to run
  // under, under a low roof.
  layout::Block(kit, 6, 20, 4, 14, f.terrainTint);
  const float blades[] = {9, 13, 17};
  for (int i = 0; i < 3; ++i) {
    const int id = 1 + 2 * i;
    layout::PathNode(kit, blades[i], -2.8f, id, {});
    layout::PathNode(kit, blades[i], 3.2f, id + 1, {id});
    kit.Place("SawBlade", blades[i], -2.8f)
        .Param("PlatformPathFollow", "Speed", 20)
        .Param("PlatformPathFollow", "NODE_ID_1", static_cast<float>(id))
        .Param("PlatformPathFollow", "NODE_ID_2", static_cast<float>(id + 1));
  }
  layout::Checkpoint(kit, 26, -3.5f);
  // The flickering curtain: on and off every third of a second.
  layout::Block(kit, 33, 39, 3.5f, 14, f.terrainTint);
  kit.Place("LaserEmitter", 36, 3)
      .Param("ALaserDanger", "Rotating", 0)
      .Param("ALaserDanger", "AngleOffset", 20)
      .Param("ALaserDanger", "ToggleOnOffMaxTimer", 0.3f);
  layout::Checkpoint(kit, 46, -3.5f);
  kit.Place("Torch", 52, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
});

MW_LEVEL("Level20.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level20.txt"); });
