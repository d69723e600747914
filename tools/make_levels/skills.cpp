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

MW_LEVEL("Level3v2.txt", 60, [](LevelKit& kit) {
  kit.Place("SkillPickup", -14, -2.5f).Param("SkillUnlock", "Unlock", 1);
});

MW_LEVEL("Level20.txt", 60, [](LevelKit& kit) {
  kit.Place("SkillPickup", -14, -2.5f).Param("SkillUnlock", "Unlock", 4);
});
