/*
 * Keeps the fields that physics reads from scattered objects and components in parallel arrays,
 * one slot per object. Gather runs over the live objects, gives each a slot and copies its fields
 * in through Fill; Store and ClearForces then write changes to both the table and the objects. An
 * object remembers its slot number, but the number counts only while the table's entry points back
 * at that object. Links record the contacts of each slot, and since Fill reads them, they must be
 * up to date before Gather.
 */
#include "physics/body_table.h"

#include <cstring>

#include "core/game_object.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "physics/manifold.h"
#include "physics/narrow_phase.h"
#include "physics/rigid_body.h"

namespace {
inline void Fetch(const void* p) { __builtin_prefetch(p); }

// Compares bits, not values: 0.0 and -0.0 differ, and a NaN equals its own copy. A skipped write
// therefore means the stored bits were already identical.
inline bool SameBits(const Vec2& a, const Vec2& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsPlayer(const std::string& tag) {
  static constexpr char kPlayer[] = "PLAYER";
  return tag.size() == sizeof kPlayer - 1 && tag == kPlayer;  // the length first: most tags differ in it
}
}  // namespace

// Every per-slot array grows together so that one index fits them all; the new slot goes on the
// free list for SlotOf to take.
void BodyTable::Grow() {
  const size_t slot = objects.size();
  objects.push_back(nullptr);
  flags.push_back(0);
  shapes.emplace_back();
  motion.emplace_back();
  boxes.emplace_back();
  parts.emplace_back();
  numbers.push_back(0);
  layers.push_back(0);
  links.emplace_back();
  seen_.push_back(0);
  free_.push_back(static_cast<int32_t>(slot));
}

int32_t BodyTable::FindSlot(const GameObject& object) const {
  const int32_t slot = object.body.slot;
  // The pointer check rejects a number carried over by a copied object or given by another table.
  if (slot >= 0 && static_cast<size_t>(slot) < objects.size() && objects[static_cast<size_t>(slot)] == &object) {
    return slot;
  }
  return -1;
}

int32_t BodyTable::SlotOf(GameObject& object) {
  const int32_t found = FindSlot(object);
  if (found >= 0) return found;
  // A copy of another object carries that object's number; a fresh one -1.
  if (free_.empty()) Grow();
  const int32_t slot = free_.back();
  free_.pop_back();
  const size_t s = static_cast<size_t>(slot);
  objects[s] = &object;
  flags[s] = 0;
  // Gather never leaves the stamp at 0, so a reused slot starts out as not seen.
  seen_[s] = 0;
  object.body.slot = slot;
  return slot;
}

void BodyTable::AddLink(int32_t slot, const Link& link) {
  std::vector<Link>& list = links[static_cast<size_t>(slot)];
  // Only the first link of a slot changes the counts: linkedSlots_ counts slots with links, and
  // linkedSeen_ those of them already met in the current gather.
  if (list.empty()) {
    ++linkedSlots_;
    if (Seen(slot)) ++linkedSeen_;
  }
  list.push_back(link);
}

void BodyTable::RemoveLink(int32_t slot, const Contact* contact) {
  std::vector<Link>& list = links[static_cast<size_t>(slot)];
  // Searches from the newest link back and removes one match, keeping the order of the rest. A
  // contact that is not listed changes nothing.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].contact != contact) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    if (list.empty()) {
      --linkedSlots_;
      if (Seen(slot)) --linkedSeen_;
    }
    return;
  }
}

void BodyTable::AddLinks(Contact* contact, int32_t a, int32_t b) {
  // Each side's link names the other slot, and the flag tells the sides apart: false in the list
  // of a, true in the list of b.
  AddLink(a, Link{contact, b, false});
  AddLink(b, Link{contact, a, true});
}

void BodyTable::RemoveLinks(const Contact* contact, int32_t a, int32_t b) {
  RemoveLink(a, contact);
  RemoveLink(b, contact);
}

void BodyTable::Forget(GameObject& object) {
  const int32_t slot = FindSlot(object);
  if (slot < 0) return;
  const size_t s = static_cast<size_t>(slot);
  if (!links[s].empty()) {
    // Its contacts end before an object goes; should one not have, its
    // links go with the slot.
    --linkedSlots_;
    if (Seen(slot)) --linkedSeen_;
    links[s].clear();
  }
  objects[s] = nullptr;
  // The slot may still stand in order until the next gather; with its flags at zero, ClearForces
  // passes over it and does not touch the emptied parts.
  flags[s] = 0;
  parts[s] = Parts{};
  seen_[s] = 0;
  free_.push_back(slot);
  object.body.slot = -1;
}

