// Announcer: the figure that rides the lift. Every frame it keeps itself
// "YOffset" above the object tagged "LiftBase" (when there is one) and plays
// "Announcer1anim" once, then "Announcer2anim" over and over.
//
// Calls: FindWithTag, Animator::Play. Called by: the frame (Start, Update).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class Announcer : public MonoBehaviour {
  MW_CLASS(Announcer)

 public:
  Announcer();
  // A copy keeps the parameters and starts with no lift and the opening
  // animation still to play.
  Announcer* Clone() const override;
  void Start() override;
  void Update() override;

  float delay = 0.0f;             // "Delay" read at start; nothing uses it
  ObjectHandle lift;              // the object tagged "LiftBase", found at start
  bool secondAnimationStarted = false;
};
