#include "gameplay/level/drone/drone_ball.h"

#include <cmath>

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"

DroneBall::DroneBall() : MonoBehaviour("DroneBall") {
  SetParameter("Dist", 0.02f);        // stop radius around the target point, units
  SetParameter("MaxDist", 0.02f);     // beyond this distance the speed doubles again
  SetParameter("Speed", 100.0f);      // the body moves at 2 x or 4 x this, units per second
  SetParameter("TimeElapsed", 0.0f);  // the ball's clock, seconds of scaled time
  SetParameter("FollowPlayer", 0.0f); // above 0: fly after the player; else stand still
  SetParameter("StartTimer", 0.0f);   // above 0: the clock runs
  SetParameter("OffSetX", 0.5f);      // x offset of the target point from the player
  SetParameter("TimeLimit1", 10.0f);  // seconds: the bounds of the sprite rows
  SetParameter("TimeLimit2", 20.0f);
  SetParameter("TimeLimit3", 40.0f);
}

void DroneBall::Start() { player = ObjectHandle(FindWithTag("PLAYER")); }

void DroneBall::Update() {
  if (Param("FollowPlayer") > 0.0f) {
    FollowPlayer();
  } else if (owner->rigidBody) {
    owner->rigidBody->velocity = Vec2(0.0f, 0.0f);
  }
  if (Param("StartTimer") > 0.0f) {
    SetParameter("TimeElapsed", Param("TimeElapsed") + GameTime.dt * GameTime.timeScale);
  }
  UpdateAnimationRow();
}

void DroneBall::FollowPlayer() {
  RigidBody2D* body = owner->rigidBody;
  if (!body || !owner->transform) return;
  GameObject* target = player.Get();
  if (!target || !target->transform) {
    body->velocity = Vec2(0.0f, 0.0f);  // no player to follow: stand
    return;
  }
  const Vec2 goal = target->transform->position + Vec2(Param("OffSetX"), 1.0f);
  const Vec2 d = goal - owner->transform->position;
  const float q = d.x * d.x + d.y * d.y;
  const float dist = Param("Dist");
  // Exactly on the goal there is no direction to fly in (and a zero stop
  // radius would divide by zero).
  if (q < dist * dist || q == 0.0f) {
    body->velocity = Vec2(0.0f, 0.0f);
    return;
  }
  const float length = std::sqrt(q);
  Vec2 v = d * (2.0f * Param("Speed") / length);
  const float far = Param("MaxDist");
  if (q > far * far) v = v * 2.0f;
  body->velocity = v;
}

void DroneBall::UpdateAnimationRow() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  const float t = Param("TimeElapsed");
  if (Param("TimeLimit1") >= t) sprite->animationRow = 3;
  if (t > Param("TimeLimit1")) sprite->animationRow = 0;
  if (t > Param("TimeLimit2")) sprite->animationRow = 1;
  if (t > Param("TimeLimit3")) sprite->animationRow = 2;
}
