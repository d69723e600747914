#include "gameplay/level/platforms/moving_platforms.h"

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "physics/rigid_body.h"

MovingPlatforms::MovingPlatforms() : MonoBehaviour("MovingPlatforms") {
  SetParameter("horizontal", 0.0f);    // 1: travel along x
  SetParameter("vertical", 1.0f);      // 1: travel along y
  SetParameter("inverseStart", 0.0f);  // 1: start in the negative direction
  SetParameter("distance", 3.0f);      // world units end to end
  SetParameter("movespeed", 3.0f);     // world units per second
}

void MovingPlatforms::ReadParameters() {
  isHorizontal = Param("horizontal") == 1.0f;
  isVertical = Param("vertical") == 1.0f;
  isInverseStart = Param("inverseStart") == 1.0f;
  travelDistance = Param("distance");
  moveSpeed = Param("movespeed");
}

void MovingPlatforms::InitDirection() {
  if (isHorizontal) direction = isInverseStart ? Vec2(-1.0f, -0.0f) : Vec2(1.0f, 0.0f);
  if (isVertical) direction = isInverseStart ? Vec2(-0.0f, -1.0f) : Vec2(0.0f, 1.0f);
  initialDirection = direction;
}

void MovingPlatforms::Start() {
  idle_ = !owner || !owner->rigidBody || !owner->transform;
  if (idle_) {
    ReportOnce(reportedNoBody_, "MovingPlatforms on " + (owner ? owner->m_Name : std::string("?")) +
                                    ": no RigidBody2D to drive; the platform stands still");
    return;
  }
  startPosition = owner->transform->position;
  ReadParameters();
  InitDirection();
}

void MovingPlatforms::Update() {
  if (idle_ || !owner->rigidBody || !owner->transform) return;
  const float dt = GameTime.dt;
  reverseTimer -= dt;
  Transform& t = *owner->transform;
  const Vec2 p = t.position;  // the turn test looks at where the frame began
  if (ActivePlayerIsDead()) {
    t.position = startPosition;
    direction = initialDirection;
  }

  // The velocity relaxes toward direction x moveSpeed: a braking force
  // -v x m while it has any part along the direction (NaN included), then the
  // drive force direction x moveSpeed x m, each as force / mass x dt.
  RigidBody2D& body = *owner->rigidBody;
  const float m = body.m_Mass;
  const float along = Dot(body.velocity, direction);
  if (along != 0.0f || along != along) body.velocity += (body.velocity * -m) / m * dt;
  body.velocity += (direction * moveSpeed * m) / m * dt;

  if (reverseTimer > 0.0f) return;
  const float half = travelDistance * 0.5f;
  bool reverse = false;
  if (isHorizontal && (p.x > startPosition.x + half || p.x < startPosition.x - half)) reverse = true;
  if (isVertical && (p.y > startPosition.y + half || p.y < startPosition.y - half)) reverse = true;
  if (reverse) {
    body.velocity = Vec2(0.0f, 0.0f);
    direction = -direction;
    reverseTimer = reverseCooldown;
  }
}

void MovingPlatforms::OnCollisionStay(GameObject* other) {
  if (!isHorizontal || !other || other->m_TagString != "PLAYER" || !other->transform) return;
  if (!owner->transform || !owner->rigidBody) return;
  if (!(other->transform->position.y > owner->transform->position.y)) return;
  // The platform's own step: the world moves it by v x dt x timeScale.
  other->transform->position.x += GameTime.dt * GameTime.timeScale * owner->rigidBody->velocity.x;
}
