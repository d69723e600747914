// The scenery and props of the title (the first level's are in level_0.cpp): the cavern backdrop, ember
// braziers, the knight, the signpost whose dialogue runs under the floor,
// crates dropped through a ward circle onto the floor, the scene's music and
// the menu's chimes.
#include "core/factory.h"
#include "core/transform.h"
#include "level_kit.h"
#include "render/sprite_renderer.h"

namespace {

// The floor texture repeats once per world unit, whatever the floor's length.
void TileFloors() {
  for (GameObject* object : FactoryInstance->liveObjects) {
    if (object->m_Name != "Floor" || !object->spriteRenderer || !object->transform) continue;
    const Vec2 scale = object->transform->scale;
    if (scale.x != 0.0f) object->spriteRenderer->columns = 1.0f / scale.x;
    if (scale.y != 0.0f) object->spriteRenderer->rows = 1.0f / scale.y;
  }
}

}  // namespace

MW_LEVEL("Main_Menu.txt", 10, [](LevelKit& kit) {
  TileFloors();
  kit.Place("Backdrop", 0, 0);
  kit.Place("Torch", -13, -2.5f);
  kit.Place("Torch", 13, -2.5f);
  kit.Place("Knight", -8, -2.5f);
  kit.Place("Sign", -4.5f, -2.75f);
  kit.Place("WardZone", 7, 0);
  kit.Place("Crate", 6.4f, 6);
  kit.Place("Crate", 7.6f, 8);
  kit.Place("Crate", 7, 11);
  kit.Place("Music", 0, 0);
  kit.Place("Chimes", 0, 0);
});

