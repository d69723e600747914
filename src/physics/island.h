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

// How islands run the solver's passes: in waves (physics/wave_solver.h),
// or strictly constraint by constraint, the reference the waves must match.
enum class IslandPasses { kInOrder, kWaves };
extern IslandPasses IslandSolverPasses;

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
