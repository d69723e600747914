/*
 * Shows the remaining health as a frame column of the HUD sprite, which TakeHit refreshes, and
 * blinks that sprite while health is 1 or less.
 */
#include "gameplay/player_health.h"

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
  // The timer counts down, so each period starts dim and ends opaque: with a period of 1 s, alpha
  // is 0.4 until 0.5 s remain.
  if (SpriteRenderer* hud = HudSprite()) hud->colour[3] = blinkTimer > blinkPeriod * 0.5f ? 0.4f : 1.0f;
  if (blinkTimer <= 0.0f) blinkTimer = blinkPeriod;
}

void PlayerHealth::TakeHit() {
  if (!noDamage) {
    health -= 1;
    if (health <= 0) {
      health = 0;
      isDead = true;
    }
  }
  if (SpriteRenderer* hud = HudSprite()) hud->frameColumn = health;
  UpdateTint();
}

void PlayerHealth::UpdateTint() {
  if (SpriteRenderer* hud = HudSprite()) {
    hud->colour[0] = hud->colour[1] = hud->colour[2] = 1.0f;
  }
}
