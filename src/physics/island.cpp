/*
 * Steps one group of touching bodies: copies their state into flat arrays, solves there, and
 * writes the results back to the objects at the end. An island with contacts goes either through
 * the shared batch or through ContactSolver, which also takes over when the batch hands the island
 * back. The caller fills the island with Add before Solve, and each body's islandIndex must match
 * its place in the array, because contacts find their bodies through it. The arrays come from a
 * stack allocator, so the order of allocation and release matters throughout.
 */
#include "physics/island.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/game_object.h"
#include "core/transform.h"
#include "physics/rigid_body.h"
#include "physics/stack_allocator.h"
#include "physics/contact.h"
#include "physics/island_batch.h"

// Read on each Solve; kInOrder sends every island with contacts through ContactSolver.
IslandPasses IslandSolverPasses = IslandPasses::kWaves;

namespace {
constexpr float kMaxTranslation = 2.0f;  // world units per step
constexpr double kMaxRotation = 1.570755;

template <typename T>
T* Take(StackAllocator* a, int32_t count) {
  return static_cast<T*>(a->Allocate(static_cast<int32_t>(sizeof(T)) * (count > 0 ? count : 1)));
}

float StepOf(const GameObject& body, const TimeStep& step) {
  static constexpr char kPlayer[] = "PLAYER";
  const std::string& tag = body.m_TagString;
  // The player keeps real time while the rest is slowed: with dt 0.02 and timeScale 0.5 it steps
  // 0.02 and other bodies 0.01. The - 1 leaves out the literal's terminator.
  const bool player = tag.size() == sizeof kPlayer - 1 && tag == kPlayer;  // the length first: most tags differ in it
  return player ? step.dt : step.dt * step.timeScale;
}
}  // namespace

Island::Island(int32_t bodyCap, int32_t contactCap, StackAllocator* a)
    : allocator(a),
      bodies(Take<GameObject*>(a, bodyCap)),
      contacts(Take<Contact*>(a, contactCap)),
      velocities(Take<Velocity>(a, bodyCap)),
      bodyCapacity(bodyCap),
      contactCapacity(contactCap) {
  // Set here and not in the initialiser list: members initialise in declaration order, so there it
  // would be allocated before velocities and the destructor would no longer free in exact reverse.
  positions = Take<Position>(a, bodyCap);
  steps = Take<float>(a, bodyCap);
  inverseMasses = Take<float>(a, bodyCap);
  radii = Take<float>(a, bodyCap);
}

Island::~Island() {
  allocator->Free(radii);
  allocator->Free(inverseMasses);
  allocator->Free(steps);
  allocator->Free(positions);
  allocator->Free(velocities);
  allocator->Free(contacts);
  allocator->Free(bodies);
}

void Island::Add(GameObject* body) {
  // A body beyond the capacity is dropped. The body's islandIndex is not set here.
  if (bodyCount < bodyCapacity) bodies[bodyCount++] = body;
}

void Island::Add(Contact* contact) {
  if (contactCount < contactCapacity) contacts[contactCount++] = contact;
}

void IntegrateBody(Position& position, Velocity& velocity, float h) {
  Vec2 v = velocity.v;
  float w = velocity.w;
  const Vec2 translation = v * h;
  // Compares squares, so the square root is taken only when the cap applies. At 300 units per
  // second over 0.02 s the move would be 6, so the velocity is scaled by 2 / 6 to 100 and the body
  // moves 2.
  if (Dot(translation, translation) > kMaxTranslation * kMaxTranslation) {
    v *= kMaxTranslation / translation.Length();
  }
  const double rotation = static_cast<double>(h) * static_cast<double>(w);
  // The limit is kMaxRotation squared, a little under a quarter turn per step; the two must change
  // together.
  if (rotation * rotation > 2.467271270025) {
    w = static_cast<float>(static_cast<double>(w) * (kMaxRotation / std::fabs(rotation)));
  }
  position.c += v * h;
  position.a += h * w;
  velocity.v = v;
  velocity.w = w;
}

