// SwitchLogic: a side-trip switch; its tag names the scene whose gate it
// opens. The first time the player enters it, it asks the player's
// SceneManager for a side trip to that scene (`sideTripScene`, `sideTrip`);
// later entries do nothing. The used flag is printed ("0" or "1") whenever
// it changes. A player without a SceneManager skips the trip (said once).
//
// Holds a handle to the object named "Player" found at Start (found again
// when gone). Called by: the frame (Start, Update), the contacts.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class SwitchLogic : public MonoBehaviour {
  MW_BEHAVIOUR(SwitchLogic)

 public:
  SwitchLogic() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;

  ObjectHandle player;  // the active object whose gameObjectName is "Player"
  bool used = false;

 private:
  int printed_ = -1;  // the used flag as last printed; -1 before the first
  bool reportedNoManager_ = false;
};
