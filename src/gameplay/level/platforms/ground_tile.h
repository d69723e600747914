// GroundTile: shows one tile of the shared terrain sheet
// "platformspritesheet.dds" (4 x 4 tiles), column "x" and row "y", so one
// prefab serves every kind of ground tile. The frame is put in at Start and,
// after 0.1 s of plain time, again every frame, which holds the tile on its
// frame whatever else writes the renderer. Column and row are truncated and
// kept within 0 to 3.
//
// Calls: the owner's SpriteRenderer, the Factory's texture table. Called by:
// the frame (Start, Update).
#pragma once

#include "core/mono_behaviour.h"

class GroundTile : public MonoBehaviour {
  MW_BEHAVIOUR(GroundTile)

 public:
  GroundTile();
  void Start() override;
  void Update() override;

  // Puts the sheet and the chosen frame into the tile's renderer.
  void ApplyFrame();

  int frameColumn = 0;
  int frameRow = 0;
  float reapplyTimer = 0.1f;  // seconds, unscaled, before the frame is held

 private:
  bool reportedSheet_ = false;
};
