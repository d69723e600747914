/*
 * Builds, updates and ends the contact between two objects, and reports changes of touch to their
 * behaviours. A table indexed by the two shapes picks the contact kind, which is built in a block
 * from the allocator. Update then evaluates the shapes into the manifold, sets the touching flag
 * and sends enter, stay or exit. A callback may destroy the contact itself, so the Factory's
 * generation is compared around callbacks, and members are written after one only if it is
 * unchanged. Pairs of boxes with nobody to tell go through QuietBoxContacts::Run instead, which
 * leaves the same flags without the callbacks.
 */
#include "physics/contact.h"

#include <new>
#include <vector>

#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "physics/block_allocator.h"
#include "physics/body_table.h"
#include "physics/collider.h"
#include "physics/narrow_phase.h"

namespace {
// One size for every kind, so each contact takes one block of one class.
constexpr int kContactBlock =
    static_cast<int>(sizeof(CircleContact) > sizeof(PolygonContact) ? sizeof(CircleContact) : sizeof(PolygonContact));

using CreateFn = Contact* (*)(GameObject*, GameObject*, BlockAllocator*);
using DestroyFn = void (*)(Contact*, BlockAllocator*);
struct Registration {
  CreateFn create;
  DestroyFn destroy;
  // False when the creator wants the two objects in the opposite order; Contact::Create then swaps
  // them.
  bool primary;
};

// Indexed by shape type of A * 2 + shape type of B (0 box, 1 circle).
const Registration& Registered(int index) {
  static const Registration table[4] = {
      {&PolygonContact::Create, &PolygonAndCircleContact::Destroy, true},
      {&PolygonAndCircleContact::Create, &PolygonAndCircleContact::Destroy, true},
      {&PolygonAndCircleContact::Create, &PolygonAndCircleContact::Destroy, false},
      {&CircleContact::Create, &CircleContact::Destroy, true},
  };
  return table[index];
}

// Both colliders must be non-null. A circle as A with a box as B gives 2 + 0 = 2, the entry whose
// objects are swapped; box then circle gives 1, which keeps its order.
int KindIndex(const GameObject* a, const GameObject* b) {
  return (a->collider->IsCircle() ? 2 : 0) + (b->collider->IsCircle() ? 1 : 0);
}

template <typename Kind>
Contact* Make(GameObject* a, GameObject* b, BlockAllocator* allocator) {
  // The size asked for here must equal the one FreeContact gives back, so both use kContactBlock
  // whatever the kind.
  void* memory = allocator->Allocate(kContactBlock);
  return new (memory) Kind(a, b);
}

void FreeContact(Contact* contact, BlockAllocator* allocator) {
  // The object was built by placement new, so its destructor is called by hand and plain delete
  // must not be used. The destructor is virtual, so the base pointer serves for each kind.
  contact->~Contact();
  allocator->Free(contact, kContactBlock);
}

enum class Event { kEnter, kStay, kExit };

// Every behaviour of `self` in map order, with `other`; the list is taken
// first so a callback that changes the map does not upset the walk.
void Tell(GameObject* self, GameObject* other, bool trigger, Event event) {
  const size_t count = self->behaviours.size();
  if (count == 0) return;
  // Most objects have a few behaviours: their list goes on the stack.
  constexpr size_t kOnStack = 8;
  MonoBehaviour* few[kOnStack];
  std::vector<MonoBehaviour*> many;
  MonoBehaviour** behaviours = few;
  // Up to 8 behaviours fit the array; with 9 the vector is sized and used instead, at the cost of
  // a heap allocation.
  if (count > kOnStack) {
    many.resize(count);
    behaviours = many.data();
  }
  size_t taken = 0;
  for (const auto& entry : self->behaviours) behaviours[taken++] = entry.second;
  for (size_t k = 0; k < taken; ++k) {
    MonoBehaviour* b = behaviours[k];
    switch (event) {
      case Event::kEnter:
        trigger ? b->OnTriggerEnter(other) : b->OnCollisionEnter(other);
        break;
      case Event::kStay:
        trigger ? b->OnTriggerStay(other) : b->OnCollisionStay(other);
        break;
      case Event::kExit:
        trigger ? b->OnTriggerExit(other) : b->OnCollisionExit(other);
        break;
    }
  }
}

// Without a Factory this is 0 both before and after a callback, so the comparison then reports
// that nothing was destroyed.
uint64_t StoreGeneration() { return FactoryInstance ? FactoryInstance->generation : 0; }

// A's behaviours, then B's. False when a callback destroyed objects (a scene
// load): the contact and its objects may be gone, so nothing more is touched.
bool TellBoth(Contact& c, Event event) {
  GameObject* a = c.objectA;
  GameObject* b = c.objectB;
  // Nobody to tell (most bodies have no behaviour): nothing runs.
  if (a->behaviours.empty() && b->behaviours.empty()) return true;
  // Read once, before any callback, so both objects get the same sort of event even if A's
  // behaviours change a trigger flag.
  const bool trigger = c.IsTriggerPair();
  const uint64_t generation = StoreGeneration();
  Tell(a, b, trigger, event);
  // B may be gone by now, so its behaviours are told only if the generation held.
  if (StoreGeneration() != generation) return false;
  Tell(b, a, trigger, event);
  return StoreGeneration() == generation;
}
}  // namespace

