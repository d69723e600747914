// WeightedBehaviour: a platform that sinks while the player stands on it and
// rises back to its start point "TimeToDrop" seconds (plain time) after the
// player stepped off. It moves only by pushes of its body's velocity (a push
// replaces the velocity: force / mass x dt, dt unscaled), and snaps to the
// start point once it is home.
//
// Flags (on above 0): "RequirePound" (only a landing in a ground slam makes
// it give way), "StopIfOff" (it stops the moment the player steps off),
// "StopAtMaxHeight" (it stops beyond "MaxDistance" units from its start),
// "ResetIfDead" (after its first return it stays where the player left it
// until the player dies), "StayAtMax" (it does not move back by itself).
// "GoesDown" 1: home is above the start height; 0: below it. Nearly all
// state lives in the float parameters. "Moving down" is printed when the
// sinking starts; an SFXManager on the object plays while it sinks.
// Without a RigidBody2D it says so once and stays put.
//
// Calls: the owner's Transform, RigidBody2D, Collider2D and SFXManager, the
// player's colliders, SkillControllerV2 and health. Called by: the frame
// (Start, Update), the contacts.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class WeightedBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(WeightedBehaviour)

 public:
  WeightedBehaviour();
  void Start() override;
  void Update() override;
  void OnCollisionEnter(GameObject* other) override;
  void OnCollisionStay(GameObject* other) override;
  void OnCollisionExit(GameObject* other) override;

  // One downward push (a physics step the player stands on it).
  void MoveDown();
  // One push back toward the start.
  void MoveBack();

  ObjectHandle playerObject;  // the object tagged "PLAYER" when it started
  bool poundLatched = false;  // the current standing began with a slam landing

 private:
  bool Flag(const char* name) const { return Param(name) > 0.0f; }
  void Push(Vec2 force);
  void SetSound(float playing);
  bool HasBody();
  bool sinking_ = false;  // "Moving down" was printed for the current sinking
  bool reportedNoBody_ = false;
};

// Sets the velocity to (0, 0), then adds force / mass x dt (unscaled).
void PushBody(GameObject& object, Vec2 force);
