// MovingPlatforms: a platform that swings back and forth along x or y around
// the point where it started, "distance" units end to end at "movespeed"
// units a second, driven through its own body's velocity on plain `dt`. It
// turns once it is found outside its travel, at most once every 2 s. A
// horizontal platform carries the player standing on it along x; the
// player's death puts it back at its start point and start direction.
//
// "horizontal", "vertical" and "inverseStart" are on only at exactly 1; with
// both axes on it travels along y. Without a RigidBody2D it says so once and
// stands still.
//
// Calls: the owner's Transform and RigidBody2D, FindWithTag("PLAYER") and the
// player's health. Called by: the frame (Start, Update), the contacts.
#pragma once

#include "core/mono_behaviour.h"
#include "core/vec2.h"

class MovingPlatforms : public MonoBehaviour {
  MW_BEHAVIOUR(MovingPlatforms)

 public:
  MovingPlatforms();
  void Start() override;
  void Update() override;
  void OnCollisionStay(GameObject* other) override;

  // Copies the five parameters into the fields.
  void ReadParameters();
  // `direction` and `initialDirection` from the three flags.
  void InitDirection();

  bool isHorizontal = false;
  bool isVertical = false;
  bool isInverseStart = false;
  float travelDistance = 0.0f;  // world units, centred on the start point
  float moveSpeed = 0.0f;       // world units per second
  Vec2 direction;
  Vec2 initialDirection;
  Vec2 startPosition;
  float reverseCooldown = 2.0f;  // seconds, unscaled, between two turns
  float reverseTimer = 0.0f;     // seconds left of the cooldown

 private:
  bool idle_ = false;  // no body: nothing to drive
  bool reportedNoBody_ = false;
};