Contact* Contact::Create(GameObject* a, GameObject* b, BlockAllocator* allocator) {
  // KindIndex dereferences both colliders, so this test has to come first.
  if (!a->collider || !b->collider) return nullptr;
  const Registration& r = Registered(KindIndex(a, b));
  if (!r.create) return nullptr;
  // After a swap the contact's objectA is the caller's b. Code that goes on to use the contact
  // must take the objects from it, not from its own arguments.
  return r.primary ? r.create(a, b, allocator) : r.create(b, a, allocator);
}

void Contact::Destroy(Contact* contact, BlockAllocator* allocator) {
  // Both destroy operations end the contact and give its block back.
  FreeContact(contact, allocator);
}

Contact* PolygonContact::Create(GameObject* a, GameObject* b, BlockAllocator* allocator) {
  return Make<PolygonContact>(a, b, allocator);
}

Contact* PolygonAndCircleContact::Create(GameObject* a, GameObject* b, BlockAllocator* allocator) {
  return Make<PolygonAndCircleContact>(a, b, allocator);
}

void PolygonAndCircleContact::Destroy(Contact* contact, BlockAllocator* allocator) { FreeContact(contact, allocator); }

Contact* CircleContact::Create(GameObject* a, GameObject* b, BlockAllocator* allocator) {
  Contact* c = Make<CircleContact>(a, b, allocator);
  // The other two kinds keep the default friction of 0.
  c->friction = 1.0f;
  return c;
}

void CircleContact::Destroy(Contact* contact, BlockAllocator* allocator) { FreeContact(contact, allocator); }

// Each kind checks the shapes are still the ones it was made for (the editor
// can swap a collider's kind); otherwise the pair does not touch.
void PolygonContact::Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) {
  manifold.pointCount = 0;
  if (!objectA->collider->IsBox() || !objectB->collider->IsBox()) return;
  CollidePolygons(manifold, static_cast<const BoxCollider2D&>(*objectA->collider), xfA,
                  static_cast<const BoxCollider2D&>(*objectB->collider), xfB);
}

void PolygonAndCircleContact::Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) {
  // Cleared before the shape test, so an early return reads as not touching rather than leaving
  // last step's points. Create put the box first, hence A is tested as the box and B as the
  // circle.
  manifold.pointCount = 0;
  if (!objectA->collider->IsBox() || !objectB->collider->IsCircle()) return;
  CollidePolygonAndCircle(manifold, static_cast<const BoxCollider2D&>(*objectA->collider), xfA,
                          static_cast<const CircleCollider2D&>(*objectB->collider), xfB);
}

void CircleContact::Evaluate(Manifold& manifold, const Transform& xfA, const Transform& xfB) {
  manifold.pointCount = 0;
  if (!objectA->collider->IsCircle() || !objectB->collider->IsCircle()) return;
  CollideCircles(manifold, static_cast<const CircleCollider2D&>(*objectA->collider), xfA,
                 static_cast<const CircleCollider2D&>(*objectB->collider), xfB);
}

void Contact::Update() {
  // Taken before the flags change below, since the choice of event needs both the old and the new
  // state.
  const bool wasTouching = IsTouching();
  const bool trigger = IsTriggerPair();
  bool touching = false;
  if (trigger) {
    touching = TestOverlap(*objectA, *objectB);
    // A trigger pair touches by its bounding boxes alone and keeps no contact points.
    manifold.pointCount = 0;
  } else if (objectA->transform && objectB->transform && objectA->collider && objectB->collider) {
    // The kind's own Evaluate, called directly.
    const Transform& xfA = *objectA->transform;
    const Transform& xfB = *objectB->transform;
    // The qualified calls bypass virtual dispatch, so kind must match the class the contact was
    // built as; a new kind needs its own case, or it would be cast to CircleContact.
    switch (kind) {
      case kPolygonKind:
        static_cast<PolygonContact*>(this)->PolygonContact::Evaluate(manifold, xfA, xfB);
        break;
      case kPolygonAndCircleKind:
        static_cast<PolygonAndCircleContact*>(this)->PolygonAndCircleContact::Evaluate(manifold, xfA, xfB);
        break;
      default:
        static_cast<CircleContact*>(this)->CircleContact::Evaluate(manifold, xfA, xfB);
        break;
    }
    touching = manifold.pointCount > 0;
  } else {
    manifold.pointCount = 0;  // a shape or transform was taken away since the contact was made
  }
  // The flag is settled before any callback runs, because afterwards the contact may no longer
  // exist.
  if (touching) {
    flags |= kTouchingFlag;
  } else {
    flags &= ~kTouchingFlag;
  }
  if (!wasTouching && touching) {
    // began is written only when TellBoth reports that the objects survived; otherwise this would
    // write to a destroyed contact.
    if (TellBoth(*this, Event::kEnter)) began = 1;
  } else if (wasTouching && touching) {
    TellBoth(*this, Event::kStay);
  } else if (wasTouching && !touching) {
    TellBoth(*this, Event::kExit);
  }
}

