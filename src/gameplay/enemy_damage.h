// Enemies as gameplay sees them. Enemies live in the AI layer, which sits
// above gameplay, so gameplay cannot name their behaviour; the AI layer
// installs these calls at start-up instead. Until it does (or for an object
// that is no enemy) nothing has enemy health or a state and nothing is hurt.
//
// Calls: whatever the AI layer installed. Called by: the fire hit box, the
// boss-room scripts.
#pragma once

#include <cstdint>
#include <string>

class GameObject;

struct EnemyDamageCalls {
  // The object's enemy health; false when it carries no enemy behaviour.
  bool (*health)(const GameObject& object, int32_t& health) = nullptr;
  // Takes `amount` whole health points off the object's enemy.
  void (*takeDamage)(GameObject& object, int32_t amount) = nullptr;
  // Writes the enemy's health as it stands, without the damage rules.
  void (*setHealth)(GameObject& object, int32_t health) = nullptr;
  // The name of the enemy's current state; false when it is no enemy.
  bool (*state)(const GameObject& object, std::string& name) = nullptr;
};

void InstallEnemyDamage(const EnemyDamageCalls& calls);
// False when the object has no enemy health (or nothing is installed).
bool EnemyHealth(const GameObject& object, int32_t& health);
// False when the object has no enemy to hurt.
bool DamageEnemy(GameObject& object, int32_t amount);
// Sets the enemy's health directly (no death, no pop-up); false for no enemy.
bool SetEnemyHealth(GameObject& object, int32_t health);
// False when the object has no enemy state.
bool EnemyStateName(const GameObject& object, std::string& name);
