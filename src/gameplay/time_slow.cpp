/*
 * Creates the meter's two sprites in Start, then drives their visibility from the lock parameter,
 * which Update reads anew each frame, so an unlock shows without any notice being sent.
 */
#include "gameplay/time_slow.h"

#include "core/transform.h"
#include "gameplay/keep_across_scenes.h"
#include "render/sprite_renderer.h"

void HUDchargeBar::Start() {
  barBase = ObjectHandle(InstantiateKept("BarBase"));
  bar = ObjectHandle(InstantiateKept("Bar"));
  // Half the frame's width is cached here: a scale of 6 gives 3. Without a frame the defaults 5
  // and 2.5 stay.
  if (GameObject* frame = barBase.Get(); frame && frame->transform) {
    barWidth = frame->transform->scale.x;
    barHalfWidth = barWidth * 0.5f;
  }
}

void HUDchargeBar::SetAlpha(float alpha) const {
  for (const ObjectHandle* handle : {&barBase, &bar}) {
    GameObject* object = handle->Get();
    if (object && object->spriteRenderer) object->spriteRenderer->colour[3] = alpha;
  }
}

SkillController::SkillController() : MonoBehaviour("SkillController") { SetParameter("timeSlowLocked", 1.0f); }

void SkillController::Start() {
  HUDchargeBar* hud = owner ? owner->GetComponent<HUDchargeBar>() : nullptr;
  if (hud && Param("timeSlowLocked") != 0.0f) hud->SetAlpha(0.0f);
  if (owner) KeepAcrossScenes(*owner);
}

void SkillController::Update() {
  if (HUDchargeBar* hud = owner ? owner->GetComponent<HUDchargeBar>() : nullptr) {
    hud->SetAlpha(Param("timeSlowLocked") == 0.0f ? 1.0f : 0.0f);
  }
}
