/*
 * Spawns three pieces at the owner's position in a single update, adds a velocity step to each,
 * then switches the owner off; done keeps a further update from repeating the burst.
 */
#include "gameplay/level/effects/chunk_effect.h"

#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "physics/rigid_body.h"

float ChunkKickX(float u) {
  // u = 0.1 gives -320 and stays; u = 0.375 gives -100, moved to 100; u = 0.6 gives 80, moved to
  // 280.
  float x = u * 800.0f - 400.0f;
  // The test is signed: (-200, 0] goes to (0, 200] and (0, 200) to (200, 400).
  if ((x > 0.0f && x < 200.0f) || (x > -200.0f && x <= 0.0f)) x += 200.0f;
  return x;
}

void ChunkEffect::Update() {
  if (!done) {
    for (int i = 0; i < 3; ++i) {
      GameObject* chunk = InstantiateOrReport("chunk", "ChunkEffect", reportedPrefab_);
      // A failed spawn ends the burst, and done is still set, so it is not retried.
      if (!chunk) break;
      if (chunk->transform && owner->transform) chunk->transform->position = owner->transform->position;
      chunk->SyncBounds();
      const float u1 = RandomRange(0.0f, 1.0f);
      const float u2 = RandomRange(0.0f, 1.0f);
      const float y = u1 * 100.0f + 300.0f;
      const float x = ChunkKickX(u2);
      if (RigidBody2D* body = chunk->rigidBody) {
        // With y = 360, mass 2 and dt 1/60 the upward step is 2 x 360 / 2 / 60 = 6.
        body->velocity += Vec2(2.0f * x / body->m_Mass * GameTime.dt, 2.0f * y / body->m_Mass * GameTime.dt);
      }
    }
    done = true;
  }
  owner->m_IsActive = 0;
}
