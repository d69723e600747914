// LiftMove: lowers a two-part lift (the objects named "LiftBack" and
// "LiftBase") with the player on it, a fixed 1/60 of "lowerSpeed" a frame
// whatever the frame time or time scale, until the base is at or below
// y = -5; then it ends its own object. The player is put on the base once,
// when it is first found.
//
// Without either part it says so once and does nothing.
//
// Calls: the finds, the Transforms of the parts and the player. Called by:
// the frame (Start, Update).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class LiftMove : public MonoBehaviour {
  MW_BEHAVIOUR(LiftMove)

 public:
  LiftMove() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;

  ObjectHandle liftBack;
  ObjectHandle liftBase;
  ObjectHandle playerObject;
  float lowerSpeed = 1.0f;   // world units per second at 60 frames a second
  float stopHeight = -5.0f;  // world y

 private:
  // Stands the player on the base, one unit above its centre.
  void PlacePlayer(GameObject& player) const;
  bool reportedNoParts_ = false;
};
