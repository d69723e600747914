// Lava: kills the player standing in it, once per entry. Anything entering
// the lava's trigger arms it; the player inside an armed lava is killed
// (its health's `isDead`) and the lava disarmed, so a second kill needs a
// new entry of something. The lava deaths are counted by the player when it
// enters an object tagged "Lava".
//
// Calls: the player's health. Called by: the contacts.
#pragma once

#include "core/mono_behaviour.h"

class Lava : public MonoBehaviour {
  MW_BEHAVIOUR(Lava)

 public:
  Lava() : MonoBehaviour("MonoBehaviour") {}
  void OnTriggerEnter(GameObject* other) override;
  void OnTriggerStay(GameObject* other) override;

  bool armed = false;
};
