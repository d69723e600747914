/*
 * Start gathers this area's tiles once, and both contact handlers pass that list through Show,
 * which changes the flag and the alpha together. A tile created after Start is not in the list.
 */
#include "gameplay/level/switches/secrets_unlocker.h"

#include "core/factory.h"
#include "gameplay/level/switches/secrets_tiles.h"
#include "render/sprite_renderer.h"

void SecretsUnlocker::Start() {
  candidates.clear();
  tiles.clear();
  for (GameObject* tile : FindObjectsWithTag("SecretsTiles")) {
    candidates.emplace_back(tile);
    const auto* logic = tile->GetComponent<SecretsTiles>();
    // The area is a whole number but "Unlock" is compared as it stands: a tile with "Tag" 2.7 has
    // area 2 and matches "Unlock" 2, while "Unlock" 2.5 matches no tile.
    if (logic && static_cast<float>(logic->area) == Param("Unlock")) tiles.emplace_back(tile);
  }
}

void SecretsUnlocker::Show(bool revealed, float alpha) {
  for (const ObjectHandle& handle : tiles) {
    GameObject* tile = handle.Get();
    // A tile may have gone since Start; its handle then gives null and is skipped.
    if (!tile) continue;
    if (auto* logic = tile->GetComponent<SecretsTiles>()) logic->revealed = revealed;
    if (tile->spriteRenderer) tile->spriteRenderer->colour[3] = alpha;
  }
}

void SecretsUnlocker::OnTriggerEnter(GameObject* other) {
  if (other && other->m_TagString == "PLAYER") Show(true, 0.2f);
}

void SecretsUnlocker::OnTriggerExit(GameObject* other) {
  if (other && other->m_TagString == "PLAYER") Show(false, 1.0f);
}
