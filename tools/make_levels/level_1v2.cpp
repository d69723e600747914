// "Level1v2.txt", the upper halls: the lift lowers the player and the
// announcer into the halls; two camera regions side by side (the camera snaps
// once at their border); the first pits over lava, one a jump wide and two
// that need the jump in the air.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the halls teach the jumps

layout::Frame Level1Frame() {
  layout::Frame f;
  f.left = -24, f.right = 56;
  f.entranceX = -22, f.entranceFloor = 0;
  f.exitX = 54, f.exitFloor = -3.5f;
  f.backdrop = "BackdropHalls.png";
  return f;
}

}  // namespace

MW_LEVEL("Level1v2.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level1Frame();
  layout::Base(kit, "Level1v2.txt", f);
  // Two regions: walking from the first into the second snaps the camera.
  kit.Place("CameraRegion", -4, 0).Scale(40, 28);
  kit.Place("CameraRegion", 36, 0).Scale(40, 28);
  // The entrance ledge and the lift shaft beside it: the lift takes the
  // player (and the announcer) down to the halls' floor.
  layout::Ground(kit, f, -24, -18.5f, 0);
  layout::Ground(kit, f, -18.5f, -14, -6);
  kit.Place("LiftBack", -16.25f, 1.5f);
  kit.Place("LiftBase", -16.25f, -0.5f);
  kit.Place("LiftMover", -16.25f, 0);
  // Behind the player, who rides the lift beside it.
  kit.Place("Announcer", -16.25f, 1).Param("Announcer", "YOffset", 1.5f).Line("SpriteRenderer", "m_SortingLayerID: 1");
  layout::Ground(kit, f, -14, -2, -4.5f);
  layout::Checkpoint(kit, -11, -4.5f);
  kit.Place("Torch", -7, -3.5f);
  // A pit a jump wide.
  layout::LavaPit(kit, -2, 1, -7);
  layout::Ground(kit, f, 1, 8, -4.5f);
  layout::Ground(kit, f, 8, 12, -2.5f);
  // A pit that needs the jump in the air.
  layout::LavaPit(kit, 12, 18, -7);
  layout::Ground(kit, f, 18, 26, -2.5f);
  layout::Checkpoint(kit, 20, -2.5f);
  kit.Place("Torch", 24, -1.5f);
  layout::Ground(kit, f, 26, 30, -0.5f);
  layout::Ground(kit, f, 30, 34, 1.5f);
  layout::Ground(kit, f, 34, 40, -3.5f);
  layout::LavaPit(kit, 40, 45.5f, -7);
  layout::Ground(kit, f, 45.5f, 56, -3.5f);
  layout::Checkpoint(kit, 48, -3.5f);
  layout::PlaceEnemies(kit, kEnemies);
});
