// "Level3v2.txt", the dash gallery: arriving here unlocks the dash (the level
// manager does it; the icon by the entrance is its pickup). A signpost says
// how; then pits over lava that a jump and a dash clear, the widest only with
// the jump in the air and a dash.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the gallery teaches the dash

layout::Frame Level3Frame() {
  layout::Frame f;
  f.left = -24, f.right = 62;
  f.exitX = 60;
  f.backdrop = "BackdropGallery.png";
  return f;
}

}  // namespace

MW_LEVEL("Level3v2.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level3Frame();
  layout::Base(kit, "Level3v2.txt", f);
  kit.Place("SkillPickup", -15, -2.5f).Param("SkillUnlock", "Unlock", 1);
  layout::Ground(kit, f, -24, -6, -3.5f);
  layout::Hint(kit, -11, -3.5f, "dialogue/Level3v2.txt", "dialogue/tLevel3v2.txt");
  // A jump and a dash.
  layout::LavaPit(kit, -6, 1.5f, -7);
  layout::Ground(kit, f, 1.5f, 12, -3.5f);
  layout::Checkpoint(kit, 4, -3.5f);
  // The jump in the air and a dash.
  layout::LavaPit(kit, 12, 22, -7);
  layout::Ground(kit, f, 22, 32, -3.5f);
  layout::Checkpoint(kit, 25, -3.5f);
  // Pillars a dash apart, then the last stretch.
  layout::LavaPit(kit, 32, 56, -7);
  layout::Ground(kit, f, 38, 42, -2.5f);
  layout::Ground(kit, f, 46.5f, 52.5f, -2.5f);
  layout::Ground(kit, f, 56, 62, -3.5f);
  layout::Checkpoint(kit, 57.5f, -3.5f);
  kit.Place("Torch", 30, -2.5f);
  kit.Place("Torch", 57, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
});
