// The player: movement, combo, health, dash, skills and their HUD.
#pragma once

#include "core/mono_behaviour.h"

// Least form until the player's own logic lands: what other behaviours read.
class PlayerController : public MonoBehaviour {
  MW_BEHAVIOUR(PlayerController)

 public:
  PlayerController() : MonoBehaviour("PlayerController") {}
  bool isGrounded = false;  // the ground probes find "TERRAIN" under the feet
};
MW_PARAMETER_BEHAVIOUR(ComboController)
MW_PARAMETER_BEHAVIOUR(PlayerHealth)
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
