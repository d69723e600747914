/*
 * Forwards each query or change to one shared table of function pointers, answering false when a
 * needed pointer is null.
 */
#include "gameplay/enemy_damage.h"

namespace {
EnemyDamageCalls& Installed() {
  // Built on first use, so an install during static initialisation already finds it ready, with
  // null pointers.
  static EnemyDamageCalls calls;
  return calls;
}
}  // namespace

void InstallEnemyDamage(const EnemyDamageCalls& calls) { Installed() = calls; }

bool EnemyHealth(const GameObject& object, int32_t& health) {
  return Installed().health && Installed().health(object, health);
}

bool DamageEnemy(GameObject& object, int32_t amount) {
  int32_t health = 0;
  // The health query doubles as the test for an enemy, so damage needs both calls installed.
  if (!Installed().takeDamage || !EnemyHealth(object, health)) return false;
  Installed().takeDamage(object, amount);
  return true;
}

bool SetEnemyHealth(GameObject& object, int32_t health) {
  int32_t current = 0;
  if (!Installed().setHealth || !EnemyHealth(object, current)) return false;
  Installed().setHealth(object, health);
  return true;
}

bool EnemyStateName(const GameObject& object, std::string& name) {
  return Installed().state && Installed().state(object, name);
}
