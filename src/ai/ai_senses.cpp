// AIIntel's senses, turning and hit responses: the probes are rays against
// objects tagged "TERRAIN" whose collider is solid; sight is a distance, a
// direction and a clear ray to the player.
#include <cmath>

#include "ai/ai_intel.h"
#include "ai/hit_responses.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/hit_boxes.h"
#include "physics/collider.h"
#include "physics/raycast.h"
#include "physics/rigid_body.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

// --- hit responses ------------------------------------------------------------------

const std::map<std::string, HitResponse>& HitResponseTable() {
  // An empty state name keeps the enemy in its current state. A whole number of 0 takes no damage
  // and also skips the flash.
  static const std::map<std::string, HitResponse> table = {
      {"DefaultResponse", {"AI_HURT", 1, 1.0f, 1.0f}},
      {"Invulnerable", {"", 0, 0.0f, 0.0f}},
      {"WhileAttack", {"", 1, 0.0f, 0.0f}},
      {"WhileHurt", {"", 1, 1.0f, 0.0f}},
      {"WhileStaticIdle", {"AI_ATTACK", 1, 0.0f, 0.0f}},
  };
  return table;
}

// A name without a row gets "DefaultResponse"; at would throw if that row were removed, so it has
// to stay in the table.
const HitResponse& FindHitResponse(const std::string& name) {
  const auto& table = HitResponseTable();
  auto it = table.find(name);
  return it == table.end() ? table.at("DefaultResponse") : it->second;
}

namespace {

void DebugLine(const Vec2& from, const Vec2& to) {
  if (OpenglSystemInstance) OpenglSystemInstance->AddDebugLine(from, to);
}

// A downward ray against the solid terrain colliders, in live-list order;
// the first hit ends the walk.
bool TerrainBelow(const Vec2& origin, float length) {
  const Vec2 down(0.0f, -1.0f);
  float reach = length;
  bool hit = false;
  if (FactoryInstance) {
    // List order, not nearness, decides which collider ends the walk, which is enough for a yes or
    // no. The distance starts at the full length for each collider, and one that is not a box is
    // tested as a circle.
    for (GameObject* object : FactoryInstance->liveObjects) {
      if (object->m_TagString != "TERRAIN" || !object->collider || object->collider->m_IsTrigger != 0) continue;
      float distance = length;
      const bool hits = object->collider->IsBox() ? RayHitsBox(*object, origin, down, distance)
                                                  : RayHitsCircle(origin, down, distance, *object);
      if (hits) {
        reach = distance;
        hit = true;
        break;
      }
    }
  }
  DebugLine(origin, origin + down * reach);
  return hit;
}

// Terrain along a unit direction within `length`.
bool TerrainAlong(const Vec2& origin, const Vec2& unit, float length) {
  float distance = length;
  const bool hit = RaycastFirstWithTag(origin, unit, distance, "TERRAIN") != nullptr;
  DebugLine(origin, origin + unit * distance);
  return hit;
}

}  // namespace

// --- probes ---------------------------------------------------------------------------

bool AIIntel::IsGrounded() { return TerrainBelow(Position(), groundProbeLength); }

// The ray starts one unit ahead: at (5, 2) looking left it runs from (4, 2) down 1.5 units to y
// 0.5, and no terrain on that way means a ledge.
bool AIIntel::IsLedgeAhead() {
  const Vec2 at = Position();
  return !TerrainBelow(Vec2(at.x + lookDirection.x, at.y), groundProbeLength);
}

bool AIIntel::IsWallAhead() { return TerrainAlong(Position(), lookDirection, wallProbeLength); }

bool AIIntel::HasClearLineToPlayer() {
  GameObject* hero = player.Get();
  if (!hero || !hero->transform) return false;
  const Vec2 at = Position();
  const Vec2 d = hero->transform->position - at;
  const float dist = d.Length();
  if (dist == 0.0f) return true;  // standing on the enemy: nothing lies between
  // The ray ends at the player, so terrain behind the player does not block the line.
  return !TerrainAlong(at, d / dist, dist);
}

