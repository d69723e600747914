// SkillUnlock: a skill pickup. With "Unlock" 1, 2 or 3 (its whole part) it
// shows the dash icon "uidash3charge.dds"; any other value leaves the sprite
// as the prefab has it. The player's touch takes it away. It unlocks nothing
// itself: the level sequence unlocks the skills ("dashLocked",
// "timeSlowLocked").
//
// Calls: the owner's SpriteRenderer, the texture table. Called by: the main
// loop and the physics step (OnTriggerEnter).
#pragma once

#include "core/mono_behaviour.h"

class SkillUnlock : public MonoBehaviour {
  MW_BEHAVIOUR(SkillUnlock)

 public:
  SkillUnlock();
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;
};
