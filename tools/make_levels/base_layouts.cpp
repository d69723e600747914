// The base layout of each shipped scene.
#include "level_kit.h"

MW_LEVEL("Main_Menu.txt", 0, [](LevelKit& kit) {
  kit.Place("Floor", 0, -4).Scale(30, 1);
  kit.Place("Title", 0, 2);
});

MW_LEVEL("Level0.txt", 0, [](LevelKit& kit) {
  kit.Place("Floor", 0, -4).Scale(40, 1);
  kit.Place("Crate", 4, -3);
});
