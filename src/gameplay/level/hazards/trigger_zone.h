// TriggerZone: a trigger volume that tells whether the player is inside.
// With "DetectPlayer" on (exactly 1) an object tagged "PLAYER" entering sets
// `triggered`; otherwise, with "DetectAA" on, an object tagged "AA" entering
// clears it. Either tag leaving clears it.
//
// Called by: the contacts; the flame trap reads `triggered` every frame.
#pragma once

#include "core/mono_behaviour.h"

class TriggerZone : public MonoBehaviour {
  MW_BEHAVIOUR(TriggerZone)

 public:
  TriggerZone();
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;
  void OnTriggerExit(GameObject* other) override;

  bool detectPlayer = false;
  bool detectAA = false;
  bool triggered = false;
};
