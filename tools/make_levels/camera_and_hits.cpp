// Camera regions, the announcer and its lift, added to the levels' base layouts.
#include "level_kit.h"

MW_LEVEL("Level1v2.txt", 20, [](LevelKit& kit) {
  // Two regions side by side: walking from the first into the second snaps
  // the camera once, at the border.
  kit.Place("CameraRegion", 0, 4).Scale(40, 20);
  kit.Place("CameraRegion", 40, 4).Scale(40, 20);
  kit.Place("LiftBase", 12, -2).Scale(4, 1);
  kit.Place("Announcer", 12, -0.5).Param("Announcer", "YOffset", 1.5f);
});
