/*
 * Start keeps a handle to the HUD object, Health() turns it into the PlayerHealth, and the contact
 * raises the maximum and refills through it. Nothing is changed until that lookup succeeds, so a
 * failed one leaves the pick-up active for another try.
 */
#include "gameplay/player/health_powerup.h"

#include "audio/audio_source.h"
#include "core/error_log.h"
#include "core/factory.h"
#include "gameplay/player/player_health.h"
#include "render/sprite_renderer.h"

void HealthPowerup::Start() { playerHealth = ObjectHandle(FindWithTag("PlayerHealth")); }

PlayerHealth* HealthPowerup::Health() {
  // The handle may resolve to an object without a PlayerHealth; that too leads to a new search.
  PlayerHealth* health = GetComponentOf<PlayerHealth>(playerHealth.Get());
  if (!health) {
    playerHealth = ObjectHandle(FindWithTag("PlayerHealth"));
    health = GetComponentOf<PlayerHealth>(playerHealth.Get());
  }
  if (!health && !reportedNoHud_) {
    reportedNoHud_ = true;
    ReportError("HealthPowerup: no \"PlayerHealth\" HUD to raise; the pick-up stays");
  }
  return health;
}

void HealthPowerup::OnTriggerEnter(GameObject* other) {
  // The active check stops a second contact from raising the maximum again after the pick-up is
  // taken.
  if (!other || other->m_TagString != "PLAYER" || !owner || owner->m_IsActive == 0) return;
  PlayerHealth* health = Health();
  if (!health) return;
  ++health->maxHealth;
  SpriteRenderer* hud = health->HudSprite();
  if (hud) ++hud->rowOffset;
  // Must follow the increment: with maximum 3 and health 1, the maximum becomes 4, then health and
  // the HUD column both become 4. The tint is updated last because it depends on health.
  health->health = health->maxHealth;
  if (hud) hud->frameColumn = health->maxHealth;
  health->UpdateTint();
  if (owner->audioSource) owner->audioSource->Play(0);
  owner->m_IsActive = 0;
}
