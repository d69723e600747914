/*
 * Keeps its owner above a miniboss chosen by scene file at start, and deactivates it together with
 * the beam once that boss no longer counts as alive. Each update first waits out the delay, then
 * needs a boss to have been found, then tests whether it lives.
 */
#include "gameplay/level/boss/parent.h"

#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/enemy_damage.h"
#include "gameplay/level/level_object_support.h"

void Parent::Start() {
  const char* name = CurrentSceneFile == "miniboss1.txt"           ? "EnemyBossOneV2"
                     : CurrentSceneFile == "minibosslaserball.txt" ? "EnemyBossOneV3"
                                                                   : nullptr;
  GameObject* found = name ? FindByGameObjectName(name) : nullptr;
  boss = ObjectHandle(found);
  foundBoss = found != nullptr;
}

void Parent::Update() {
  followTimer += GameTime.dt;
  // The delay also holds back the ending: a boss beaten during it is noticed only afterwards.
  if (followTimer < followDelay || !owner) return;
  if (!foundBoss) {
    ReportOnce(reportedBoss_, "Parent on " + owner->m_Name + ": no miniboss in " + CurrentSceneFile +
                                  "; it has nothing to follow");
    return;
  }
  GameObject* host = boss.Get();
  int32_t health = 0;
  std::string state;
  // Evaluated left to right, so nothing is queried without a host, and a failed query counts as
  // not alive. "AI_DEATH" ends the following even with health above 0.
  const bool alive = host && EnemyHealth(*host, health) && EnemyStateName(*host, state) && state != "AI_DEATH" &&
                     health > 0;
  if (alive) {
    // A boss at (2, 3) puts the owner at (2, 4.5).
    if (owner->transform && host->transform) owner->transform->position = host->transform->position + Vec2(0.0f, 1.5f);
    owner->SyncBounds();
    return;
  }
  // The boss is dying, beaten or gone: the laser goes with it.
  owner->m_IsActive = 0;
  if (GameObject* beam = FindByGameObjectName("LazerBeam")) beam->m_IsActive = 0;
}
