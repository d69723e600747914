// BodyTable: what a step reads of the live objects, in arrays.
//
// Every object the world meets gets a slot, which it keeps until it is
// destroyed (its BodyState holds the number); the arrays are indexed by
// slot, so the contacts, the pair map's records and each body's contact
// links name their bodies by slot and the searches, the shape tests and the
// island set-up read contiguous memory instead of each object's components.
//
// Gameplay writes the components themselves at any time (velocities, body
// types, trigger flags, positions, the active flag, components taken away
// or swapped), so the arrays are a copy, made whole from the live list by
// Gather: at the start of every step, and again after the collide pass when
// a behaviour ran (a callback may change anything). The solve writes its
// results to both the arrays and the components. A slot not seen by the
// last gather belongs to an object that is not in the live list; its row is
// stale, and readers that reach it through a contact or a record go to the
// object instead.
//
// The contact links of a body (every contact it is in, oldest first) live
// here too, kept by the contact manager as it makes and ends contacts.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec2.h"
#include "physics/broad_phase.h"

class Collider2D;
class Contact;
class GameObject;
class RigidBody2D;
class Transform;

class BodyTable {
 public:
  // What the gather found of an object.
  enum Flag : uint32_t {
    kBody = 1u << 0,        // a RigidBody2D
    kCollider = 1u << 1,
    kTransform = 1u << 2,
    kTakesPart = 1u << 3,   // all three
    kStatic = 1u << 4,      // m_BodyType 2
    kTrigger = 1u << 5,     // the collider's m_IsTrigger is non-zero
    kCircle = 1u << 6,      // the collider is a circle (else a box)
    kActive = 1u << 7,      // m_IsActive non-zero
    kActiveOne = 1u << 8,   // m_IsActive exactly 1
    kPlayer = 1u << 9,      // tagged "PLAYER": steps on the plain dt
    kBehaviours = 1u << 10,  // has a behaviour to tell of its contacts
    kBehavioursUnread = 1u << 11,  // not looked at: the body had no contact at the gather
  };

  // A body's motion and mass: its force, inverse mass and gravity scale, the
  // radius its shape collides with, its angle and angular velocity, and its
  // local centre.
  struct Motion {
    Vec2 force;
    float inverseMass = 0.0f;
    float gravityScale = 0.0f;
    float radius = 0.0f;
    float angle = 0.0f;            // the body angle (radians)
    float angularVelocity = 0.0f;
    Vec2 localCentre;
  };

  // What the collide pass reads of a box in a contact: its half extents
  // (vertex 2), whether it is in the form SetBox gives, and its
  // Transform's angle. Read for bodies with a contact at the gather.
  struct Box {
    float hx = 0.0f, hy = 0.0f;
    float angle = 0.0f;
    bool formed = false;
  };

  // The components the row was read from.
  struct Parts {
    RigidBody2D* body = nullptr;
    Transform* transform = nullptr;
    Collider2D* collider = nullptr;
  };

  // One of a body's contacts: the contact, the slot of the body at its
  // other end, and whether this body is the contact's B.
  struct Link {
    Contact* contact;
    int32_t other;
    bool isB;
  };

  BodyTable() = default;
  BodyTable(const BodyTable&) = delete;
  BodyTable& operator=(const BodyTable&) = delete;

  // Reads every object of `live`, in order, into its slot's row.
  void Gather(const std::vector<GameObject*>& live);
  // The object's slot, given one if it has none.
  int32_t SlotOf(GameObject& object);
  // The object's slot if it has one in this table, else -1.
  int32_t FindSlot(const GameObject& object) const;
  // The object is being destroyed: its slot is free again (its contacts
  // must have ended first).
  void Forget(GameObject& object);
  // Every slot freed (the world goes).
  void Clear();

  // Whether the last gather saw the slot in the live list.
  bool Seen(int32_t slot) const { return seen_[static_cast<size_t>(slot)] == stamp_; }
  // Whether the last gather met an object twice in the live list.
  bool Duplicates() const { return duplicates_; }
  int32_t Capacity() const { return static_cast<int32_t>(objects.size()); }
  // Changes with every gather.
  uint32_t Stamp() const { return stamp_; }
  // Changes whenever a gather finds the live list in another order, or a
  // body taking part, being static or being a trigger where it was not.
  uint64_t Layout() const { return layout_; }

  // A contact between the bodies of slots a and b, put last in both lists
  // of links; and taken out again, keeping the others in order.
  void AddLinks(Contact* contact, int32_t a, int32_t b);
  void RemoveLinks(const Contact* contact, int32_t a, int32_t b);
  // Whether every body in a contact was seen by the last gather (a contact
  // may outlive its object's place in the live list).
  bool AllLinkedSeen() const { return linkedSeen_ == linkedSlots_; }

  // The step's results for a body, into its row and its components (only
  // what changed is written).
  void Store(int32_t slot, const Vec2& position, float angle, const Vec2& velocity, float angularVelocity);
  // Every body's force back to zero, in its row and its RigidBody2D.
  void ClearForces();

  // By slot.
  std::vector<GameObject*> objects;
  std::vector<uint32_t> flags;
  std::vector<PairTestBody> shapes;  // collider bounds, position, velocity
  std::vector<Motion> motion;
  std::vector<Box> boxes;
  std::vector<Parts> parts;
  std::vector<int64_t> numbers;      // objectNumber
  std::vector<int32_t> layers;
  std::vector<std::vector<Link>> links;
  // The slots of the live list in order, as of the last gather.
  std::vector<int32_t> order;

 private:
  void Grow();
  void Fill(int32_t slot, GameObject& object);

  void AddLink(int32_t slot, const Link& link);
  void RemoveLink(int32_t slot, const Contact* contact);

  std::vector<uint32_t> seen_;
  std::vector<int32_t> free_;
  uint32_t stamp_ = 0;
  bool duplicates_ = false;
  uint64_t layout_ = 0;
  int32_t linkedSlots_ = 0;  // slots with a link
  int32_t linkedSeen_ = 0;   // of those, the ones the last gather saw
};
