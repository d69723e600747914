/*
 * Takes one point off the caller's health, stops at 0 with the dead flag set, and shows the result
 * on the HUD sprite if there is one.
 */
#include "gameplay/player/health_tint.h"

#include "render/sprite_renderer.h"

void TakeHealthHit(int32_t& health, unsigned char& dead, bool noDamage, SpriteRenderer* hud) {
  if (!noDamage) {
    health -= 1;
    if (health <= 0) {
      health = 0;
      dead = 1;
    }
    if (hud) hud->frameColumn = health;
  }
  // Runs even when noDamage is set, so the tint still matches the unchanged health.
  UpdateHealthTint(health, hud);
}

void UpdateHealthTint(int32_t health, SpriteRenderer* hud) {
  if (!hud) return;
  // A hit from 2 to 1 lands in the other branch, which clears channels 1 and 2 and leaves 0 and 3
  // as they were.
  if (health > 1) {
    hud->colour[1] = 1.0f;
    hud->colour[2] = 1.0f;
    hud->colour[3] = 1.0f;
  } else {
    hud->colour[1] = 0.0f;
    hud->colour[2] = 0.0f;
  }
}
