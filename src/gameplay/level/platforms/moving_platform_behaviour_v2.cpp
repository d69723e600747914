#include "gameplay/level/platforms/moving_platform_behaviour_v2.h"

#include <cmath>

#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "physics/rigid_body.h"

MovingPlatformBehaviourV2::MovingPlatformBehaviourV2() : MonoBehaviour("MovingPlatformBehaviourV2") {
  SetParameter("Node1 X", 0.0f);  // first end point, world units
  SetParameter("Node1 Y", 0.0f);
  SetParameter("Node2 X", 0.0f);  // second end point
  SetParameter("Node2 Y", 0.0f);
  SetParameter("Speed", 0.0f);    // world units per second
  SetParameter("Starting Direction", 0.0f);  // 1: first point first, 2: second; else still
}

void MovingPlatformBehaviourV2::Start() {
  idle_ = !owner || !owner->rigidBody || !owner->transform;
  if (idle_) {
    ReportOnce(reportedNoBody_, "MovingPlatformBehaviourV2 on " + (owner ? owner->m_Name : std::string("?")) +
                                    ": no RigidBody2D to drive; the platform stands still");
    return;
  }
  node1 = Vec2(Param("Node1 X"), Param("Node1 Y"));
  node2 = Vec2(Param("Node2 X"), Param("Node2 Y"));
  startPosition = owner->transform->position;
  nodeSpacingSq = (node2 - node1).LengthSquared();
  const float start = Param("Starting Direction");
  if (start == 1.0f || start == 2.0f) {
    const Vec2 toTarget = (start == 1.0f ? node1 : node2) - startPosition;
    const float length = toTarget.Length();
    // Starting on the chosen point leaves no way to go: it stands still.
    if (length > 0.0f) direction = toTarget / length;
  }
  initialDirection = direction;
  owner->rigidBody->velocity = direction * Param("Speed");
}

void MovingPlatformBehaviourV2::ResetToStart() {
  owner->transform->position = startPosition;
  direction = initialDirection;
  owner->rigidBody->velocity = direction * Param("Speed");
}

void MovingPlatformBehaviourV2::Update() {
  if (idle_ || !owner->rigidBody || !owner->transform) return;
  currentPosition = owner->transform->position;
  // At or past either end the platform is outside the segment: it turns by
  // pi radians, every frame while it stays out.
  if ((currentPosition - node1).LengthSquared() >= nodeSpacingSq ||
      (currentPosition - node2).LengthSquared() >= nodeSpacingSq) {
    const float c = std::cos(3.1415927f), s = std::sin(3.1415927f);
    const Vec2 d = direction;
    direction = Vec2(c * d.x - s * d.y, c * d.y + s * d.x);
    owner->rigidBody->velocity = direction * Param("Speed");
  }
  if (ActivePlayerIsDead()) ResetToStart();
}

void MovingPlatformBehaviourV2::OnCollisionStay(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || !other->transform) return;
  if (!owner->transform || !owner->rigidBody) return;
  if (!(other->transform->position.y > owner->transform->position.y)) return;
  // The platform's own step: the world moves it by v x dt x timeScale.
  other->transform->position.x += GameTime.dt * GameTime.timeScale * owner->rigidBody->velocity.x;
}
