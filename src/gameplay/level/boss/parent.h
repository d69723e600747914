// Parent: keeps its object hovering 1.5 units above the miniboss of its
// scene ("EnemyBossOneV2" in "miniboss1.txt", "EnemyBossOneV3" in
// "minibosslaserball.txt", found only at Start), after holding still for
// its first 0.2 s (unscaled). Once the boss is dying, out of hit points or
// gone, the object ends itself together with the first "LazerBeam" object.
// A Parent that found no boss has nothing to follow and holds still.
//
// Calls: the Factory's finds, the boss's enemy state and health (through
// the enemy seam). Called by: the frame (Start, Update).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class Parent : public MonoBehaviour {
  MW_BEHAVIOUR(Parent)

 public:
  Parent() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;

  ObjectHandle boss;
  bool foundBoss = false;    // a boss was there at Start
  float followDelay = 0.2f;  // seconds
  float followTimer = 0.0f;  // seconds, unscaled

 private:
  bool reportedBoss_ = false;
};
