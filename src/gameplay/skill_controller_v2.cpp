/*
 * Start creates the dash icon and picks its frame; Update then rewrites its alpha every frame, so
 * a change to the dash lock shows without any further call.
 */
#include "gameplay/skill_controller_v2.h"

#include "gameplay/keep_across_scenes.h"
#include "render/sprite_renderer.h"

SkillControllerV2::SkillControllerV2() : MonoBehaviour("SkillControllerV2") { SetParameter("dashLocked", 1.0f); }

void SkillControllerV2::Start() {
  charges = maxCharges;
  GameObject* icon = InstantiateKept("PlayerSkill");
  playerSkillIcon = ObjectHandle(icon);
  if (icon && icon->spriteRenderer) {
    // The column equals the charge count, so three charges select column 3.
    icon->spriteRenderer->frameColumn = charges;
    if (Param("dashLocked") != 0.0f) icon->spriteRenderer->colour[3] = 0.0f;
  }
}

void SkillControllerV2::Update() {
  GameObject* icon = playerSkillIcon.Get();
  if (icon && icon->spriteRenderer) icon->spriteRenderer->colour[3] = Param("dashLocked") == 0.0f ? 1.0f : 0.0f;
}
