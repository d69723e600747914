// The player: movement, combo, health, dash, skills and their HUD.
#pragma once

#include "core/mono_behaviour.h"
#include "render/sprite_renderer.h"

// Least form: the fields hazards set and read until the controller is built.
class PlayerController : public MonoBehaviour {
  MW_BEHAVIOUR(PlayerController)

 public:
  PlayerController() : MonoBehaviour("PlayerController") {}
  bool hitPending = false;    // a hit waits for the controller's own handling
  bool invulnerable = false;  // hits are ignored while set
  bool isGrounded = false;  // the ground probes find "TERRAIN" under the feet
};
MW_PARAMETER_BEHAVIOUR(ComboController)
// Least form: the points and the hit that takes one.
class PlayerHealth : public MonoBehaviour {
  MW_BEHAVIOUR(PlayerHealth)

 public:
  PlayerHealth() : MonoBehaviour("PlayerHealth") {}
  // One point less unless noDamage; at 0 the player is dead. The HUD frame
  // shows the points left.
  void TakeHit() {
    if (noDamage) return;
    health -= 1;
    if (health <= 0) {
      health = 0;
      dead = true;
    }
    if (owner && owner->spriteRenderer) owner->spriteRenderer->frameColumn = health;
  }
  int health = 3;
  int maxHealth = 3;
  bool dead = false;
  bool noDamage = false;
};
MW_PARAMETER_BEHAVIOUR(Dash)
MW_PARAMETER_BEHAVIOUR(FakeCast)
MW_PARAMETER_BEHAVIOUR(SkillController)
// Least form until the skills land: what other behaviours read.
class SkillControllerV2 : public MonoBehaviour {
  MW_BEHAVIOUR(SkillControllerV2)

 public:
  SkillControllerV2() : MonoBehaviour("SkillControllerV2") {}
  bool isSlamming = false;  // from a ground pound started in the air until the slam ends
};
MW_PARAMETER_BEHAVIOUR(SkillDictionary)
MW_PARAMETER_BEHAVIOUR(SkillUnlock)
MW_PARAMETER_BEHAVIOUR(SkillCharges)
MW_PARAMETER_BEHAVIOUR(HUDchargeBar)
