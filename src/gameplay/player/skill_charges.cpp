/*
 * Shows a fixed icon: Start binds a one-frame sheet and a small scale, and Update writes position
 * and frame again each frame, overriding other changes.
 */
#include "gameplay/player/skill_charges.h"

#include "core/error_log.h"
#include "core/factory.h"
#include "core/transform.h"
#include "render/sprite_renderer.h"

void SkillCharges::Start() {
  if (!owner || !owner->spriteRenderer || !owner->transform) {
    // Reported once per object, however often Start runs; Update repeats the same test and stays
    // idle.
    if (!reported_) {
      reported_ = true;
      ReportError("SkillCharges: its object needs a SpriteRenderer and a Transform; the icon is not shown");
    }
    return;
  }
  SpriteRenderer& sprite = *owner->spriteRenderer;
  sprite.spriteFile = "uilocked.dds";
  if (FactoryInstance) sprite.BindTextures(FactoryInstance->textureIds);
  sprite.frameColumn = 0;
  sprite.columns = 1.0f;
  sprite.rows = 1.0f;
  owner->transform->scale = Vec2(0.05f, 0.05f);
}

void SkillCharges::Update() {
  if (!owner || !owner->spriteRenderer || !owner->transform) return;
  owner->transform->position = Vec2(1.0f, 0.5f);
  owner->spriteRenderer->frameColumn = 0;
}