void BodyTable::Clear() {
  // The objects keep their numbers: a table knows its own objects by the
  // object at the slot, so a number from another table finds nothing.
  objects.clear();
  flags.clear();
  shapes.clear();
  motion.clear();
  boxes.clear();
  parts.clear();
  numbers.clear();
  layers.clear();
  links.clear();
  order.clear();
  seen_.clear();
  free_.clear();
  linkedSlots_ = linkedSeen_ = 0;
}

// Overwrites the slot's whole copy of the object, so nothing from an earlier owner survives.
// Missing components get defaults in place of stale values.
void BodyTable::Fill(int32_t slot, GameObject& o) {
  const size_t s = static_cast<size_t>(slot);
  uint32_t f = 0;
  RigidBody2D* body = o.rigidBody;
  Transform* transform = o.transform;
  Collider2D* collider = o.collider;
  parts[s] = Parts{body, transform, collider};
  PairTestBody& shape = shapes[s];
  Motion& m = motion[s];
  // What an object lacks reads as zero.
  if (body) {
    f |= kBody;
    if (body->IsStatic()) f |= kStatic;
    shape.velocity = body->velocity;
    m.force = body->force;
    m.inverseMass = body->inverseMass;
    m.gravityScale = body->m_GravityScale;
    m.angularVelocity = body->angularVelocity;
  } else {
    shape.velocity = Vec2();
    m.force = Vec2();
    m.inverseMass = m.gravityScale = m.angularVelocity = 0.0f;
  }
  shape.position = transform ? transform->position : Vec2();
  if (transform) f |= kTransform;
  // The default for everything but circles, which replace it with their own radius below.
  m.radius = kPolygonRadius;
  if (collider) {
    f |= kCollider;
    if (collider->IsTrigger()) f |= kTrigger;
    shape.centre = collider->centre;
    shape.halfExtents = collider->halfExtents;
    shape.min = collider->min;
    shape.max = collider->max;
    shape.box = collider->IsBox();
    if (collider->IsCircle()) {
      f |= kCircle;
      m.radius = static_cast<const CircleCollider2D*>(collider)->m_Radius;
    }
  } else {
    shape.centre = shape.halfExtents = shape.min = shape.max = Vec2();
    shape.box = true;
  }
  // Taking part needs all three components; one missing is enough to leave the flag off.
  if (body && collider && transform) f |= kTakesPart;
  Box& box = boxes[s];
  // hx and hy are to be read only where formed is true. The form is worked out just for boxes with
  // links, which spares the work for boxes touching nothing.
  box.formed = false;
  if (collider && collider->IsBox() && !links[s].empty()) {
    box.formed = BoxForm(*static_cast<const BoxCollider2D*>(collider), box.hx, box.hy);
  }
  box.angle = transform ? transform->angle : 0.0f;
  if (o.m_IsActive != 0) f |= kActive;
  // Two separate tests: an m_IsActive of 2 sets kActive but not kActiveOne.
  if (o.m_IsActive == 1) f |= kActiveOne;
  if (IsPlayer(o.m_TagString)) f |= kPlayer;
  // Only the collide pass asks, of bodies in contacts.
  if (links[s].empty()) {
    // Marks that the behaviours were not looked at, which is different from an object that has
    // none.
    f |= kBehavioursUnread;
  } else if (!o.behaviours.empty()) {
    f |= kBehaviours;
  }
  m.angle = o.body.angleRad;
  m.localCentre = Vec2(o.body.localCentreX, o.body.localCentreY);
  numbers[s] = o.objectNumber;
  layers[s] = o.m_Layer;
  flags[s] = f;
}

