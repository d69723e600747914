// The story around the levels: the first level's talking zone with its
// dialogue, the shared text box, its button hint and the voice that reads
// the pages; and the end screen of the last level, which leads back to the
// title.
#include "level_kit.h"

// The tutorial ends on its talking zone by the exit: once its four pages are
// read (C turns them), the game goes on to the next level.
MW_LEVEL("Level0.txt", 80, [](LevelKit& kit) {
  kit.Place("TextTrigger", 5.5f, -2).Line("SpriteText", "text: dialogue/Level0.txt");
  kit.Place("SFXPlayer", 5.5f, -2);
  kit.Place("Textbox", 0, -0.43f);
  kit.Place("TextButton", 0.8f, -0.46f);
});

// The end screen: the closing words fade in, C turns to the last page, and
// space there returns to the title.
MW_LEVEL("LevelWin.txt", 80, [](LevelKit& kit) {
  kit.Place("Monologue", 0, 0);
  kit.Place("EndScreen", 0, 0);
  // Over the pages here (in the levels it stays under the fade screen).
  kit.Place("TextButton", 0.8f, -0.46f).Line("SpriteRenderer", "m_SortingLayerID: 10");
});
