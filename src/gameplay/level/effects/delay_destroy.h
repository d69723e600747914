// DelayDestroy: ends its object "Time" seconds (plain time) after it starts.
//
// Called by: the frame (Start, Update).
#pragma once

#include "core/mono_behaviour.h"

class DelayDestroy : public MonoBehaviour {
  MW_BEHAVIOUR(DelayDestroy)

 public:
  DelayDestroy() : MonoBehaviour("DelayDestroy") { SetParameter("Time", 1.0f); }
  void Start() override;
  void Update() override;

  float remaining = 0.0f;  // seconds
};
