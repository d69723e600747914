// ProjectileSpawner: a turret. Every "TimeInterval" seconds of scaled time
// (on the first frame past it) it fires a volley of
// "AITurretProjectileHitBox" projectiles from its position, one per
// direction, each sent at speed 500 and turned to its direction. One
// direction ("UnitInitDir_X/Y", not normalised) unless "BoolMultiDir" is on
// (exactly 1): then "MultiCount" directions spread evenly round the circle
// from straight down, offset by "MultiCountAngleOffset" degrees; a count of
// 0 or below fires nothing. Single mode writes "MultiCount" 1 back.
//
// Calls: the Factory, the projectile's MovingAttackBox and Transform.
// Called by: the frame (Start, Update), while its object's logic is enabled.
#pragma once

#include <vector>

#include "core/mono_behaviour.h"
#include "core/vec2.h"

class ProjectileSpawner : public MonoBehaviour {
  MW_CLASS(ProjectileSpawner)

 public:
  ProjectileSpawner();
  // A copy starts with its timer at 0 and no directions: Start makes them.
  ProjectileSpawner* Clone() const override;
  void Start() override;
  void Update() override;

  float volleyTimer = 0.0f;  // seconds of scaled time
  std::vector<Vec2> directions;

 private:
  bool reportedPrefab_ = false;
};
