// Contact: two objects whose collider boxes overlap. Keeps the pair's
// manifold from step to step, knows whether the shapes touch, and turns
// changes of that into the collision or trigger callbacks of both objects'
// behaviours. Contacts live in the world's BlockAllocator; the contact
// manager makes, updates and ends them, evaluating the box contacts that
// tell nobody a group at a time (QuietBoxContacts).
#pragma once

#include <cstdint>

#include "core/game_object.h"
#include "physics/block_allocator.h"
#include "physics/collider.h"
#include "physics/manifold.h"
#include "physics/narrow_phase.h"

class BodyTable;
class Transform;
class Contact;

struct ContactEdge {
  GameObject* other = nullptr;
  Contact* contact = nullptr;
  ContactEdge* prev = nullptr;
  ContactEdge* next = nullptr;
};

class Contact {
 public:
  enum Flags : uint32_t { kIslandFlag = 1, kTouchingFlag = 2 };
  // Which of the three kinds below this contact is.
  enum Kind : uint8_t { kPolygonKind = 0, kPolygonAndCircleKind = 1, kCircleKind = 2 };

  virtual void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) {}
  virtual ~Contact() = default;

  // The contact of the kind registered for A's and B's shapes (A and B
  // swapped so a box comes first), or null when the pair has no kind.
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  static void Destroy(Contact* contact, BlockAllocator* allocator);

  // Evaluates the pair and sends enter, stay or exit to both objects.
  void Update();
  // The exit sent when the boxes separate (only after an enter); clears began.
  void SendSeparationExit();
  // Both may load a scene through a callback; the contact manager checks the
  // Factory's generation afterwards and touches this contact no more.
  bool IsTouching() const { return (flags & kTouchingFlag) != 0; }
  bool IsTriggerPair() const {
    return (objectA->collider && objectA->collider->IsTrigger()) ||
           (objectB->collider && objectB->collider->IsTrigger());
  }

  uint8_t began = 0;
  uint32_t flags = 0;
  Contact* prev = nullptr;
  Contact* next = nullptr;
  ContactEdge nodeA;
  ContactEdge nodeB;
  GameObject* objectA = nullptr;
  GameObject* objectB = nullptr;
  Manifold manifold;
  float friction = 0.0f;
  float restitution = 0.0f;
  float tangentSpeed = 0.0f;
  uint8_t kind = kPolygonKind;
  // The slots of A and B in the world's body table, and the contact's place
  // in the contact manager's array.
  int32_t slotA = -1;
  int32_t slotB = -1;
  int32_t place = -1;

 protected:
  Contact(GameObject* a, GameObject* b, Kind k) : objectA(a), objectB(b), kind(k) {}
};

class PolygonContact : public Contact {
 public:
  PolygonContact(GameObject* a, GameObject* b) : Contact(a, b, kPolygonKind) {}
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) override;
};

class PolygonAndCircleContact : public Contact {
 public:
  PolygonAndCircleContact(GameObject* a, GameObject* b) : Contact(a, b, kPolygonAndCircleKind) {}
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  static void Destroy(Contact* contact, BlockAllocator* allocator);
  void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) override;
};

class CircleContact : public Contact {
 public:
  CircleContact(GameObject* a, GameObject* b) : Contact(a, b, kCircleKind) {}
  static Contact* Create(GameObject* a, GameObject* b, BlockAllocator* allocator);
  static void Destroy(Contact* contact, BlockAllocator* allocator);
  void Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) override;
};

// Every contact takes one block of the allocator's class for the largest
// kind; blocks of a chunk lie this many bytes apart.
constexpr int kContactBlockBytes = BlockAllocator::BlockSizeFor(static_cast<int>(
    sizeof(CircleContact) > sizeof(PolygonContact) ? sizeof(CircleContact) : sizeof(PolygonContact)));

// The collide pass's shortcut for contacts of two boxes whose objects have
// no behaviours: with nobody to tell, an update changes only the contact
// itself, so a few such contacts in a row can be evaluated together
// (CollideBoxLanes) and their touching flags set afterwards, in list order,
// exactly as Update would. The pass flushes the group before it updates any
// other contact or sends a separation exit. The boxes are read from the
// body table while it holds the objects as they are, else from the objects.
class QuietBoxContacts {
 public:
  static constexpr int kGroup = kBoxPairGroup;
  // Whether Update of `c` would evaluate two boxes and tell nobody.
  static bool Takes(const Contact& c) {
    const GameObject* a = c.objectA;
    const GameObject* b = c.objectB;
    if (c.kind != Contact::kPolygonKind || !a->behaviours.empty() || !b->behaviours.empty()) return false;
    if (!a->transform || !b->transform || !a->collider || !b->collider) return false;
    return a->collider->IsBox() && b->collider->IsBox() && !a->collider->IsTrigger() && !b->collider->IsTrigger();
  }
  // Where the queued boxes are read: the table (from the next group on),
  // or the objects when null. Only between groups.
  void SetTable(const BodyTable* table) { table_ = table; }
  // Queues a contact that Takes admits; the group runs when full. With a
  // table, the slots of the contact's A and B.
  void Add(Contact* c, int32_t slotA = -1, int32_t slotB = -1) {
    pending_[count_] = c;
    slotsA_[count_] = slotA;
    slotsB_[count_] = slotB;
    if (++count_ == kGroup) Flush();
  }
  // Evaluates the queued contacts and sets their flags, in order.
  void Flush() {
    if (count_ > 0) Run();
  }

 private:
  void Run();
  const BodyTable* table_ = nullptr;
  Contact* pending_[kGroup] = {};
  int32_t slotsA_[kGroup] = {};
  int32_t slotsB_[kGroup] = {};
  int count_ = 0;
};

// True when both objects are active and their collider boxes overlap
// (boxes that only share an edge overlap).
inline bool TestOverlap(const GameObject& a, const GameObject& b) {
  if (a.m_IsActive == 0 || b.m_IsActive == 0) return false;
  const Collider2D* ca = a.collider;
  const Collider2D* cb = b.collider;
  if (!ca || !cb) return false;
  const Vec2 d1 = cb->min - ca->max;
  const Vec2 d2 = ca->min - cb->max;
  if (d1.x > 0.0f || d1.y > 0.0f) return false;
  if (d2.x > 0.0f || d2.y > 0.0f) return false;
  return true;
}
