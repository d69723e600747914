/*
 * Holds the player's points and mirrors them on the HUD sprite, where the frame column equals the
 * health. Hits and tints go through the functions of health_tint.h; Update only blinks the alpha.
 */
#include "gameplay/player/player_health.h"

#include "gameplay/player/health_tint.h"

#include "core/timer.h"
#include "core/transform.h"
#include "render/sprite_renderer.h"

SpriteRenderer* PlayerHealth::HudSprite() const { return owner ? owner->spriteRenderer : nullptr; }

void PlayerHealth::Start() {
  if (owner && owner->transform) owner->transform->isUIObj = true;
  if (SpriteRenderer* hud = HudSprite()) {
    hud->animate = false;
    hud->frameColumn = maxHealth;
    hud->rowOffset = 0;
  }
}

void PlayerHealth::Update() {
  if (health > 1) return;
  blinkTimer -= GameTime.dt;
  // With a period of 1 s the HUD is dim while more than 0.5 s is left, then opaque.
  if (SpriteRenderer* hud = HudSprite()) hud->colour[3] = blinkTimer > blinkPeriod * 0.5f ? 0.4f : 1.0f;
  if (blinkTimer <= 0.0f) blinkTimer = blinkPeriod;
}

void PlayerHealth::TakeHit() {
  // Copies, because TakeHealthHit wants references to other types than these fields have.
  unsigned char dead = isDead ? 1 : 0;
  int32_t points = health;
  TakeHealthHit(points, dead, noDamage, HudSprite());
  health = points;
  isDead = dead != 0;
}

void PlayerHealth::UpdateTint() { UpdateHealthTint(health, HudSprite()); }
