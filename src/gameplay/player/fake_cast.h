// FakeCast: a thin trigger box held 0.6 under the player that reports ground
// contact into the player's controller: resting in "TERRAIN" the player is
// grounded and not jumping; inside anything else but the player it is not
// grounded. Its writes land in the physics step, after the controller's
// update, and stand until the controller probes the ground again.
//
// Needs a trigger collider and a body on its object. Keeps the player by
// handle; with no player it holds still and writes nothing.
//
// Calls: FindWithTag, the player's PlayerController. Called by: the main
// loop and the physics step (OnTriggerStay).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class PlayerController;

class FakeCast : public MonoBehaviour {
  MW_BEHAVIOUR(FakeCast)

 public:
  FakeCast() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;
  void OnTriggerStay(GameObject* other) override;

  float probeWidth = 1.0f;   // world units
  float probeHeight = 0.1f;  // world units
  ObjectHandle player;       // the object tagged "PLAYER" at Start

 private:
  PlayerController* Controller() const;
};
