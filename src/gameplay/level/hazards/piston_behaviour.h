// PistonBehaviour: a crushing piston. It smashes "DistanceToSmash" units
// along y ("YDirectionToSmash" -1 down, +1 up) at "SlamSpeed", shakes the
// camera (0.16 for 0.1 s) and sounds clip 0 when it reaches the end with the
// player within 5 units, and retracts at "RetractSpeed"; for ever, through
// its body's velocity. Both speeds are scaled by the time scale when set,
// and again by the world's step. During the smash four short rays cast
// straight down from just beyond its smashing face find the player; a
// grounded player they hit is crushed: a 0.18 shake, and unless
// `noDamage`, death (counted once in `PistonDeaths`). When the time slow of
// the "GameController" starts or ends mid-stroke the velocity is multiplied
// or divided once by its slow factor (a factor of 0 skips it).
//
// Calls: the owner's RigidBody2D, Transform, Collider2D and AudioSource, ray
// casts, the camera shake, the player's controller and health, the
// "GameController"'s SkillController, DdaCounters. Called by: the frame.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class PistonBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(PistonBehaviour)

 public:
  PistonBehaviour();
  void Start() override;
  void Update() override;

  float rayLength = 0.0f;      // world units
  float direction = 0.0f;      // copy of "YDirectionToSmash"
  float strokeLength = 0.0f;   // copy of "DistanceToSmash"
  ObjectHandle player;
  ObjectHandle gameController;
  Vec2 startPoint;
  Vec2 endPoint;
  bool slamming = false;
  bool shakePending = false;
  float shakeRadius = 5.0f;    // world units
  float colliderWidth = 0.0f;  // world units
  float colliderHeight = 0.0f; // world units, plus 0.2
  bool lastSlowState = false;  // the time slow as last seen
  float slowFactor = 0.0f;

 private:
  void TestCrush();
};
