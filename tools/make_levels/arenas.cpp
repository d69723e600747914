// The level objects' test arenas, one per group ("PlatformArena.txt",
// "HazardArena.txt", "SwitchArena.txt", "EffectArena.txt"): a long floor
// (top at y = -3.5, from x = -30 to 30), the camera region and the player by
// a checkpoint at the left end. There is no time-slow controller (the
// "GameController"), so a test sets the time scale itself. Each group's file
// adds its objects over this base.
#include "level_kit.h"

namespace {

void ArenaBase(LevelKit& kit) {
  kit.Place("Floor", 0, -4).Scale(60, 1);
  kit.Place("CamBound", 0, 0).Scale(60, 30);
  kit.Place("CheckPoint", -26, -2.5f);
  kit.Place("Player", -26, -3);
}

}  // namespace

MW_LEVEL("PlatformArena.txt", 0, ArenaBase);
MW_LEVEL("HazardArena.txt", 0, ArenaBase);
MW_LEVEL("SwitchArena.txt", 0, ArenaBase);
MW_LEVEL("EffectArena.txt", 0, ArenaBase);
