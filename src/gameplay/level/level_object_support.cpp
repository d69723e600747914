/*
 * Shared lookups that answer null or false when something is missing, so callers can carry on; two
 * of them also report the gap through a flag the caller owns.
 */
#include "gameplay/level/level_object_support.h"

#include "core/error_log.h"
#include "core/factory.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "render/sprite_renderer.h"

// The flag, not the text, decides: a caller using one flag for two messages gets only the first.
void ReportOnce(bool& reported, const std::string& message) {
  if (reported) return;
  reported = true;
  ReportError(message);
}

PlayerHealth* HealthOfPlayer(const GameObject* player) {
  const auto* controller = GetComponentOf<PlayerController>(player);
  return controller ? controller->Health() : nullptr;
}

// A missing player or health counts as not dead.
bool ActivePlayerIsDead() {
  const PlayerHealth* health = HealthOfPlayer(FindWithTag("PLAYER"));
  return health && health->isDead;
}

bool SetSpriteImage(SpriteRenderer& sprite, const std::string& file, bool& reported) {
  if (!FactoryInstance) return false;
  auto found = FactoryInstance->textureIds.find(file);
  // Checked before either field is written, so file name and texture id never disagree after a
  // failure.
  if (found == FactoryInstance->textureIds.end()) {
    ReportOnce(reported, "No sprite \"" + file + "\" in Sprites; the object keeps its image");
    return false;
  }
  sprite.spriteFile = file;
  sprite.textureId = static_cast<uint32_t>(found->second);
  return true;
}

GameObject* InstantiateOrReport(const std::string& prefab, const std::string& who, bool& reported) {
  if (FactoryInstance && FactoryInstance->GetPrefab(prefab)) return FactoryInstance->Instantiate(prefab);
  ReportOnce(reported, who + ": no prefab \"" + prefab + "\"; it goes on without it");
  return nullptr;
}