// Every body needs a rigid body and a transform, as both are read without a check. The objects
// themselves are not written until the last loop.
void Island::Solve(const TimeStep& step, const Vec2& gravity) {
  for (int32_t i = 0; i < bodyCount; ++i) {
    GameObject& b = *bodies[i];
    RigidBody2D& rb = *b.rigidBody;
    const float h = StepOf(b, step);
    steps[i] = h;
    inverseMasses[i] = rb.inverseMass;
    radii[i] = ContactRadiusOf(b);
    positions[i].c = b.transform->position;
    positions[i].a = b.body.angleRad;
    velocities[i].v =
        VelocityBeforeSolve(rb.velocity, rb.IsStatic(), gravity, rb.m_GravityScale, rb.force, rb.inverseMass, h);
    velocities[i].w = rb.angularVelocity;
  }

  if (contactCount == 0) {
    // Nothing to solve: the passes would leave every velocity and position
    // as it is.
    Integrate();
  } else {
    const IslandBodies known{bodies, inverseMasses, radii, bodyCount};
    bool solved = false;
    // The batch is used only with warm starting on; otherwise the island goes straight to
    // ContactSolver.
    if (IslandSolverPasses == IslandPasses::kWaves && step.warmStarting) {
      // The batch takes each contact's bodies by island index; it may
      // hand the island back, which then starts again from here.
      StackArray<int32_t> indexA(*allocator, contactCount);
      StackArray<int32_t> indexB(*allocator, contactCount);
      StackArray<Vec2> centres(*allocator, bodyCount);
      StackArray<Position> startPositions(*allocator, bodyCount);
      StackArray<Velocity> startVelocities(*allocator, bodyCount);
      const auto indexOf = [&](const GameObject* o) {
        const int32_t k = o->body.islandIndex;
        // Gives -1 for an object this island does not hold at its index, such as one whose index
        // belongs to another island.
        return k >= 0 && k < bodyCount && bodies[k] == o ? k : -1;
      };
      for (int32_t i = 0; i < contactCount; ++i) {
        indexA[i] = indexOf(contacts[i]->objectA);
        indexB[i] = indexOf(contacts[i]->objectB);
      }
      for (int32_t i = 0; i < bodyCount; ++i) {
        centres[i] = Vec2(bodies[i]->body.localCentreX, bodies[i]->body.localCentreY);
        // The batch works directly on the island's arrays, so a copy is kept to undo a partial
        // run.
        startPositions[i] = positions[i];
        startVelocities[i] = velocities[i];
      }
      BatchIsland one;
      one.entryEnd = bodyCount;
      one.contactEnd = contactCount;
      BatchInput in;
      in.islands = &one;
      in.islandCount = 1;
      in.positions = positions;
      in.velocities = velocities;
      in.steps = steps;
      in.inverseMasses = inverseMasses;
      in.radii = radii;
      in.centres = centres.Data();
      in.entryCount = bodyCount;
      in.contacts = contacts;
      in.entryA = indexA.Data();
      in.entryB = indexB.Data();
      in.contactCount = contactCount;
      // One batch object serves every island's solve, so calls to Solve must not overlap.
      static IslandBatch batch;
      std::vector<uint8_t> done;
      batch.Solve(step, in, done);
      solved = done[0] != 0;
      if (solved) {
        // No Integrate or position pass follows on this path; the positions are taken as the batch
        // left them.
        batch.StoreImpulses(0);
      } else {
        for (int32_t i = 0; i < bodyCount; ++i) {
          positions[i] = startPositions[i];
          velocities[i] = startVelocities[i];
        }
      }
    }
    if (!solved) {
      ContactSolver solver(step, contacts, contactCount, positions, velocities, allocator, known);
      // The order matters: bounce targets come from the velocities before warm starting, and the
      // position passes correct the overlaps left after the bodies have moved. They change
      // positions only, so pushing bodies apart adds no speed.
      solver.InitializeVelocityConstraints();
      if (step.warmStarting) solver.WarmStart();
      for (int32_t i = 0; i < step.velocityIterations; ++i) solver.SolveVelocityConstraints();
      solver.StoreImpulses();
      Integrate();
      for (int32_t i = 0; i < step.positionIterations; ++i) {
        if (solver.SolvePositionConstraints()) break;
      }
    }
  }

  // Velocities go back as lowered by the caps, so a capped body does not carry its excess speed
  // into the next step.
  for (int32_t i = 0; i < bodyCount; ++i) {
    GameObject& b = *bodies[i];
    b.transform->position = positions[i].c;
    b.body.angleRad = positions[i].a;
    b.rigidBody->velocity = velocities[i].v;
    b.rigidBody->angularVelocity = velocities[i].w;
  }
}

void Island::Integrate() {
  for (int32_t i = 0; i < bodyCount; ++i) IntegrateBody(positions[i], velocities[i], steps[i]);
}
