// DroneTimer: one digit of the two-digit drone time display. The drone
// tagged "MainDrone" shows the units and carries its partner, tagged
// "LeftDrone", one unit to its left, which shows the tens. Each drone starts
// its clock on entering a "TimerStart" zone whose DroneTimerTrigger has
// "HasStarted"; the first to enter a "TimerEnd" zone stops both, and the
// units drone then stops its path following. The digit sheets hold 0 to 9
// as columns.
//
// Calls: the live store (FindWithTag), the owner's SpriteRenderer and
// ClosestNodePlayer, the zone's DroneTimerTrigger. Called by: the frame and
// the trigger contacts.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class DroneTimer : public MonoBehaviour {
  MW_BEHAVIOUR(DroneTimer)

 public:
  DroneTimer();
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;
  // Column (whole seconds) / 10, unbounded: from 100 s on it is 10 or more.
  void ShowTens();
  // Places the partner one unit to the left; column (whole seconds) mod 10.
  void ShowUnits();

  ObjectHandle partner;  // the other drone of the display, found at Start
};

// The whole seconds of a clock, as the display counts them (truncated, and
// held inside the int range so absurd data cannot overflow the conversion).
int WholeSeconds(float seconds);
