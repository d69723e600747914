/*
 * Chooses the pickup's icon once at start and deactivates the object when the player touches it.
 */
#include "gameplay/player/skill_unlock.h"

#include "core/factory.h"
#include "render/sprite_renderer.h"

SkillUnlock::SkillUnlock() : MonoBehaviour("SkillUnlock") { SetParameter("Unlock", 0.0f); }

void SkillUnlock::Start() {
  // The cast drops the fraction: 3.9 counts as 3, while 0.9 becomes 0 and keeps the prefab's
  // sprite.
  const int skill = static_cast<int>(Param("Unlock"));
  if (skill < 1 || skill > 3 || !owner || !owner->spriteRenderer) return;
  owner->spriteRenderer->spriteFile = "uidash3charge.dds";
  if (FactoryInstance) owner->spriteRenderer->BindTextures(FactoryInstance->textureIds);
}

void SkillUnlock::OnTriggerEnter(GameObject* other) {
  if (owner && other && other->m_TagString == "PLAYER") owner->m_IsActive = 0;
}
