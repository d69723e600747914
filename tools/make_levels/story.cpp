// The end screen of the last level, which leads back to the title (the first
// level's story is in level_0.cpp).
#include "level_kit.h"

// The end screen: the closing words fade in, C turns to the last page, and
// space there returns to the title.
MW_LEVEL("LevelWin.txt", 80, [](LevelKit& kit) {
  kit.Place("Monologue", 0, 0);
  kit.Place("EndScreen", 0, 0);
  // Over the pages here (in the levels it stays under the fade screen).
  kit.Place("TextButton", 0.8f, -0.46f).Line("SpriteRenderer", "m_SortingLayerID: 10");
});
