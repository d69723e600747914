// HealthPowerup: the pick-up that raises the player's maximum health by one
// and fills the health up. Its object needs a trigger collider and an
// AudioSource whose clip 0 is the pick-up sound; the HUD sheet has one row
// per maximum, so the HUD moves one row down.
//
// Calls: FindWithTag ("PlayerHealth"), PlayerHealth, its own AudioSource.
// Called by: the frame (Start) and the physics step (OnTriggerEnter).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class PlayerHealth;

class HealthPowerup : public MonoBehaviour {
  MW_BEHAVIOUR(HealthPowerup)

 public:
  HealthPowerup() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;

  // The HUD's PlayerHealth, looked up again when the HUD it had is gone or
  // did not exist yet when this pick-up started.
  PlayerHealth* Health();

  ObjectHandle playerHealth;  // the "PlayerHealth" HUD object

 private:
  bool reportedNoHud_ = false;
};
