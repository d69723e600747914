#include "physics/physics_world.h"

#include <cstring>
#include <iostream>
#include <vector>

#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/contact.h"
#include "physics/contact_solver.h"
#include "physics/island.h"
#include "physics/rigid_body.h"

PhysicsWorld* PhysicsWorldInstance = nullptr;
IslandSearch IslandSearchPath = IslandSearch::kLinks;

PhysicsWorld::PhysicsWorld(const Vec2& g) : contactManager(&blockAllocator), gravity(g) {
  // The pair map and layer settings are the program's; a fresh world (a
  // second start-up in one process) starts them clean.
  CollisionPairMap.clear();
  std::memset(CollisionLayerIgnoreMatrix, 0, sizeof CollisionLayerIgnoreMatrix);
  CollisionLayerMask = 0;
}

PhysicsWorld::~PhysicsWorld() {
  contactManager.DestroyAll();
  CollisionPairMap.clear();
  if (FactoryInstance) FactoryInstance->SetContactCleaner(nullptr);
}

void PhysicsWorld::Step(float dt, float timeScale) {
  contactManager.FindNewContacts();

  TimeStep step;
  step.dt = dt;
  step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
  step.dtRatio = inv_dt0 * dt;
  step.timeScale = timeScale;
  step.velocityIterations = 6;
  step.positionIterations = 4;
  step.warmStarting = warmStarting;

  // A callback that loaded a scene ends the step: the bodies it would go on
  // with are gone.
  if (!contactManager.Collide()) return;

  if (dt > 0.0f) {
    Solve(step);
    inv_dt0 = step.inv_dt;
  }

  if (FactoryInstance) {
    for (GameObject* object : FactoryInstance->liveObjects) {
      if (object->rigidBody) object->rigidBody->force = Vec2();
    }
  }
}

namespace {
bool Takes(const GameObject& o) { return o.rigidBody && o.collider && o.transform; }

// What the island search reads of each body, worked out once per solve and
// kept beside the island flag (bit 1): whether the body takes part at all,
// whether it is static, whether its collider is a trigger, and whether it
// has walked its contacts in this solve.
constexpr uint32_t kTakesPart = 2;
constexpr uint32_t kStaticBody = 4;
constexpr uint32_t kTriggerShape = 8;
constexpr uint32_t kWalked = 16;
constexpr uint32_t kSolveBits = Contact::kIslandFlag | kTakesPart | kStaticBody | kTriggerShape | kWalked;
}  // namespace

// The islands are found as described: a search from each seed along the
// contacts that are not triggers, static bodies ending the search, each
// contact joining the first island that reaches it. A contact is reached
// from the bodies at both its ends; it has already joined an island when
// the body at its other end is a moving body that walked its contacts
// before (a static body never walks, and a moving body walks once), so no
// flag on the contact itself is needed, and the search reads the bodies'
// link arrays instead of the contacts.
void PhysicsWorld::Solve(const TimeStep& step) {
  if (!FactoryInstance) return;
  const std::vector<GameObject*>& live = FactoryInstance->liveObjects;
  bodyCount = static_cast<int32_t>(live.size());

  {
    Island island(bodyCount, contactManager.contactCount, &stackAllocator);
    {
      StackArray<GameObject*> stack(stackAllocator, bodyCount);

      if (IslandSearchPath == IslandSearch::kLinks) {
        SolveIslandsByLinks(step, island, stack.Data());
      } else {
        SolveIslandsByEdges(step, island, stack.Data());
      }
    }
    contactManager.FindNewContacts();
  }
}

