/*
 * Turns a single player touch into a timed spray, a health loss and a changed sprite. The switched
 * flag both blocks a second press and starts the timer in the update. Handles gathered at start
 * are checked again at each use, so objects that have gone are skipped.
 */
#include "gameplay/level/boss/miniboss2_switch.h"

#include "core/factory.h"
#include "core/timer.h"
#include "gameplay/enemy_damage.h"
#include "gameplay/level/level_object_support.h"
#include "particles/particle_system.h"
#include "render/sprite_renderer.h"

void Miniboss2Switch::Start() {
  boss = ObjectHandle(FindByGameObjectName("EnemyBossOneV3"));
  sprays.clear();
  for (GameObject* spray : FindObjectsByGameObjectName("WaterSpray")) sprays.emplace_back(spray);
}

void Miniboss2Switch::SetSprays(bool on) {
  for (const ObjectHandle& handle : sprays) {
    GameObject* spray = handle.Get();
    ParticleSystem* effect = spray ? spray->particleSystem : nullptr;
    auto emitter = effect ? effect->FindEmitter("ParticleEmitter0") : nullptr;
    if (emitter) {
      emitter->m_emit_active = on;
    } else if (spray) {
      ReportOnce(reportedSpray_, "Miniboss2Switch: a \"WaterSpray\" has no \"ParticleEmitter0\"; it does not spray");
    }
  }
}

void Miniboss2Switch::OnTriggerEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || switched || !owner) return;
  SetSprays(true);
  GameObject* host = boss.Get();
  int32_t health = 0;
  if (host && EnemyHealth(*host, health)) {
    // Reads, then writes back one less, so 5 becomes 4; nothing here clamps the result at 0.
    SetEnemyHealth(*host, health - 1);
  } else {
    ReportOnce(reportedBoss_, "Miniboss2Switch on " + owner->m_Name + ": no \"EnemyBossOneV3\" to hurt");
  }
  if (owner->spriteRenderer) SetSpriteImage(*owner->spriteRenderer, pressedSprite, reportedSprite_);
  // Reached with or without a boss, so the press is used up either way.
  switched = true;
}

void Miniboss2Switch::Update() {
  if (!switched) return;
  sprayTimer += GameTime.dt;
  if (sprayTimer >= sprayTime) SetSprays(false);  // and every frame after
}
