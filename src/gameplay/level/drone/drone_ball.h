// DroneBall: the ball of the drone course (tagged "DroneBall"). Once released
// ("FollowPlayer") it flies after the player toward a point "OffSetX" right
// of and 1 unit above it; while "StartTimer" is set its clock "TimeElapsed"
// counts scaled time, and its sprite row shows how long the run has taken.
//
// Calls: the live store (FindWithTag), the owner's RigidBody2D and
// SpriteRenderer. Called by: the frame; DroneTimerTrigger writes its flags.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class DroneBall : public MonoBehaviour {
  MW_BEHAVIOUR(DroneBall)

 public:
  DroneBall();
  void Start() override;
  void Update() override;
  // Sets the velocity toward the target point: 2 x "Speed" units per second,
  // 4 x beyond "MaxDist", none within "Dist". The physics step caps what it
  // moves per step, so high speeds travel at that cap.
  void FollowPlayer();
  // Row 3 up to "TimeLimit1" seconds, then rows 0, 1 and 2 past the limits.
  void UpdateAnimationRow();

  ObjectHandle player;  // the object tagged "PLAYER", found at Start
};
