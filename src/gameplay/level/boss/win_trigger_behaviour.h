// WinTriggerBehaviour: a trigger volume that shows the "WinPopUp" each time
// the player walks in (every entry makes another).
//
// Calls: the Factory. Called by: the contacts.
#pragma once

#include "core/mono_behaviour.h"

class WinTriggerBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(WinTriggerBehaviour)

 public:
  WinTriggerBehaviour() : MonoBehaviour("MonoBehaviour") {}
  void OnTriggerEnter(GameObject* other) override;

 private:
  bool reportedPrefab_ = false;
};
