/*
 * Drives enemies that chase the player directly and switch to a node path when that fails. Each
 * Update either takes one step and returns false, or names the next state and returns Finish,
 * which raises restart so that the next entry sets itself up again. Paths come from FindPath as a
 * queue whose front is the node to reach next, popped on arrival. The senses and the look
 * direction live in AIIntel, so turning the enemy also decides what its ledge, wall and sight
 * tests see.
 */
#include "ai/hunter_actions.h"

#include <cmath>

#include "ai/action_support.h"
#include "ai/ai_intel.h"
#include "ai/path_finder.h"
#include "core/transform.h"
#include "physics/raycast.h"
#include "physics/rigid_body.h"

using namespace ai_support;

namespace {

// The walker's height steps toward a node: a jump while it is not rising and
// the node is higher, a damped rise when the node is lower.
void ClimbToward(AIIntel& intel, const Vec2& node) {
  RigidBody2D* body = intel.owner ? intel.owner->rigidBody : nullptr;
  if (!body) return;
  const Vec2 at = intel.Position();
  // The velocity test keeps a jump from being kicked again while it still rises; a node still
  // higher gets another kick once the rise has ended.
  if (node.y - at.y > 0.001f && body->velocity.y <= 0.0f) {
    Kick(intel, Vec2(0.0f, 500.0f));
  } else if (node.y < at.y && body->velocity.y > 0.0f) {
    // Applied once per call, not per second: ten calls leave about 35% of the upward speed.
    body->velocity.y *= 0.9f;
  }
}

}  // namespace

// --- AIHunterHunt ------------------------------------------------------------------

bool AIHunterHunt::Update(AIIntel& intel) {
  if (restart) chaseTimer = 0.0f;  // restart stays set until the chase step clears it
  chaseTimer += ScaledDt();
  // Ledge and wall count only on the ground, since a jump has no floor ahead of it. This comes
  // before the attack test in ChaseStep, so a chase that has run out hands over even beside the
  // player.
  if (chaseTimer > 3.0f || (intel.IsGrounded() && (intel.IsLedgeAhead() || intel.IsWallAhead()))) {
    nextState = "AI_PATHFIND";
    return Finish(*this);
  }
  return ChaseStep(intel);
}

// The order matters: attack range first, then height, then the step, then the line test. A player
// 1.5 units higher passes the 2 unit limit, so one step is taken before the last test hands over
// to the path.
bool AIHunterHunt::ChaseStep(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  const Vec2 target = PlayerPosition(intel);
  if (intel.IsGrounded() && (target - t->position).Length() < 1.0f) {
    nextState = "AI_ATTACK";
    return Finish(*this);
  }
  if (target.y - t->position.y > 2.0f) {
    nextState = "AI_PATHFIND";
    return Finish(*this);
  }
  MoveTowardsX(t->position, target.x, 2.5f * PlainDt());
  intel.FaceDirection(target.x > t->position.x ? 1.0f : -1.0f);
  if (intel.HasClearLineToPlayer() && target.y - t->position.y <= 0.0f) {
    restart = false;
    return false;
  }
  nextState = "AI_PATHFIND";
  return Finish(*this);
}

// --- AIPathFollow ------------------------------------------------------------------

AIPathFollow* AIPathFollow::Clone() const {
  // Planning happens only while restart is set. A copy taken in mid-walk therefore finishes on its
  // first update, and the entry after that plans a path of its own.
  auto* copy = new AIPathFollow(*this);
  copy->path.clear();
  copy->pathTimer = 0.0f;
  copy->goal = Vec2();
  copy->directChase = false;
  return copy;
}

