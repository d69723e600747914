// MovingPlatformBehaviourV2: a platform that shuttles at "Speed" between two
// world points ("Node1 X/Y", "Node2 X/Y") by setting its body's velocity. It
// turns round every frame it is found at or beyond either end (no cooldown),
// carries the player standing on it along x, and goes back to its start
// point, direction and velocity when the player dies.
//
// "Starting Direction" 1 heads for the first point first, 2 for the second;
// any other value, or a start on the chosen point itself, stands still.
// Without a RigidBody2D it says so once and stands still.
//
// Calls: the owner's Transform and RigidBody2D, FindWithTag("PLAYER") and the
// player's health. Called by: the frame (Start, Update), the contacts.
#pragma once

#include "core/mono_behaviour.h"
#include "core/vec2.h"

class MovingPlatformBehaviourV2 : public MonoBehaviour {
  MW_BEHAVIOUR(MovingPlatformBehaviourV2)

 public:
  MovingPlatformBehaviourV2();
  void Start() override;
  void Update() override;
  void OnCollisionStay(GameObject* other) override;

  // Back at the start point with the start direction and velocity.
  void ResetToStart();

  Vec2 node1, node2;
  Vec2 startPosition;
  Vec2 initialDirection;
  float nodeSpacingSq = 0.0f;  // squared distance between the two ends
  Vec2 currentPosition;        // the position read at the last update
  Vec2 direction;              // unit length or zero

 private:
  bool idle_ = false;
  bool reportedNoBody_ = false;
};
