/*
 * Runs a damage box from launch to expiry. The countdown in the base update is the one way out: a
 * touch does not end the box itself but shortens the remaining lifetime, so timeouts and touches
 * share the branch that spawns the effect and deactivates the owner. The moving kind adds a push
 * at start, and the retractable kind holds the countdown back until it has grown. Clones are built
 * by constructor, then given the shared tuning and their own extra fields.
 */
#include "gameplay/hit_boxes.h"

#include <memory>

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/team_hitbox_tags.h"
#include "particles/particle_system.h"
#include "particles/updaters.h"
#include "physics/rigid_body.h"
#include "render/animator.h"

namespace {

// The prefab named, placed at `position`; null when the prefab is not
// shipped (the store reports the name once), so the box still ends.
GameObject* SpawnEffect(const std::string& prefab, Vec2 position) {
  if (!FactoryInstance) return nullptr;
  GameObject* effect = nullptr;
  try {
    effect = FactoryInstance->Instantiate(prefab);
  } catch (const std::exception&) {
    return nullptr;
  }
  // Placed before the bounds are synced, so that the sync runs on the final position.
  if (effect->transform) effect->transform->position = position;
  effect->SyncBounds();
  return effect;
}

}  // namespace

// --- AttackBox ----------------------------------------------------------------

AttackBox::AttackBox(const std::string& animation, const float& lifetime, const float& knockback,
                     const float& hurtTimeFactor)
    : MonoBehaviour("AttackBox"),
      animationName(animation),
      lifetime(lifetime),
      knockback(knockback),
      hurtTimeFactor(hurtTimeFactor) {}

// Covers base fields only: a subclass with fields of its own must copy them in its Clone, or the
// copy keeps their defaults.
void AttackBox::CopyTuningInto(AttackBox& copy) const {
  copy.persistent = persistent;
  copy.animationName = animationName;
  copy.damageMultiplier = damageMultiplier;
  copy.lifetime = lifetime;
  copy.knockback = knockback;
  copy.hurtTimeFactor = hurtTimeFactor;
  copy.hit = false;
  copy.expired = false;
  // The registry key the prototype was found under stays the copy's id.
  copy.name = name;
  copy.id = id;
}

AttackBox* AttackBox::Clone() const {
  auto* copy = new AttackBox(animationName, lifetime, knockback, hurtTimeFactor);
  CopyTuningInto(*copy);
  return copy;
}

void AttackBox::Update() {
  if (!owner) return;
  // Boxes excluded here never ask for an Animator; the others must carry one.
  if (animationName != "X" && owner->m_Name != "TrapFlame" && owner->m_Name != "Trigger") {
    GetComponent<Animator>()->Play(animationName, *owner);
  }
  // Tested after the animation, so a persistent box still animates.
  if (persistent) return;
  lifetime -= GameTime.dt;  // unscaled: a box runs out as fast in slow motion
  // A lifetime of exactly 0 is still alive. The expired flag keeps a further update from spawning
  // a second effect.
  if (lifetime >= 0.0f || expired) return;
  expired = true;

  const Vec2 at = owner->transform ? owner->transform->position : Vec2();
  if (owner->m_Name != "PlayerHitBox") {
    SpawnEffect("VFXPROJECTILEHIT", at);
  } else {
    // One height serves as both the effect's position and its particles' floor: a box at y 3 gives
    // 2.5 for each.
    const float floorY = at.y - 0.5f;
    GameObject* effect = SpawnEffect("PlayerHitBoxVFX", Vec2(at.x, floorY));
    if (effect && effect->particleSystem) {
      auto floor = std::dynamic_pointer_cast<particles::updaters::FloorUpdater>(
          effect->particleSystem->FindUpdater("FloorUpdater"));
      if (floor) floor->m_floorY = floorY;
    }
  }
  owner->m_IsActive = 0;
}

void AttackBox::OnTriggerStay(GameObject* other) {
  if (!other || !owner) return;
  bool ends = other->m_TagString == "TERRAIN";
  if (!ends) {
    const auto& table = TeamHitboxTagTable();
    auto pair = table.find(other->m_TagString);
    // The table is looked up by the touched object's tag and yields the box tag aimed at it. A tag
    // with no entry, or with another box tag, lets the box pass through.
    ends = pair != table.end() && pair->second == owner->m_TagString;
  }
  if (!ends) return;
  hit = true;
  // Persistence has to go too, or Update would return before the countdown. The tiny lifetime
  // stays above 0 until the next frame with a normal dt, so the box is not yet deactivated while
  // this contact is handled.
  persistent = false;
  lifetime = kEndingLifetime;
}

// --- MovingAttackBox ------------------------------------------------------------

MovingAttackBox::MovingAttackBox(const std::string& animation, const float& lifetime, const float& knockback,
                                 const float& hurtTimeFactor, const float& speed)
    : AttackBox(animation, lifetime, knockback, hurtTimeFactor), speed(speed) {
  // The base constructor has already set the name "AttackBox", so it is replaced here, and the id
  // with it.
  name = "MovingAttackBox";
  id = name;
}

MovingAttackBox* MovingAttackBox::Clone() const {
  auto* copy = new MovingAttackBox(animationName, lifetime, knockback, hurtTimeFactor, speed);
  CopyTuningInto(*copy);
  copy->direction = direction;
  return copy;
}

void MovingAttackBox::Start() {
  RigidBody2D* body = GetComponent<RigidBody2D>();
  // A body read without a mass moves as mass 1, as the physics world treats it.
  const float mass = body->massRead && body->m_Mass > 0.0f ? body->m_Mass : 1.0f;
  // Applied once, for a single frame: speed 600, mass 2 and a dt of 0.02 add 6 along a direction
  // of length 1.
  body->velocity += direction * (speed / mass * GameTime.dt);
}

// --- StaticLaserRetractable ---------------------------------------------------------

StaticLaserRetractable::StaticLaserRetractable(const std::string& animation, const float& lifetime,
                                               const float& knockback, const float& hurtTimeFactor)
    : AttackBox(animation, lifetime, knockback, hurtTimeFactor) {
  name = "StaticLaserRetractable";
  id = name;
}

StaticLaserRetractable* StaticLaserRetractable::Clone() const {
  auto* copy = new StaticLaserRetractable(animationName, lifetime, knockback, hurtTimeFactor);
  CopyTuningInto(*copy);
  copy->length = length;
  copy->growthRate = growthRate;
  copy->direction = direction;
  // A clone taken from a fully grown beam still goes through the growing phase.
  copy->grown = false;
  return copy;
}

void StaticLaserRetractable::Update() {
  // During growth the base update does not run, so no lifetime is used and no animation is played.
  // A touch in that phase shortens the lifetime at once, but the box expires only after growth is
  // done.
  if (grown) {
    AttackBox::Update();
    return;
  }
  Transform* t = GetComponent<Transform>();
  const float step = growthRate * GameTime.dt;  // world units this frame
  // The centre moves a third of the growth along the beam.
  t->position += direction * (step / 3.0f);
  t->scale.x += step;
  // Tested after the step and strictly, so the beam ends past its length: from scale 1 with steps
  // of 3 and a length of 10 it goes 4, 7, 10, 13 and stops there.
  if (t->scale.x > length) grown = true;
}
