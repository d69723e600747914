/*
 * Takes debris from free flight through damping to a pinned fade; early returns in Update stop
 * each frame at the phase reached.
 */
#include "gameplay/level/effects/chunk_behavour.h"

#include <algorithm>

#include "core/timer.h"
#include "core/transform.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"

void ChunkBehavour::Start() {
  CollisionLayerIgnoreMatrix[8][30] = 1;
  CollisionLayerIgnoreMatrix[30][8] = 1;
}

void ChunkBehavour::Update() {
  delayTimer -= GameTime.dt;
  if (delayTimer > 0.0f) return;
  RigidBody2D* body = owner->rigidBody;
  if (!body || !owner->transform) return;
  // Applied per frame, not per second: a speed of 5 needs 11 frames to fall to 0.43, under the
  // limit.
  body->velocity *= 0.8f;
  // Signed: any leftward or downward speed counts as slow.
  if (!(body->velocity.x <= 0.5f && body->velocity.y <= 0.5f)) return;
  body->velocity = Vec2(0.0f, 0.0f);
  if (!pinned) {
    pinnedPosition = owner->transform->position;
    if (owner->collider) owner->collider->m_IsTrigger = 1;
    pinned = true;
  }
  // Written again every frame, so nothing else can shift the piece while it fades.
  owner->transform->position = pinnedPosition;
  SpriteRenderer* sprite = owner->spriteRenderer;
  if (!sprite) {
    owner->m_IsActive = 0;
    return;
  }
  sprite->colour[3] = std::max(0.0f, sprite->colour[3] - GameTime.dt * 0.5f);
  if (sprite->colour[3] <= 0.0f) owner->m_IsActive = 0;
}
