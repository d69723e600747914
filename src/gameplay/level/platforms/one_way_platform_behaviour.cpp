#include "gameplay/level/platforms/one_way_platform_behaviour.h"

#include <algorithm>

#include "core/transform.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

bool OneWayPlatformBehaviour::Listed(const GameObject* other) const {
  return other && std::find(passengerTags.begin(), passengerTags.end(), other->m_TagString) != passengerTags.end();
}

// Runs before the frame's physics step: a change made by a contact shows in
// the collider from the next frame on.
void OneWayPlatformBehaviour::Update() { OwnCollider(*this)->m_IsTrigger = isSolid ? 0 : 1; }

void OneWayPlatformBehaviour::OnTriggerStay(GameObject* other) {
  if (!Listed(other) || !other->transform || !other->rigidBody || !owner->transform) return;
  // Standing or falling, centre at or above the platform's.
  if (other->transform->position.y >= owner->transform->position.y && other->rigidBody->velocity.y <= 0.0f) {
    isSolid = true;
  }
}

void OneWayPlatformBehaviour::OnCollisionStay(GameObject* other) {
  if (!Listed(other) || !other->transform || !owner->transform) return;
  if (other->transform->position.y > owner->transform->position.y) isSolid = true;
}

void OneWayPlatformBehaviour::OnCollisionExit(GameObject* other) {
  if (Listed(other)) isSolid = false;
}
