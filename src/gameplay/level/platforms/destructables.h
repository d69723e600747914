// Destructables: an object the player's attacks (hit boxes tagged
// "HITBOXTOENEMY") remove at once; it is swept at the end of that frame.
//
// Called by: the contacts (OnTriggerEnter).
#pragma once

#include "core/mono_behaviour.h"

class Destructables : public MonoBehaviour {
  MW_BEHAVIOUR(Destructables)

 public:
  Destructables() : MonoBehaviour("MonoBehaviour") {}
  void OnTriggerEnter(GameObject* other) override;
};
