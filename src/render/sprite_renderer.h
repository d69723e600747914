// SpriteRenderer: an object's picture. A texture from "Sprites" cut into a
// grid of frames, a tint, flips, a draw layer and the state of a sprite-sheet
// animation. A stored animation (the Factory's `animations`) is itself a
// SpriteRenderer read from an animation file.
//
// Owns: nothing but its own fields. Calls: the key-line tokeniser.
// Called by: the scene and animation readers, the render frame (frame UVs and
// the animation step), Animator::Play, gameplay.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/component.h"
#include "core/game_object.h"
#include "core/vec2.h"

class SpriteRenderer : public Component {
  MW_CLASS(SpriteRenderer)
  MW_CACHED_AS(spriteRenderer)

 public:
  SpriteRenderer() = default;
  SpriteRenderer* Clone() const override { return new SpriteRenderer(*this); }
  void Serialize(std::ostream& out) const override;
  void Write(TextOut& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;
  bool ReadsInPlace() const override { return true; }
  void SyncBounds(GameObject& owner) override;
  // The id of the sprite file name, 0 when the table does not hold it.
  void BindTextures(const std::map<std::string, int32_t>& textureIds) override;

  // One animation step of `stepSeconds`; `unscaledDt` runs the hold down.
  void StepAnimation(float stepSeconds, float unscaledDt);

  // --- fields. The ones both passes read for every listed sprite come first,
  // so they share the renderer's first cache line. ---
  int32_t sortingLayerId = 0;  // the draw layer
  float columns = 1.0f;        // frame columns in the texture
  float rows = 1.0f;           // frame rows in the texture
  int32_t frameColumn = 0;     // current column, 0-based
  int32_t rowOffset = 0;       // added to the animation row
  int32_t animationRow = 0;    // counted from the top of the image
  int32_t frameCount = 1;      // columns the animation uses
  float elapsed = 0.0f;        // seconds since the last frame change
  float frameTime = 0.1f;      // seconds per frame
  float holdTime = 0.0f;       // seconds to stay on the hold frame (gameplay writes it)
  int32_t holdFrame = 0;       // the column the hold applies to
  bool animate = true;
  bool playOnce = false;       // stop on the last frame instead of wrapping
  bool flipX = false, flipY = false;
  uint32_t textureId = 0;
  float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // tint and opacity
  float lockTime = 0.0f;       // frames x frame time, computed when "animTime" is read

  int64_t gameObjectId = 0;  // "m_GameObject": kept and written back
  int32_t enabled = 1;       // "m_Enabled": kept and written back
  int32_t sortingLayer = 0;  // read, never written
  int32_t sortingOrder = 0;  // read, never written; the editor's picking sorts by it
  Vec2 size;                 // half extents of the sprite box in object units
  // centre x, y; half extents x, y; max corner x, y; min corner x, y; width; height
  float bounds[10] = {};
  std::string animName;
  std::string spriteFile;  // file name in Sprites, extension included
};

// Writes the current frame's texture coordinates into a unit quad of
// 4 vertices x 9 floats (u, v at floats 7 and 8 of each vertex): vertex 0 is
// bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
void SetSpriteFrameUV(const SpriteRenderer& renderer, float* quadVertices);
