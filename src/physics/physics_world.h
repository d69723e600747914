// PhysicsWorld: the one 2D rigid-body world of the program.
//
// Owns the contact allocator, the stack arena of per-step arrays, the body
// table and the contact manager, holds the gravity, and advances every body
// by one step per frame: the live objects gathered into the body table,
// search for new contacts, update the contacts (the collision and trigger
// callbacks run here; the table is gathered again after any of them),
// islands integrated and solved (physics/island_set.h), a second search,
// forces cleared. The bodies are the Factory's live objects with a
// RigidBody2D and a collider; their positions are their Transform
// positions.
//
// Called by the frame (StepPhysics in app) and by the Factory through the
// ContactCleaner it installs (sweeps and scene loads end contacts first).
// It calls the behaviours' collision callbacks and reads the Factory's list,
// the Timer and the camera's view width.
#pragma once

#include <cstdint>

#include "core/factory.h"
#include "core/vec2.h"
#include "physics/block_allocator.h"
#include "physics/body_table.h"
#include "physics/contact_manager.h"
#include "physics/contact_solver.h"
#include "physics/island_set.h"
#include "physics/stack_allocator.h"

class Island;

// How the world finds its islands: on the body table along each body's
// links (the default), or along the contacts' edge lists with a flag on
// each object and contact, as the reference the links must match.
enum class IslandSearch { kEdgeLists, kLinks };
extern IslandSearch IslandSearchPath;

class PhysicsWorld : public ContactCleaner {
 public:
  explicit PhysicsWorld(const Vec2& gravity);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One step of dt seconds at the given time scale.
  void Step(float dt, float timeScale);

  // ContactCleaner: every contact ends (prints "CLEAR"); one object's pairs
  // and contacts end; the pair map is emptied at the end of a scene sweep.
  // None of them sends a callback.
  void ClearContacts() override;
  void ForgetObject(GameObject& object) override;
  void EndSweep() override;

  BlockAllocator blockAllocator;
  StackAllocator stackAllocator;
  // The live objects as the step reads them (see body_table.h).
  BodyTable bodies;
  ContactManager contactManager;
  int32_t bodyCount = 0;
  Vec2 gravity;
  float inv_dt0 = 0.0f;  // inverse dt of the last step
  bool warmStarting = true;

 private:
  void Solve(const TimeStep& step);
  // The islands along the edge lists, each solved on the objects; `stack`
  // holds room for every body.
  void SolveIslandsByEdges(const TimeStep& step, Island& island, GameObject** stack);

  IslandSet islands_;
};

extern PhysicsWorld* PhysicsWorldInstance;
