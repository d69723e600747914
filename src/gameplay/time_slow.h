// The time-slow skill and its meter: SkillController on the object tagged
// "GameController" and HUDchargeBar, which makes the meter's "BarBase" frame
// and "Bar" fill.
//
// This form holds the lock ("timeSlowLocked", 1 until the level sequence
// unlocks the skill in "Level20.txt") and shows the meter only while the
// skill is unlocked; the slow motion itself grows here later.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class HUDchargeBar : public MonoBehaviour {
  MW_BEHAVIOUR(HUDchargeBar)

 public:
  HUDchargeBar() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  // Sets the alpha of both meter sprites.
  void SetAlpha(float alpha) const;

  ObjectHandle barBase;       // the "BarBase" frame
  ObjectHandle bar;           // the "Bar" fill
  float barWidth = 5.0f;      // world units
  float barHalfWidth = 2.5f;  // world units
};

class SkillController : public MonoBehaviour {
  MW_BEHAVIOUR(SkillController)

 public:
  SkillController();
  void Start() override;
  void Update() override;

  bool slowMotionActive = false;
};
