// Difficulty adjusters: when this run goes worse than the earlier runs did,
// they ease three hazards. Saw blades and moving balls get slower, lasers
// stay off longer.
//
// Owns: DdaObjectList, the three adjusters made once at start-up.
// Calls: DdaCounters and DdaAverages (read only), the Factory's finds, the
// float parameters of PlatformPathFollow and ALaserDanger.
// Called by: start-up (InitDDAComputationObjects); the player's death
// handling applies every listed adjuster, in order, at every fifth death.
#pragma once

#include <memory>
#include <string>
#include <vector>

class DDAComputationObject {
 public:
  virtual ~DDAComputationObject() = default;
  // s = sum over k of w[k] * q(average k, counter k), where q(a, c) is the
  // unsigned quotient a / max(c, 1) as a float; weight 1 weighs nothing.
  float ComputeScore() const;
  // Computes the score and, when it is below 1, eases every active object
  // named `objectName` that has the adjusted behaviour.
  virtual void Apply() = 0;

  float weights[10] = {};
  std::string objectName;  // gameObjectName of the eased objects
};

// "Speed" of the PlatformPathFollow on every "SawBlade".
class SawBladeSpeed : public DDAComputationObject {
 public:
  SawBladeSpeed();
  void Apply() override;
};

// "Speed" of the PlatformPathFollow on every "MovingBall".
class BallSpeed : public DDAComputationObject {
 public:
  BallSpeed();
  void Apply() override;
};

// "ToggleOnOffMaxTimer" of the ALaserDanger on every "TovrikLaserDanger".
class LaserInterval : public DDAComputationObject {
 public:
  LaserInterval();
  void Apply() override;
};

// SawBladeSpeed, BallSpeed, LaserInterval, in this order.
extern std::vector<std::shared_ptr<DDAComputationObject>> DdaObjectList;

// Makes the three adjusters into DdaObjectList (emptied first, so a second
// start-up in one process still holds three). Start-up calls it after the
// averages of the earlier logs have been read.
void InitDDAComputationObjects();