void PhysicsWorld::SolveIslandsByLinks(const TimeStep& step, Island& island, GameObject** stack) {
  const std::vector<GameObject*>& live = FactoryInstance->liveObjects;
  const size_t liveCount = live.size();
  for (size_t i = 0; i < liveCount; ++i) {
    if (i + 8 < liveCount) __builtin_prefetch(&live[i + 8]->body);
    GameObject& o = *live[i];
    uint32_t bits = 0;
    if (Takes(o)) bits |= kTakesPart;
    if (o.rigidBody && o.rigidBody->IsStatic()) bits |= kStaticBody;
    if (o.collider && o.collider->IsTrigger()) bits |= kTriggerShape;
    o.body.islandFlags = (o.body.islandFlags & ~kSolveBits) | bits;
  }

  for (GameObject* seed : live) {
    const uint32_t seedBits = seed->body.islandFlags;
    if (seedBits & Contact::kIslandFlag) continue;
    if (!(seedBits & kTakesPart) || (seedBits & kStaticBody)) continue;

    island.Clear();
    int32_t stackCount = 0;
    stack[stackCount++] = seed;
    seed->body.islandFlags |= Contact::kIslandFlag;

    while (stackCount > 0) {
      GameObject* b = stack[--stackCount];
      b->body.islandIndex = island.bodyCount;
      island.Add(b);
      const uint32_t bBits = b->body.islandFlags;
      if (bBits & kStaticBody) continue;
      b->body.islandFlags |= kWalked;

      // Newest contact first, as the edge list runs. The other bodies are
      // fetched all at once first: the walk's branches hang on their flags.
      const std::vector<ContactLink>& links = b->body.links;
      for (const ContactLink& link : links) __builtin_prefetch(&link.other->body.islandFlags);
      for (size_t k = links.size(); k-- > 0;) {
        GameObject* other = links[k].other;
        const uint32_t otherBits = other->body.islandFlags;
        if ((otherBits & (kWalked | kStaticBody)) == kWalked) continue;  // joined from the other end
        // A trigger on either side (the contact's two objects are b and
        // the other).
        if ((bBits | otherBits) & kTriggerShape) continue;
        // A body or shape taken away since the contact was made.
        if (!(otherBits & kTakesPart)) continue;
        island.Add(links[k].contact);
        if (otherBits & Contact::kIslandFlag) continue;
        if (stackCount >= bodyCount) continue;
        stack[stackCount++] = other;
        other->body.islandFlags |= Contact::kIslandFlag;
        __builtin_prefetch(other->body.links.data());
      }
    }

    island.Solve(step, gravity);

    // Static bodies may join later islands.
    for (int32_t i = 0; i < island.bodyCount; ++i) {
      GameObject* b = island.bodies[i];
      if (b->body.islandFlags & kStaticBody) b->body.islandFlags &= ~Contact::kIslandFlag;
    }
  }
}

// The search as described, along the edge lists with a flag on each
// contact: the reference the link search must match.
void PhysicsWorld::SolveIslandsByEdges(const TimeStep& step, Island& island, GameObject** stack) {
  const std::vector<GameObject*>& live = FactoryInstance->liveObjects;
  for (GameObject* o : live) o->body.islandFlags &= ~Contact::kIslandFlag;
  for (Contact* c = contactManager.contactList; c; c = c->next) c->flags &= ~Contact::kIslandFlag;

  for (GameObject* seed : live) {
    if (seed->body.islandFlags & Contact::kIslandFlag) continue;
    if (!Takes(*seed) || seed->rigidBody->IsStatic()) continue;

    island.Clear();
    int32_t stackCount = 0;
    stack[stackCount++] = seed;
    seed->body.islandFlags |= Contact::kIslandFlag;

    while (stackCount > 0) {
      GameObject* b = stack[--stackCount];
      b->body.islandIndex = island.bodyCount;
      island.Add(b);
      if (b->rigidBody->IsStatic()) continue;

      for (ContactEdge* edge = b->body.contactList; edge; edge = edge->next) {
        Contact* contact = edge->contact;
        if (contact->flags & Contact::kIslandFlag) continue;
        if (contact->IsTriggerPair()) continue;
        GameObject* other = edge->other;
        // A body or shape taken away since the contact was made.
        if (!Takes(*other)) continue;
        island.Add(contact);
        contact->flags |= Contact::kIslandFlag;
        if (other->body.islandFlags & Contact::kIslandFlag) continue;
        if (stackCount >= bodyCount) continue;
        stack[stackCount++] = other;
        other->body.islandFlags |= Contact::kIslandFlag;
      }
    }

    island.Solve(step, gravity);

    // Static bodies may join later islands.
    for (int32_t i = 0; i < island.bodyCount; ++i) {
      GameObject* b = island.bodies[i];
      if (b->rigidBody->IsStatic()) b->body.islandFlags &= ~Contact::kIslandFlag;
    }
  }
}

void PhysicsWorld::ClearContacts() {
  contactManager.DestroyAll();
  std::cout << "CLEAR" << std::endl;
}

void PhysicsWorld::ForgetObject(GameObject& object) {
  CollisionPairMap.EraseRecordsOf(object);
  contactManager.DestroyContactsOf(object);
}

void PhysicsWorld::EndSweep() { CollisionPairMap.clear(); }
