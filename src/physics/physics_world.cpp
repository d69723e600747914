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

PhysicsWorld::PhysicsWorld(const Vec2& g) : contactManager(&blockAllocator, &bodies), gravity(g) {
  // The pair map and layer settings are the program's; a fresh world (a
  // second start-up in one process) starts them clean.
  CollisionPairMap.clear();
  std::memset(CollisionLayerIgnoreMatrix, 0, sizeof CollisionLayerIgnoreMatrix);
  CollisionLayerMask = 0;
}

PhysicsWorld::~PhysicsWorld() {
  contactManager.DestroyAll();
  bodies.Clear();
  CollisionPairMap.clear();
  if (FactoryInstance) FactoryInstance->SetContactCleaner(nullptr);
}

namespace {
bool Takes(const GameObject& o) { return o.rigidBody && o.collider && o.transform; }
}  // namespace

void PhysicsWorld::Step(float dt, float timeScale) {
  static const std::vector<GameObject*> kNone;
  const std::vector<GameObject*>& live = FactoryInstance ? FactoryInstance->liveObjects : kNone;
  bodies.Gather(live);
  contactManager.FindNewContactsGathered();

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
  bool told = false;
  if (!contactManager.Collide(told)) return;
  // A behaviour told of a contact may have changed any object.
  if (told) bodies.Gather(live);

  if (dt > 0.0f) {
    Solve(step);
    inv_dt0 = step.inv_dt;
  }

  bodies.ClearForces();
}

void PhysicsWorld::Solve(const TimeStep& step) {
  if (!FactoryInstance) return;
  const std::vector<GameObject*>& live = FactoryInstance->liveObjects;
  bodyCount = static_cast<int32_t>(live.size());

  // The table's search needs every body of a contact in the live list.
  if (IslandSearchPath == IslandSearch::kLinks && bodies.AllLinkedSeen()) {
    islands_.Solve(bodies, step, gravity, stackAllocator, bodyCount, contactManager.version);
    contactManager.FindNewContactsGathered();
    return;
  }

  Island island(bodyCount, contactManager.contactCount, &stackAllocator);
  {
    StackArray<GameObject*> stack(stackAllocator, bodyCount);
    SolveIslandsByEdges(step, island, stack.Data());
  }
  // The islands were solved on the objects.
  bodies.Gather(live);
  contactManager.FindNewContactsGathered();
}

// The search as described, along the edge lists with a flag on each
// object and contact: the reference the table's search must match.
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
  bodies.Forget(object);
}

void PhysicsWorld::EndSweep() { CollisionPairMap.clear(); }
