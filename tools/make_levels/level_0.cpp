// "Level0.txt", the crypt gate: the first level and the story. One screen
// (its camera never follows): a step to jump onto, crates dropped through a
// ward circle, three checkpoints and the talking zone by the exit, whose four
// pages (C turns them) end the level.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the story's room

layout::Frame Level0Frame() {
  layout::Frame f;
  f.left = -10.2f, f.right = 10.2f;
  f.entranceX = -9.2f, f.exitX = 9.2f;
  f.backdrop = "Backdrop.png";
  return f;
}

}  // namespace

MW_LEVEL("Level0.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level0Frame();
  layout::Base(kit, "Level0.txt", f);
  layout::Ground(kit, f, -10.2f, 10.2f, -3.5f);
  // The step: one unit up, a jump onto it.
  layout::Ground(kit, f, -2.0f, 2.5f, -2.5f);
  layout::Block(kit, -5.5f, -3.5f, -0.5f, 0.0f);  // a ledge over the knight's way
  layout::Checkpoint(kit, 0.0f, -2.5f);
  layout::Checkpoint(kit, 5.6f, -3.5f);
  kit.Place("Torch", -7.0f, -2.5f);
  kit.Place("Torch", 2.0f, -1.5f);
  kit.Place("Knight", -4.5f, -2.5f)
      .Line("SpriteRenderer", "animName: KnightWalk")
      .Line("SpriteRenderer", "animationNum: 1")
      .Line("SpriteRenderer", "animTime: 0.12");
  // The signpost keeps quiet here: the level's talking zone tells the story,
  // and only one dialogue runs at a time.
  kit.Place("Sign", -1.2f, -1.75f).Line("SpriteText", "m_active: 0");
  kit.Place("WardZone", 3.8f, 0);
  kit.Place("Crate", 3.4f, 5);
  kit.Place("Crate", 4.2f, 7);
  layout::PlaceEnemies(kit, kEnemies);
  // The talking zone by the exit: once its four pages are read the game goes on.
  kit.Place("TextTrigger", 7.4f, -2).Line("SpriteText", "text: dialogue/Level0.txt");
  kit.Place("SFXPlayer", 7.4f, -2);
  kit.Place("Textbox", 0, -0.43f);
  kit.Place("TextButton", 0.8f, -0.46f);
});
