/*
 * Chooses a boss by scene file at start, then polls its health each frame until the barrier can be
 * deactivated.
 */
#include "gameplay/level/boss/boss_room_barrier_behaviour.h"

#include "audio/audio_source.h"
#include "core/factory.h"
#include "core/globals.h"
#include "gameplay/enemy_damage.h"

void BossRoomBarrierBehaviour::Start() {
  const char* name = CurrentSceneFile == "minibossArena.txt"       ? "EnemyBossOneV4"
                     : CurrentSceneFile == "minibosslaserball.txt" ? "EnemyBossOneV3"
                                                                   : nullptr;
  GameObject* found = name ? FindByGameObjectName(name) : nullptr;
  boss = ObjectHandle(found);
  // Kept beside the handle, because an empty handle alone cannot tell a boss never found from one
  // that has gone since.
  foundBoss = found != nullptr;
}

void BossRoomBarrierBehaviour::Update() {
  if (!foundBoss || !owner) return;  // without a boss the barrier simply stays
  GameObject* host = boss.Get();
  int32_t health = 0;
  // A host that reports no enemy health keeps the barrier closed, just as positive health does.
  if (host && (!EnemyHealth(*host, health) || health > 0)) return;
  // The boss has no hit points left, or is gone altogether.
  if (owner->audioSource && !owner->audioSource->clips.empty()) owner->audioSource->Play(0);
  owner->m_IsActive = 0;
}
