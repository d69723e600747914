// DroneTimerTrigger: a start or end zone of the drone course. The player
// entering a start zone plays its sound and releases the ball; the ball
// entering it starts the ball's clock. The ball entering an end zone stops
// it and its clock; the player entering an end zone while the ball's clock
// is below "MaxTime" gets one "MaxHealthPowerup" 2.5 units to its right.
// Every entry of the player also marks the normal music as not playing.
//
// Calls: the live store (FindWithTag, FindByGameObjectName, Instantiate),
// the ball's DroneBall, BGMPlayer, the owner's AudioSource and SpriteRenderer.
// Called by: the frame and the trigger contacts; DroneTimer reads "HasStarted".
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class DroneTimerTrigger : public MonoBehaviour {
  MW_BEHAVIOUR(DroneTimerTrigger)

 public:
  DroneTimerTrigger();
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;

  ObjectHandle ball;  // the object tagged "DroneBall", found at Start
};
