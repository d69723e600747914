/*
 * Refresh works out the gate's look, and its collider once open, from "Tag" and the open flag. A
 * caller must therefore set open before calling it. Start takes the same path, so a gate already
 * marked open starts open.
 */
#include "gameplay/level/switches/zone_unlockables.h"

#include "gameplay/level/level_object_support.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

namespace {
// The closed gate of colour 1, 2 or 3; null for any other colour.
const char* ClosedImage(int32_t colour) {
  switch (colour) {
    case 1: return "lightgateongreen.dds";
    case 2: return "lightgateonblue.dds";
    case 3: return "lightgateonred.dds";
    default: return nullptr;
  }
}
}  // namespace

void ZoneUnlockables::Refresh() {
  const float tag = Param("Tag");
  // The cast drops the fraction, so 2.9 gives 2; NaN and values outside the int32_t range give 0,
  // which has no closed image.
  colour = tag > -2147483648.0f && tag < 2147483648.0f ? static_cast<int32_t>(tag) : 0;
  SpriteRenderer* sprite = owner ? owner->spriteRenderer : nullptr;
  if (open) {
    if (sprite) SetSpriteImage(*sprite, "lightgateoff.dds", reportedImage_);
    // Done even without a sprite, so the way is free although no image can change. The closed
    // branch leaves the collider as it is.
    OwnCollider(*this)->m_IsTrigger = 1;  // the player walks through
  } else if (const char* image = ClosedImage(colour); image && sprite) {
    SetSpriteImage(*sprite, image, reportedImage_);
  }
}