void Contact::SendSeparationExit() {
  // Boxes can overlap without the shapes ever touching; such a pair never had an enter and so gets
  // no exit.
  if (began != 1) return;
  if (TellBoth(*this, Event::kExit)) began = 0;
}

// Needs at least one queued contact, which Flush checks, because unused lanes are filled from
// entry 0. The queued contacts must still be alive here.
void QuietBoxContacts::Run() {
  Manifold* manifolds[kGroup];
  const BoxCollider2D* boxesA[kGroup];
  const BoxCollider2D* boxesB[kGroup];
  const Transform* transformsA[kGroup];
  const Transform* transformsB[kGroup];
  unsigned done;
  if (table_) {
    const BodyTable& t = *table_;
    BoxPairLanes lanes;
    for (int k = 0; k < kGroup; ++k) {
      // Lanes past the count repeat the first pair.
      const int i = k < count_ ? k : 0;
      const size_t a = static_cast<size_t>(slotsA_[i]), b = static_cast<size_t>(slotsB_[i]);
      const BodyTable::Box& boxA = t.boxes[a];
      const BodyTable::Box& boxB = t.boxes[b];
      lanes.hAx[k] = boxA.hx;
      lanes.hAy[k] = boxA.hy;
      lanes.pAx[k] = t.shapes[a].position.x;
      lanes.pAy[k] = t.shapes[a].position.y;
      lanes.angleA[k] = boxA.angle;
      lanes.hBx[k] = boxB.hx;
      lanes.hBy[k] = boxB.hy;
      lanes.pBx[k] = t.shapes[b].position.x;
      lanes.pBy[k] = t.shapes[b].position.y;
      lanes.angleB[k] = boxB.angle;
      // Bit k marks a lane whose boxes are both formed. Repeated lanes may set bits too, but the
      // loops over results stop at count_.
      if (boxA.formed && boxB.formed) lanes.formed |= 1u << k;
    }
    // The lanes alone do not suffice: a pair left undone by CollideBoxLanes is evaluated below
    // from these colliders and transforms. The casts are unchecked and rely on only box pairs
    // having been queued.
    for (int k = 0; k < count_; ++k) {
      manifolds[k] = &pending_[k]->manifold;
      const BodyTable::Parts& a = t.parts[static_cast<size_t>(slotsA_[k])];
      const BodyTable::Parts& b = t.parts[static_cast<size_t>(slotsB_[k])];
      boxesA[k] = static_cast<const BoxCollider2D*>(a.collider);
      boxesB[k] = static_cast<const BoxCollider2D*>(b.collider);
      transformsA[k] = a.transform;
      transformsB[k] = b.transform;
    }
    done = CollideBoxLanes(count_, manifolds, lanes);
  } else {
    for (int k = 0; k < count_; ++k) {
      Contact* c = pending_[k];
      manifolds[k] = &c->manifold;
      boxesA[k] = static_cast<const BoxCollider2D*>(c->objectA->collider);
      boxesB[k] = static_cast<const BoxCollider2D*>(c->objectB->collider);
      transformsA[k] = c->objectA->transform;
      transformsB[k] = c->objectB->transform;
    }
    done = CollideBoxPairs(count_, manifolds, boxesA, transformsA, boxesB, transformsB);
  }
  for (int k = 0; k < count_; ++k) {
    Contact* c = pending_[k];
    // Bit k of done says pair k already has its manifold. With three pairs and done equal to
    // binary 101, only the middle one is evaluated here.
    if (!(done & (1u << k))) CollidePolygons(c->manifold, *boxesA[k], *transformsA[k], *boxesB[k], *transformsB[k]);
    // Update's flag changes; the enter it would send reaches nobody and so
    // succeeds.
    const bool wasTouching = c->IsTouching();
    const bool touching = c->manifold.pointCount > 0;
    if (touching) {
      c->flags |= Contact::kTouchingFlag;
    } else {
      c->flags &= ~Contact::kTouchingFlag;
    }
    if (!wasTouching && touching) c->began = 1;
  }
  // Empties the queue so the next Add starts at entry 0; the old pointers stay in the arrays but
  // are not read again.
  count_ = 0;
}