bool AIIntel::CanSeePlayer(bool force) {
  GameObject* hero = player.Get();
  if (!hero || !hero->transform) return false;
  const Vec2 at = Position();
  const Vec2 d = hero->transform->position - at;
  const float dist = d.Length();
  // Both limits are strict: a player exactly at sightRange is not seen. With look direction (-1,
  // 0), an offset of (-3, 1) gives a dot product of 3 and counts as in front, (3, 0) gives -3, and
  // (0, 2) gives 0, so the last two need force.
  if (!(dist < sightRange) || !(Dot(d, lookDirection) > 0.0f || force)) return false;
  // A zero offset has a dot product of 0, so only a forced look reaches this line with it.
  if (dist == 0.0f) return true;  // on the enemy: in clear line
  return !TerrainAlong(at, d / dist, dist);
}

// The signs flip together so that lookDirection.x stays the opposite of facingSign; the ledge and
// wall probes follow lookDirection.
void AIIntel::Turn() {
  facingSign = -facingSign;
  lookDirection.x = -lookDirection.x;
  if (Transform* t = OwnTransform()) t->scale.x = -t->scale.x;
}

void AIIntel::FaceDirection(float side) {
  if ((facingSign > 0.0f && side < 0.0f) || (facingSign < 0.0f && side > 0.0f)) Turn();
}

// --- hit responses --------------------------------------------------------------------

void AIIntel::ApplyHitResponse(GameObject* other, const std::string& responseName) {
  if (!other || !owner || other->m_TagString != "HITBOXTOENEMY") return;
  const HitResponse& response = FindHitResponse(responseName);
  const AttackBox* box = other->GetComponent<AttackBox>();
  if (!box) {
    ReportOnce("box:" + other->m_Name, "was touched by " + other->m_Name + ", a hit box without an AttackBox; ignored");
    return;
  }
  if (response.damageFactor != 0) {
    TakeDamage(response.damageFactor * box->damageMultiplier);
    hitFlashTimer = 0.0f;
    if (owner->spriteRenderer) {
      owner->spriteRenderer->colour[1] = 0.0f;
    } else {
      ReportOnce("sprite", "has no SpriteRenderer; it shows no hit flash");
    }
  }
  if (response.knockbackFactor != 0.0f) {
    RigidBody2D* body = owner->rigidBody;
    if (!body) {
      ReportOnce("body", "has no RigidBody2D; hits do not push it");
    } else {
      const float boxX = other->transform ? other->transform->position.x : 0.0f;
      // The push goes away from the box: with the box at x 5 and the enemy at x 3 it goes left,
      // and at equal x it goes right. Knockback 6, factor 1 and mass 2 change the velocity by 3
      // times dt.
      const Vec2 direction = boxX > Position().x ? Vec2(-1.0f, 0.0f) : Vec2(1.0f, 0.0f);
      const Vec2 impulse = direction * (box->knockback * response.knockbackFactor);
      // A body read without a mass moves as mass 1, as the physics world treats it.
      const float mass = body->massRead && body->m_Mass > 0.0f ? body->m_Mass : 1.0f;
      body->velocity += impulse / mass * GameTime.dt;  // the frame's dt: a push is not slowed
    }
  }
  // TakeDamage has already settled the state of a dead enemy; without this return,
  // "DefaultResponse" would pull it out of "AI_DEATH" into "AI_HURT".
  if (hitPoints <= 0) return;
  auto next = states.find(response.nextState);
  if (response.nextState.empty() || next == states.end()) return;
  if (AIAction* action = Current()) action->Restart();
  currentState = next->first;
  if (response.hurtTimeFactor != 0.0f && currentState == "AI_HURT") {
    // The duration is replaced, not scaled, so repeated hits do not add up. The new value stays on
    // the action until something sets it again.
    next->second->duration = response.hurtTimeFactor * box->hurtTimeFactor;
  }
}
