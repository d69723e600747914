#include "gameplay/level/platforms/ground_tile.h"

#include "core/timer.h"
#include "gameplay/level/level_object_support.h"
#include "render/sprite_renderer.h"

namespace {
// A tile index within the sheet: truncated toward zero, then kept in 0..3 (a
// negative column would wrap the renderer's unsigned frame; NaN reads 0).
int TileIndex(float value) {
  if (!(value > 0.0f)) return 0;
  if (value >= 3.0f) return 3;
  return static_cast<int>(value);
}
}  // namespace

GroundTile::GroundTile() : MonoBehaviour("GroundTile") {
  SetParameter("x", 0.0f);  // column of the tile, 0 to 3
  SetParameter("y", 0.0f);  // row of the tile, 0 to 3
}

void GroundTile::Start() { ApplyFrame(); }

void GroundTile::ApplyFrame() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  SetSpriteImage(*sprite, "platformspritesheet.dds", reportedSheet_);
  frameColumn = TileIndex(Param("x"));
  frameRow = TileIndex(Param("y"));
  sprite->columns = 4.0f;
  sprite->rows = 4.0f;
  sprite->frameColumn = frameColumn;
  sprite->rowOffset = frameRow;
}

void GroundTile::Update() {
  if (reapplyTimer > 0.0f) {
    reapplyTimer -= GameTime.dt;
  } else {
    ApplyFrame();
  }
}
