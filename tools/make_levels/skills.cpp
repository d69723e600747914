// The skills in the shipped levels.
//
// The time-slow controller ("GameController") stands in every level (placed
// by the player's pieces); it stays locked until the level sequence unlocks
// it in "Level20.txt".
//
// Skill pickups stand on the way in from the entrance of the two levels
// where a skill unlocks: the dash icon in "Level3v2.txt", the rune orb of
// the time slow in "Level20.txt".
#include <string>

#include "level_kit.h"

namespace {
const bool kSkillsPlaced = [] {
  for (const std::string scene :
       {"Level0.txt", "Level1v2.txt", "Level3v2.txt", "Level5.txt", "Level6.txt", "Level7.txt", "Level19.txt",
        "Level20.txt", "Level8.txt", "Level9.txt", "Level10.txt", "Level11.txt", "Level12.txt", "Level13.txt",
        "Level14.txt", "Level15.txt", "Level16.txt", "slowmo2.txt", "Level17.txt", "miniboss1.txt",
        "minibosslaserball.txt", "minibossArena.txt", "LevelWin.txt"}) {
    RegisterLevelPiece(scene, 60, [scene](LevelKit& kit) {
      if (scene == "Level3v2.txt") kit.Place("SkillPickup", -14, -2.5f).Param("SkillUnlock", "Unlock", 1);
      if (scene == "Level20.txt") kit.Place("SkillPickup", -14, -2.5f).Param("SkillUnlock", "Unlock", 4);
    });
  }
  return true;
}();
}  // namespace
