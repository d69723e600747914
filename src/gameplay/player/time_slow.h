// The time slow, the player's fourth skill, and its meter: SkillController
// and HUDchargeBar on the object tagged "GameController" (kept across
// scenes).
//
// Holding "Skill" while the retrigger delay (0.2 s of fixed 1/60 steps) has
// run out switches the slow on or off. While on, the time scale is 0.1, the
// frame buffer shows post effect 4 with a growing intensity, and a 3 s meter
// drains by 1/60 a frame; an empty meter ends it. While off the time scale is
// 1 and the meter refills in 3 s of frame time, never past full. The lock
// ("timeSlowLocked", 1 until the level sequence unlocks the skill in
// "Level20.txt"; "SlowMoLockToggle" flips it) ignores the key and hides the
// meter. The meter is two kept objects, the "BarBase" frame and the "Bar"
// fill, shown or hidden every frame and made again if a load took them.
//
// Closing the pause menu sets the time scale to 1 and ends a running slow
// through EndSlowMotion; were the flag left set, the next frame's step would
// write 0.1 again and the slow would come back by itself after the pause.
//
// Calls: Input ("Skill", "SlowMoLockToggle"), GameTime.timeScale, the
// renderer's frame buffer, the owner's AudioSource (clip 0), the Factory.
// Called by: the main loop; SkillControllerV2 reads slowMotionActive;
// SceneManager unlocks the skill and shows the meter; the pause menu ends a
// running slow when it closes.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class HUDchargeBar : public MonoBehaviour {
  MW_BEHAVIOUR(HUDchargeBar)

 public:
  HUDchargeBar() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  // Makes the meter's objects again when they are gone.
  void EnsureBars();
  // Sets the alpha of both meter sprites.
  void SetAlpha(float alpha) const;
  // The fill for `fill` percent: its x scale and its place beside the frame.
  void Redraw(float fill) const;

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
  void UpdateTimeSlow();
  // Ends a running slow as a switch-off by the key would (time scale 1; the
  // meter stops draining and refills from the next step, the intensity
  // reached is kept); nothing when none runs.
  void EndSlowMotion();

  bool slowMotionActive = false;
  float slowScale = 0.1f;        // time scale while the slow runs
  float meterRefillTime = 3.0f;  // seconds of frame time to refill an empty meter
  float meterMax = 3.0f;         // a full meter
  float meter = 3.0f;            // meter left
  float effectIntensity = 300.0f;  // handed to the post effect
  float retriggerDelay = 0.2f;   // seconds left, fixed 1/60 steps

 private:
  HUDchargeBar* Hud() const;
  void RedrawMeter() const;
};
