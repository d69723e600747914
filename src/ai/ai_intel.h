// AIIntel: the enemy behaviour, a state machine over named states, each an
// enemy action. This holds what the prototype registry builds (the state map
// with its actions and their set-up values, the health) and the least form
// of taking damage; the state machine itself runs with the enemy-AI code.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/mono_behaviour.h"

// One enemy action with the values its set-up fixes. `kind` names the action
// class ("AIIdle", "AIMove", "AIAttack", ...).
class AIAction {
 public:
  explicit AIAction(const std::string& kind) : kind(kind) {}
  virtual ~AIAction() = default;
  virtual AIAction* Clone() const { return new AIAction(*this); }

  std::string kind;
  std::string animationName;
  int32_t sound = 0;         // AudioSource clip index
  float startTime = 0.0f;    // seconds
  float duration = 0.0f;     // seconds
  bool restart = false;
  std::string nextState;
  float attackRange = 0.0f;  // world units
};

// A state name and its action, as the entry builders make them.
struct AIStateEntry {
  std::string state;
  std::shared_ptr<AIAction> action;
};

class AIIntel : public MonoBehaviour {
  MW_CLASS(AIIntel)

 public:
  AIIntel(const std::string& behaviourName, int32_t health, const std::vector<AIStateEntry>& entries);
  AIIntel(const AIIntel& other);
  AIIntel& operator=(const AIIntel&) = delete;
  AIIntel* Clone() const override { return new AIIntel(*this); }

  // Takes `amount` off the health, never below 0.
  void TakeDamage(int32_t amount);

  int32_t health = 0;
  std::map<std::string, std::unique_ptr<AIAction>> states;  // state name -> action (owned)
};

// Hands gameplay (the fire hit box) the enemy's health and TakeDamage; the
// start-up calls it once.
void InstallAIIntelDamage();
