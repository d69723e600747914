/*
 * Looks the player up once in Start and moves towards that object every frame, staying put when it
 * or a transform is missing.
 */
#include "gameplay/level/hazards/projectile_chase_helper.h"

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"

ProjectileChaseHelper* ProjectileChaseHelper::Clone() const {
  auto* copy = new ProjectileChaseHelper(*this);
  copy->target.Reset();
  return copy;
}

void ProjectileChaseHelper::Start() { target = ObjectHandle(FindWithTag("PLAYER")); }

void ProjectileChaseHelper::Update() {
  GameObject* chased = target.Get();
  if (!chased || !chased->transform || !owner->transform) return;
  // Speed 1 with dt 0.02 at time scale 0.5 moves 0.01.
  const float step = GameTime.dt * Param("Speed") * GameTime.timeScale;
  MoveTowards(owner->transform->position, chased->transform->position, step, 0.1f);
}