bool AIPathFollow::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  const Vec2 p = PlayerPosition(intel);
  if (restart) {
    pathTimer = 0.0f;
    directChase = false;
    walkSpeed = 9.0f;
    nextState = "AI_PATHFIND";
    goal = p;
    path = FindPath(t->position, goal);
    // A first node that does not lie between the enemy and the player is behind it.
    if (path.size() == 2 && (p.x - path.front().x) * (path.front().x - t->position.x) < 0.0f) path.pop_front();
    if (path.size() == 1) directChase = intel.HasClearLineToPlayer();
    restart = false;
  }
  // The clear line was checked when planning and is not checked again in flight; the 3 s limit
  // forces a new plan instead.
  if (directChase) {
    pathTimer += PlainDt();
    if (pathTimer > 3.0f) {
      nextState = "AI_PATHFIND";
      return Finish(*this);
    }
    nextState = "AI_HUNT";
    const Vec2 target = p + Vec2(0.0f, 1.5f);
    const Vec2 d = target - t->position;
    const float distance = d.Length();
    // Besides ending the flight, this keeps the division below away from a zero distance.
    if (distance < 0.1f) return Finish(*this);
    t->position += d / distance * (walkSpeed * 1.5f * PlainDt());
    restart = false;
    return false;
  }
  // The path leads to where the player stood at planning time. A player 5 units from there keeps
  // the path; at 6.5 the state is left for a new plan.
  if ((p - goal).Length() > 6.0f) {
    goal = p;
    nextState = "AI_PATHFIND";
    return Finish(*this);
  }
  return WalkPath(intel);
}

bool AIPathFollow::WalkPath(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  if (path.empty()) {
    nextState = "AI_HUNT";
    return Finish(*this);
  }
  // Copied, not referenced, because pop_front below destroys the front element.
  const Vec2 node = path.front();
  DebugLine(t->position, node);
  RigidBody2D* body = intel.owner->rigidBody;
  if (body && body->m_GravityScale > 0.0f) {
    ClimbToward(intel, node);
    TurnToSign(intel, node.x > t->position.x ? 1.0f : -1.0f);
    // Reaching the node's x is not enough: a node 3 units overhead stays at the front, so
    // ClimbToward keeps working toward it.
    if (MoveTowardsX(t->position, node.x, walkSpeed * PlainDt()) && (node - t->position).Length() < 1.0f) {
      path.pop_front();
    }
  } else if (MoveTowards(t->position, node, walkSpeed * PlainDt(), 0.1f)) {
    path.pop_front();
  }
  if (path.empty()) {
    nextState = "AI_HUNT";
    return Finish(*this);
  }
  return false;
}

// --- AIHunterHuntV2 ----------------------------------------------------------------

void AIHunterHuntV2::RegisterParameters(AIIntel& intel) { RegisterDefault(intel, "DontKill", 0.0f); }

// These are fields of the shared AIIntel, so they stay in force for later states until something
// sets them again.
void AIHunterHuntV2::Start(AIIntel& intel) {
  intel.groundProbeLength = 1.0f;
  intel.sightRange = 200.0f;
  intel.wallProbeLength = 1.0f;
}

// Only notes the contact; Update acts on it, since this handler cannot return a finished state. An
// enemy at x 7 touching one at 5 stores +2, and the sign later picks the push.
void AIHunterHuntV2::OnTriggerEnter(AIIntel& intel, GameObject* other) {
  if (!other || other->m_TagString != "ENEMY" || !other->transform) return;
  enemyContactOffset = other->transform->position.x - intel.Position().x;
}

void AIHunterHuntV2::RequestPath(AIIntel& intel) { path = FindPath(intel.Position(), PlayerPosition(intel)); }

bool AIHunterHuntV2::Catch(AIIntel& intel) {
  StartClipOnce(*this, intel, 0);
  if (intel.ParamOrZero("DontKill") == 1.0f) {
    holdingCatch = true;
    restart = false;
    return false;
  }
  // The return home depends on the kill succeeding. If it does not, the hunter stays where it is
  // but still goes to idle.
  if (KillPlayer(intel.Player())) {
    intel.SetPosition(intel.homePosition);
    intel.lookDirection = intel.homeLookDirection;
    intel.facingSign = intel.homeFacingSign;  // the x scale stays as it is
  }
  nextState = "AI_IDLE";
  return Finish(*this);
}

