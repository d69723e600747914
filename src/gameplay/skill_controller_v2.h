// SkillControllerV2: the player's movement skills (air jump, dash, ground
// slam), second behaviour on the player object.
//
// This form holds what others read of it: the dash lock ("dashLocked", 1
// until the level sequence unlocks the dash), the slam and dash flags, the
// jump count, and the "PlayerSkill" HUD icon it keeps across scenes, shown
// while the dash is unlocked. The skills themselves grow here later.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class SkillControllerV2 : public MonoBehaviour {
  MW_BEHAVIOUR(SkillControllerV2)

 public:
  SkillControllerV2();
  void Start() override;
  void Update() override;

  ObjectHandle playerSkillIcon;  // the "PlayerSkill" dash-charge icon
  int jumpCount = 0;             // jumps since the player last stood on ground
  int maxCharges = 3;
  int charges = 3;
  bool dashActive = false;       // a dash started and has not ended
  bool isSlamming = false;       // a ground slam is in progress
};
