// ProjectileChaseHelper: homes its object in on the player, "Speed" world
// units per second of scaled time, stopping within 0.1 of it.
//
// Calls: FindWithTag("PLAYER"), MoveTowards. Called by: the frame.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class ProjectileChaseHelper : public MonoBehaviour {
  MW_CLASS(ProjectileChaseHelper)

 public:
  ProjectileChaseHelper() : MonoBehaviour("MonoBehaviour") { SetParameter("Speed", 1.0f); }
  // A copy finds its own target.
  ProjectileChaseHelper* Clone() const override;
  void Start() override;
  void Update() override;

  ObjectHandle target;
};
