#include "ai/ai_intel.h"

#include "gameplay/enemy_damage.h"

AIIntel::AIIntel(const std::string& behaviourName, int32_t health, const std::vector<AIStateEntry>& entries)
    : MonoBehaviour(behaviourName), health(health) {
  for (const AIStateEntry& entry : entries) {
    if (entry.action && !states.count(entry.state)) states[entry.state].reset(entry.action->Clone());
  }
}

AIIntel::AIIntel(const AIIntel& other) : MonoBehaviour(other), health(other.health) {
  for (const auto& [state, action] : other.states) states[state].reset(action->Clone());
}

void AIIntel::TakeDamage(int32_t amount) {
  health -= amount;
  if (health < 0) health = 0;
}

void InstallAIIntelDamage() {
  EnemyDamageCalls calls;
  calls.health = [](const GameObject& object, int32_t& health) {
    const AIIntel* intel = object.GetComponent<AIIntel>();
    if (!intel) return false;
    health = intel->health;
    return true;
  };
  calls.takeDamage = [](GameObject& object, int32_t amount) {
    if (AIIntel* intel = object.GetComponent<AIIntel>()) intel->TakeDamage(amount);
  };
  InstallEnemyDamage(calls);
}
