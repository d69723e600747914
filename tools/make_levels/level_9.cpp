// "Level9.txt", springs and crates: a spring up a wall too high to jump, a
// one-way plank on the way down, crates that a slam breaks or that give way,
// and the camera gliding ahead to show the exit while the player waits; then
// a lava channel crossed on a platform that sinks a little, one that sinks
// away and a crystal block that comes and goes.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the contraptions are the puzzle

layout::Frame Level9Frame() {
  layout::Frame f;
  f.left = -24, f.right = 58;
  f.exitX = 56;
  f.backdrop = "BackdropShaft.png";
  f.backdropTint = {0.8f, 1.0f, 0.85f};
  return f;
}

}  // namespace

MW_LEVEL("Level9.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level9Frame();
  layout::Base(kit, "Level9.txt", f);
  layout::Ground(kit, f, -24, -6, -3.5f);
  // The wall and the spring by it.
  kit.Place("SpringPlatform", -8, -3);
  layout::Ground(kit, f, -6, -1, 3);
  kit.Place("OneWayPlatform", 1, 0.5f);
  layout::Ground(kit, f, -1, 16, -3.5f);
  kit.Place("BreakableBox", 5, -3);
  kit.Place("Destructable", 9, -3);
  kit.Place("Destructable", 9, -2);
  layout::Checkpoint(kit, 12, -3.5f);
  // Halfway: the camera glides over to the exit, holds, and comes back.
  kit.Place("CamTrigger", 14, -2)
      .Param("CamActionTrigger", "Target PosX", 54)
      .Param("CamActionTrigger", "Target PosY", 0)
      .Param("CamActionTrigger", "Stay Delay", 2)
      .Param("CamActionTrigger", "Lerp SpeedChange Bool", 1)
      .Param("CamActionTrigger", "New LerpSpeed", 20);
  layout::LavaPit(kit, 16, 39.5f, -8);
  kit.Place("WeightedPlatform", 19, -2.5f);
  kit.Place("SinkingPlatform", 25.5f, -2);
  layout::Ground(kit, f, 28.5f, 32.5f, -3.5f);  // an island to wait on for the block
  kit.Place("TemporaryBlock", 35.5f, -2.5f);
  layout::Ground(kit, f, 39.5f, 58, -3.5f);
  layout::Checkpoint(kit, 41, -3.5f);
  layout::PlaceEnemies(kit, kEnemies);
});
