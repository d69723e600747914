// The title menu over the title scene's backdrop: the menu object with its
// music and sounds, the choices sheet under the title, the how-to-play and
// credits panels (hidden), and the two splash logos over everything, the
// first one on top.
#include "level_kit.h"

MW_LEVEL("Main_Menu.txt", 70, [](LevelKit& kit) {
  kit.Place("MenuController", 0, 0);
  kit.Place("Menu Button", 0, -1.2f);
  kit.Place("HowToPlayPanel", 0, 0);
  kit.Place("CreditsPanel", 0, 0);
  kit.Place("Menu KorvoLogo", 0, 0);
  kit.Place("Menu QarvelLogo", 0, 0);
});
