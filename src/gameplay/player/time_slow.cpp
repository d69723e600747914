/*
 * Turns the skill key into a time-scale switch and draws the meter that limits it. Update first
 * makes sure the bars exist and sets their alpha, then counts down the retrigger delay;
 * UpdateTimeSlow runs only once that delay is below zero. That step handles the key, then drains
 * or refills the meter and redraws the fill through the HUDchargeBar on the same owner. Without a
 * HUDchargeBar the slow still works, but no meter is drawn.
 */
#include "gameplay/player/time_slow.h"

#include "audio/audio_source.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/keep_across_scenes.h"
#include "render/frame_buffer.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

namespace {
constexpr float kFixedStep = 0.016666668f;
constexpr int kSlowEffect = 4;

void SetPostEffect(float intensity, int effect) {
  if (!OpenglSystemInstance || !OpenglSystemInstance->frameBuffer) return;
  FrameBuffer& fb = *OpenglSystemInstance->frameBuffer;
  fb.size = 0.05f;
  fb.intensity = intensity;
  fb.effect = effect;
}
}  // namespace

void HUDchargeBar::Start() {
  EnsureBars();
  // The frame's own scale gives the full width Redraw works from; without a frame the defaults 5
  // and 2.5 stay.
  if (GameObject* frame = barBase.Get(); frame && frame->transform) {
    barWidth = frame->transform->scale.x;
    barHalfWidth = barWidth * 0.5f;
  }
}

void HUDchargeBar::EnsureBars() {
  if (!barBase.Get()) barBase = ObjectHandle(InstantiateKept("BarBase"));
  if (!bar.Get()) bar = ObjectHandle(InstantiateKept("Bar"));
}

void HUDchargeBar::SetAlpha(float alpha) const {
  for (const ObjectHandle* handle : {&barBase, &bar}) {
    GameObject* object = handle->Get();
    if (object && object->spriteRenderer) object->spriteRenderer->colour[3] = alpha;
  }
}

void HUDchargeBar::Redraw(float fill) const {
  GameObject* frame = barBase.Get();
  GameObject* fillObject = bar.Get();
  if (!frame || !fillObject || !frame->transform || !fillObject->transform) return;
  // With a width of 5 and a fill of 50, the scale is 2.5 and the centre moves 2.5 / 105 * 50,
  // about 1.19, to the left.
  fillObject->transform->scale.x = barWidth / 100.0f * fill;
  // The fill's left end stays near the frame's: the divisor has always been 105.
  fillObject->transform->position.x = frame->transform->position.x - barHalfWidth / 105.0f * (100.0f - fill);
  fillObject->transform->position.y = frame->transform->position.y;
}

SkillController::SkillController() : MonoBehaviour("SkillController") { SetParameter("timeSlowLocked", 1.0f); }

HUDchargeBar* SkillController::Hud() const { return GetComponentOf<HUDchargeBar>(owner); }

void SkillController::Start() {
  HUDchargeBar* hud = Hud();
  if (hud && Param("timeSlowLocked") != 0.0f) hud->SetAlpha(0.0f);
  meter = meterMax;
  if (owner) KeepAcrossScenes(*owner);
}

void SkillController::Update() {
  if (HUDchargeBar* hud = Hud()) {
    hud->EnsureBars();
    hud->SetAlpha(Param("timeSlowLocked") == 0.0f ? 1.0f : 0.0f);
  }
  if (Input::GetKeyDown("SlowMoLockToggle") != 0) {
    SetParameter("timeSlowLocked", Param("timeSlowLocked") == 1.0f ? 0.0f : 1.0f);
  }
  retriggerDelay -= kFixedStep;
  if (retriggerDelay < 0.0f) UpdateTimeSlow();
}

void SkillController::RedrawMeter() const {
  if (HUDchargeBar* hud = Hud()) hud->Redraw(meter / meterMax * 100.0f);
}

void SkillController::EndSlowMotion() {
  if (!slowMotionActive) return;
  slowMotionActive = false;
  GameTime.timeScale = 1.0f;
}

void SkillController::UpdateTimeSlow() {
  const bool held = Input::GetKey("Skill") == 1;
  // Restarting the delay blocks this whole step, drain and refill included, for about twelve
  // frames; a key still held after that toggles an unlocked slow again.
  if (held) retriggerDelay = 0.2f;
  if (held && Param("timeSlowLocked") == 0.0f) {
    retriggerDelay = 0.2f;
    if (slowMotionActive) {
      slowMotionActive = false;
      GameTime.timeScale = 1.0f;
    } else {
      slowMotionActive = true;
      if (owner && owner->audioSource) owner->audioSource->Play(0);
      GameTime.timeScale = slowScale;
    }
  }
  if (slowMotionActive) {
    if (meter > 0.0f) {
      GameTime.timeScale = 0.1f;
      SetPostEffect(effectIntensity, kSlowEffect);
      meter -= kFixedStep;
      // Closes a fixed share of the gap to 1500 each step: from 300 the first adds 1200 / 3 / 60,
      // about 6.7, and later ones add less.
      effectIntensity += (1500.0f - effectIntensity) / meterMax * kFixedStep;
      RedrawMeter();
    }
    if (meter <= 0.0f) {
      slowMotionActive = false;
      GameTime.timeScale = 1.0f;
      effectIntensity = 300.0f;
    }
  }
  // Not an else: a slow that ended just above, by key or empty meter, drops the effect and starts
  // refilling in this same call.
  if (!slowMotionActive) {
    SetPostEffect(effectIntensity, 0);
    GameTime.timeScale = 1.0f;
    if (meter < meterMax) {
      // Refilled, never past full.
      meter += meterMax / meterRefillTime * GameTime.dt;
      if (meter > meterMax) meter = meterMax;
      RedrawMeter();
    }
  }
}
