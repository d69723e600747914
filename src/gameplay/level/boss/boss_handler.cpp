/*
 * Opens and shuts an arena through blockade handles gathered at start. Until the boss flag is set,
 * every update makes the blockades passable again; the player's entry reverses that and sets the
 * flag. Without the flag the next update would undo the closing.
 */
#include "gameplay/level/boss/boss_handler.h"

#include "core/factory.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

void BossHandler::Start() {
  blockades.clear();
  for (GameObject* blockade : FindObjectsByGameObjectName("Blockade")) blockades.emplace_back(blockade);
}

void BossHandler::Update() {
  if (spawned) return;
  // Open: the blockades are neither seen nor felt until the boss comes.
  for (const ObjectHandle& handle : blockades) {
    GameObject* blockade = handle.Get();
    if (!blockade) continue;
    if (blockade->spriteRenderer && blockade->spriteRenderer->colour[3] == 1.0f) blockade->spriteRenderer->colour[3] = 0.0f;
    if (blockade->collider && blockade->collider->m_IsTrigger == 0) blockade->collider->m_IsTrigger = 1;
  }
}

void BossHandler::OnTriggerEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  for (const ObjectHandle& handle : blockades) {
    GameObject* blockade = handle.Get();
    if (!blockade) continue;
    // An alpha of 0.5, which Update leaves alone, also becomes 1 here.
    if (blockade->spriteRenderer && blockade->spriteRenderer->colour[3] != 1.0f) blockade->spriteRenderer->colour[3] = 1.0f;
    if (blockade->collider && blockade->collider->m_IsTrigger != 0) blockade->collider->m_IsTrigger = 0;
  }
  // Placed after the loop, so a later entry still restores the blockades but spawns nothing.
  if (spawned) return;
  // Set before the spawn is tried, so a failed prefab still leaves the arena shut and is not tried
  // again.
  spawned = true;
  GameObject* boss = InstantiateOrReport("EnemyBossOne", "BossHandler", reportedPrefab_);
  if (!boss) return;
  const Vec2 at = owner && owner->transform ? owner->transform->position : Vec2();
  if (boss->transform) boss->transform->position = at + Vec2(0.0f, 4.0f);
  boss->SyncBounds();
  spawnedBoss = ObjectHandle(boss);
}
