// CameraBehaviourV2: a camera region. It sits on a level object tagged
// "CAMBOUND" whose Transform box (position +- scale / 2) bounds the view.
// While the player is inside the box the region drives the one camera: it
// snaps to the player on entering, then follows with a dead zone, a
// look-ahead in the facing direction and a constant speed, never letting the
// view leave the box. With `snap` set it centres on `target` (its last known
// point once the target is gone or cleared) instead.
//
// Writes CameraState (position, view width, follow velocity). Calls
// FindWithTag, PlayerFacing, WindowConfig. Called by: the frame (Start,
// Update), the level sequence (target, snap, playerInside), the camera action
// triggers (FollowTarget, SnapTo, speed, followEnabled), the respawn (SnapTo).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class CameraBehaviourV2 : public MonoBehaviour {
  MW_BEHAVIOUR(CameraBehaviourV2)

 public:
  CameraBehaviourV2();
  void Start() override;
  void Update() override;

  // Puts the camera on `point`, pulled back inside the region where the view
  // would leave it.
  void SnapTo(Vec2 point);
  // One follow step toward a point, without look-ahead; true while the
  // camera moved on some axis.
  bool FollowTarget(Vec2 point);
  // One follow step toward an object (the player with look-ahead and its
  // body's velocity); true while the camera moved on some axis.
  bool Follow(const GameObject& object);

  // Half the view's height for `viewWidth`, in world units, from the
  // window's client size; a zero-width window keeps the last usable size.
  static float ViewHalfHeight(float viewWidth);

  ObjectHandle player;             // the object tagged "PLAYER" at start
  float minX = 0.0f, maxX = 0.0f;  // the region, world units
  float minY = 0.0f, maxY = 0.0f;
  float viewHeight = 0.0f;         // full view height at start, world units
  float speed = 8.0f;              // follow speed, world units per second
  float deadZoneX = 2.0f;          // full width of the horizontal dead zone
  float deadZoneY = 0.1f;          // full height of the vertical dead zone
  bool hasPlayer = false;
  float lookAheadX = 3.0f;         // per unit of facing direction
  float lookAheadY = 0.1f;         // per unit of vertical velocity
  bool followEnabled = true;
  bool playerInside = false;       // inside at the last update
  bool snap = false;               // centre on the target instead of the player
  Vec2 trackedPoint;               // the target's last position
  ObjectHandle target;             // what `snap` centres on

 private:
  // The follow step toward `goal`; `body` is added on an axis where the
  // object's box (half extents `half` plus 1 around the goal) leaves the view.
  bool Step(Vec2 goal, Vec2 body, Vec2 half, bool withBody);
};
