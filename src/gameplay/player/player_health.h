// PlayerHealth: the player's hit points, on the "PlayerHealth" HUD object the
// player spawns. The HUD sprite's frame shows the health; at 1 or less the
// HUD blinks. The level sequence restores the health at every new level.
//
// Calls: the HUD object's SpriteRenderer. Called by: PlayerController, the
// level sequence, the hazards (TakeHit).
#pragma once

#include "core/mono_behaviour.h"

class SpriteRenderer;

class PlayerHealth : public MonoBehaviour {
  MW_BEHAVIOUR(PlayerHealth)

 public:
  PlayerHealth() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;

  // One point off unless `noDamage`; at 0 the player is dead.
  void TakeHit();
  // The HUD colour for the current health (red at 1 point or less).
  void UpdateTint();
  // The HUD object's sprite (the owner's), or null.
  SpriteRenderer* HudSprite() const;

  int maxHealth = 3;
  int health = 3;
  float blinkPeriod = 1.0f;  // seconds
  float blinkTimer = 0.0f;   // seconds left of the blink period
  bool isDead = false;
  bool noDamage = false;
  bool deathShown = false;
};