bool AIHunterHuntV2::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  if (restart) {
    StartClipOnce(*this, intel, 2);
    SetGreenBlue(intel, 1.0f);
    startX = t->position.x;
    charging = false;
    followingPath = false;
    enemyContactOffset = 0.0f;
    holdingCatch = false;
    restart = false;
    nextState = "AI_HUNT";
  }
  // Tested before the charge and the path, so touching another enemy interrupts either.
  if (enemyContactOffset != 0.0f) {
    Kick(intel, Vec2(enemyContactOffset > 0.0f ? 5.0f : -5.0f, 0.0f));
    nextState = "AI_STUN";
    return Finish(*this);
  }
  if (charging) {
    // Charge returns true only through Finish, so restart ends up matching the result either way.
    restart = Charge(intel);
    return restart;
  }
  if (!followingPath) {
    const Vec2 p = PlayerPosition(intel);
    // A catch that does not kill holds the player with its own clip: the
    // hunt's clip comes back only once the player gets away.
    if (holdingCatch && std::fabs(p.x - t->position.x) >= 0.1f) holdingCatch = false;
    if (!holdingCatch) StartClipOnce(*this, intel, 2);
    intel.FaceDirection(t->position.x > p.x ? 1.0f : -1.0f);
    // Planning here falls through to FollowPath in the same frame. When only the sight test below
    // fails, the hunter still takes its direct step and the path begins on the next frame.
    if (intel.IsLedgeAhead() || std::fabs(p.y - t->position.y) > verticalTolerance) {
      followingPath = true;
      RequestPath(intel);
    } else {
      if (!intel.CanSeePlayer(false)) {
        followingPath = true;
        RequestPath(intel);
      }
      // With chargeDistance 4 and an entry at x 10, the charge is set at x 5.9. It moves from the
      // next frame, and goes ahead of a path requested in this one.
      if (!charging && std::fabs(startX - t->position.x) > chargeDistance) {
        SetGreenBlue(intel, 0.0f);  // red: the charge begins
        charging = true;
      }
      if (!MoveTowardsX(t->position, p.x, approachSpeed * PlainDt())) return false;
      return Catch(intel);
    }
  }
  if (FollowPath(intel)) {
    nextState = "AI_HUNT";
    followingPath = false;
    // The next entry takes startX anew, so the distance before a charge is counted from where the
    // path ended.
    return Finish(*this);
  }
  restart = false;
  return false;
}

// Nothing turns the hunter while it charges, so it runs straight on even if the player slips
// behind it. The player is looked for before the wall, so a catch right at a wall still counts.
bool AIHunterHuntV2::Charge(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  t->position += intel.lookDirection * (chargeSpeed * ScaledDt());
  float reach = 0.5f;
  if (RaycastFirstWithTag(t->position, intel.lookDirection, reach, "PLAYER")) return Catch(intel);
  if (intel.IsWallAhead()) {
    Kick(intel, Vec2(intel.lookDirection.x < 0.0f ? 5.0f : -5.0f, 0.0f));  // pushed back off the wall
    SetGreenBlue(intel, 1.0f);
    nextState = "AI_STUN";
    return Finish(*this);
  }
  return false;
}

bool AIHunterHuntV2::FollowPath(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  if (path.empty()) return true;
  const Vec2 node = path.front();
  DebugLine(t->position, node);
  TurnToSign(intel, t->position.x > node.x ? 1.0f : -1.0f);
  ClimbToward(intel, node);
  MoveTowardsX(t->position, node.x, 5.0f * PlainDt());
  if ((node - t->position).Length() < 1.0f) path.pop_front();
  const Vec2 p = PlayerPosition(intel);
  // Ends the path early, with nodes left over, once direct chasing works again. Update leaves
  // direct chasing above the tolerance and this resumes below it, so a difference of exactly the
  // tolerance switches neither way.
  if (!intel.IsLedgeAhead() && intel.CanSeePlayer(false) && std::fabs(p.y - t->position.y) < verticalTolerance) {
    return true;
  }
  return path.empty();
}