// Refreshes the table from the live list. Each call uses a new stamp, so slots need no clearing to
// count as unseen, and layout_ advances only when the order of slots or a layout flag has changed.
void BodyTable::Gather(const std::vector<GameObject*>& live) {
  ++stamp_;
  if (stamp_ == 0) {
    // Wrapped: no slot may look seen by an old gather.
    for (uint32_t& s : seen_) s = 0;
    stamp_ = 1;
  }
  duplicates_ = false;
  linkedSeen_ = 0;
  const size_t n = live.size();
  // Taken before the resize, while order still has the previous gather's length.
  bool sameLayout = order.size() == n;
  order.resize(n);
  // The objects lie all over the heap, their components elsewhere again:
  // each object's fields are asked for sixteen objects ahead, its
  // components eight ahead (their addresses have arrived by then).
  constexpr size_t kObjectsAhead = 16;
  constexpr size_t kPartsAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kObjectsAhead < n) {
      const char* q = reinterpret_cast<const char*>(live[i + kObjectsAhead]);
      Fetch(q);
      Fetch(&live[i + kObjectsAhead]->objectNumber);
      Fetch(&live[i + kObjectsAhead]->m_TagString);
      Fetch(&live[i + kObjectsAhead]->collider);
      Fetch(&live[i + kObjectsAhead]->rigidBody);
    }
    if (i + kPartsAhead < n) {
      const GameObject* q = live[i + kPartsAhead];
      if (q->rigidBody) Fetch(&q->rigidBody->velocity);
      if (q->transform) Fetch(&q->transform->position);
      if (q->collider) {
        Fetch(&q->collider->centre);
        Fetch(&q->collider->size);
        // Looks up without assigning: slots are handed out only when an object's own turn comes,
        // and one without a slot has no links to fetch for.
        const int32_t qs = FindSlot(*q);
        if (qs >= 0 && !links[static_cast<size_t>(qs)].empty()) {
          Fetch(reinterpret_cast<const char*>(&q->behaviours) + sizeof(q->behaviours) - 8);
          if (q->collider->IsBox()) {
            const auto* box = static_cast<const BoxCollider2D*>(q->collider);
            Fetch(&box->normals[0]);
            Fetch(&box->vertexCount);
          }
        }
      }
    }
    GameObject& o = *live[i];
    const int32_t slot = SlotOf(o);
    const size_t s = static_cast<size_t>(slot);
    // An object listed twice sets duplicates_ and is counted once in linkedSeen_.
    if (seen_[s] == stamp_) {
      duplicates_ = true;
    } else {
      seen_[s] = stamp_;
      if (!links[s].empty()) ++linkedSeen_;
    }
    constexpr uint32_t kLayoutFlags = kTakesPart | kStatic | kTrigger;
    // Saved before Fill overwrites the flags. The XOR below keeps only what changed, so a body
    // turning static counts as a new layout while a change of kActive does not.
    const uint32_t before = flags[s];
    // The old entry must be compared before the next line replaces it.
    sameLayout = sameLayout && order[i] == slot;
    order[i] = slot;
    Fill(slot, o);
    sameLayout = sameLayout && ((before ^ flags[s]) & kLayoutFlags) == 0;
  }
  if (!sameLayout) ++layout_;
}

// Writes a result to the table and the object, but only the fields whose bits changed. The
// comparison uses the table's copy, so it relies on the object not having changed since that copy
// was made. A new position needs a transform, and a new velocity a body.
void BodyTable::Store(int32_t slot, const Vec2& position, float angle, const Vec2& velocity, float angularVelocity) {
  const size_t s = static_cast<size_t>(slot);
  PairTestBody& shape = shapes[s];
  Motion& m = motion[s];
  const Parts& p = parts[s];
  GameObject& o = *objects[s];
  if (!SameBits(shape.position, position)) {
    shape.position = position;
    p.transform->position = position;
  }
  if (!SameBits(m.angle, angle)) {
    m.angle = angle;
    // The radian angle is kept on the object's own body record; the transform's angle is not
    // written here.
    o.body.angleRad = angle;
  }
  if (!SameBits(shape.velocity, velocity)) {
    shape.velocity = velocity;
    p.body->velocity = velocity;
  }
  if (!SameBits(m.angularVelocity, angularVelocity)) {
    m.angularVelocity = angularVelocity;
    p.body->angularVelocity = angularVelocity;
  }
}

void BodyTable::ClearForces() {
  const Vec2 zero;
  for (const int32_t slot : order) {
    const size_t s = static_cast<size_t>(slot);
    // Forces already zero are left alone, which saves reaching into the body. A slot listed twice
    // is written once, as the second visit finds zero.
    if (!(flags[s] & kBody) || SameBits(motion[s].force, zero)) continue;
    motion[s].force = zero;
    parts[s].body->force = zero;
  }
}
