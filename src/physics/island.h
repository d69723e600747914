// Island: bodies joined by non-trigger contacts, integrated and solved
// together. Its four arrays come from the world's stack allocator and go
// back in the opposite order.
#pragma once

#include <cstdint>

#include "core/vec2.h"
#include "physics/contact_solver.h"

class GameObject;
class Contact;
class StackAllocator;

// How islands run the solver's passes: all islands together in an order
// of their own (physics/island_batch.h), or island by island strictly
// constraint by constraint, the reference the batch must match.
enum class IslandPasses { kInOrder, kWaves };
extern IslandPasses IslandSolverPasses;

// One body brought forward by its solved velocity over its time step h,
// with the translation and rotation caps (the velocities are lowered to
// what was applied).
void IntegrateBody(Position& position, Velocity& velocity, float h);
// A body's velocity before the solve: gravity (times its scale) and its
// force (times its inverse mass) applied over h, unless it is static.
inline Vec2 VelocityBeforeSolve(const Vec2& velocity, bool isStatic, const Vec2& gravity, float gravityScale,
                                const Vec2& force, float inverseMass, float h) {
  if (isStatic) return velocity;
  return velocity + (gravity * gravityScale + force * inverseMass) * h;
}

class Island {
 public:
  Island(int32_t bodyCapacity, int32_t contactCapacity, StackAllocator* allocator);
  ~Island();
  Island(const Island&) = delete;
  Island& operator=(const Island&) = delete;

  void Clear() {
    bodyCount = 0;
    contactCount = 0;
  }
  void Add(GameObject* body);
  void Add(Contact* contact);
  // Integrates (semi-implicit Euler, each body on its own time step: the
  // scaled one, or the plain dt for the "PLAYER" object) and solves.
  void Solve(const TimeStep& step, const Vec2& gravity);

 private:
  // Brings the positions forward by the solved velocities (with the
  // translation and rotation caps).
  void Integrate();

 public:

  StackAllocator* allocator;
  GameObject** bodies;
  Contact** contacts;
  Position* positions;
  Velocity* velocities;
  // Each body's time step, inverse mass and collision radius, read once
  // per solve.
  float* steps;
  float* inverseMasses;
  float* radii;
  int32_t bodyCount = 0;
  int32_t contactCount = 0;
  int32_t bodyCapacity;
  int32_t contactCapacity;
};
