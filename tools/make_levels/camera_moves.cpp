// A scripted camera move: halfway through "Level9.txt" the camera glides
// over to the exit door, holds on it for three seconds and comes back to the
// player, who waits meanwhile.
#include "level_kit.h"

MW_LEVEL("Level9.txt", 80, [](LevelKit& kit) {
  kit.Place("CamTrigger", 0, -2)
      .Param("CamActionTrigger", "Target PosX", 18)
      .Param("CamActionTrigger", "Target PosY", 0)
      .Param("CamActionTrigger", "Stay Delay", 3)
      .Param("CamActionTrigger", "Lerp SpeedChange Bool", 1)
      .Param("CamActionTrigger", "New LerpSpeed", 14);
});
