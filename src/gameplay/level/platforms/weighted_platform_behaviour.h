// WeightedPlatformBehaviour: a platform that gets one push down when the
// player lands on it from above, and is pushed back up every "TimeToDrop"
// seconds (plain time) after the player has left, until it is home again. It
// moves only by pushes of its body's velocity (a push replaces the
// velocity), is stopped beyond "MaxDistance" (compared with the squared
// distance itself, so 20 allows about 4.47 units), never passes its start
// height ("GoesDown" 1: never above it; 0: never below), snaps home once
// nearer than sqrt(0.002), and goes back to its start when the player dies.
// "RequirePound" not 0: only a slam landing counts; "StopAtMaxHeight" not 0:
// it keeps the player on after a landing, so it never comes back.
// Without a RigidBody2D it says so once and stays put.
//
// Calls: the owner's Transform and RigidBody2D, the player's
// SkillControllerV2 and health. Called by: the frame (Start, Update), the
// contacts.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class WeightedPlatformBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(WeightedPlatformBehaviour)

 public:
  WeightedPlatformBehaviour();
  void Start() override;
  void Update() override;
  void OnCollisionEnter(GameObject* other) override;
  void OnCollisionExit(GameObject* other) override;

  ObjectHandle playerObject;  // the object tagged "PLAYER" when it started
  Vec2 startPosition;         // where it goes back to when the player dies

 private:
  bool HasBody();
  bool reportedNoBody_ = false;
};
