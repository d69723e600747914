// Enemy damage as gameplay sees it. Enemies live in the AI layer, which sits
// above gameplay, so gameplay cannot name their behaviour; the AI layer
// installs these two calls at start-up instead. Until it does (or for an
// object that is no enemy) nothing has enemy health and nothing is hurt.
//
// Calls: whatever the AI layer installed. Called by: the fire hit box.
#pragma once

#include <cstdint>

class GameObject;

struct EnemyDamageCalls {
  // The object's enemy health; false when it carries no enemy behaviour.
  bool (*health)(const GameObject& object, int32_t& health) = nullptr;
  // Takes `amount` whole health points off the object's enemy.
  void (*takeDamage)(GameObject& object, int32_t amount) = nullptr;
};

void InstallEnemyDamage(const EnemyDamageCalls& calls);
// False when the object has no enemy health (or nothing is installed).
bool EnemyHealth(const GameObject& object, int32_t& health);
// False when the object has no enemy to hurt.
bool DamageEnemy(GameObject& object, int32_t amount);
