/*
 * Start turns the float "Tag" into the whole area number that SecretsUnlocker matches, and sets
 * the sprite to row 0 with 4 frames.
 */
#include "gameplay/level/switches/secrets_tiles.h"

#include "render/sprite_renderer.h"

void SecretsTiles::Start() {
  const float tag = Param("Tag");
  // Casting a float outside the int32_t range is undefined, so such values, and NaN, become area
  // 0.
  area = tag > -2147483648.0f && tag < 2147483648.0f ? static_cast<int32_t>(tag) : 0;
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  sprite->animationRow = 0;
  sprite->frameCount = 4;
}
