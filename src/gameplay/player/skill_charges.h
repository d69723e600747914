// SkillCharges: a locked-skill icon. It shows frame 0 of "uilocked.dds" at
// scale 0.05, held at (1.0, 0.5) whatever its scene text says. It takes no
// part in the player's skills, which SkillControllerV2 runs.
//
// Calls: the owner's SpriteRenderer and Transform, the texture table.
// Called by: the main loop.
#pragma once

#include "core/mono_behaviour.h"

class SkillCharges : public MonoBehaviour {
  MW_BEHAVIOUR(SkillCharges)

 public:
  SkillCharges() : MonoBehaviour("SkillCharges") {}
  void Start() override;
  void Update() override;

 private:
  bool reported_ = false;
};
