// IslandSet: the islands of one solve found and solved on the body table.
//
// The islands are those of the search along the contacts (physics_world.h):
// from each seed in live-list order, along the contacts that are not
// triggers, static bodies ending the search, each contact joining the first
// island that reaches it. The search reads the table's flags and each
// body's links, never the objects. A contact has already joined an island
// when the body at its other end is a moving body that walked its contacts
// before (a static body never walks, and a moving body walks once), so no
// flag on the contact is needed.
//
// An island of one body and no contact changes nothing but that body, so
// all of them are brought forward together in one loop after the search.
// Each other island is integrated and solved (WaveSolver, else
// ContactSolver) as it is found, and its results go to the table and the
// components.
//
// Its arrays are kept from solve to solve, so a running scene allocates
// nothing here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec2.h"
#include "physics/contact_solver.h"

class BodyTable;
class Contact;
class GameObject;
class StackAllocator;

class IslandSet {
 public:
  // One solve of the bodies the last gather saw; `liveCount` is the length
  // of the live list (the search's stack holds at most that many).
  void Solve(BodyTable& bodies, const TimeStep& step, const Vec2& gravity, StackAllocator& allocator,
             int32_t liveCount);

 private:
  void SolveIsland(BodyTable& bodies, const TimeStep& step, const Vec2& gravity, StackAllocator& allocator);
  void SolveLoneBodies(BodyTable& bodies, const TimeStep& step, const Vec2& gravity);

  // Per slot during a solve: in an island (bit 1), walked its links (bit 2),
  // and its index in the island being built.
  std::vector<uint8_t> marks_;
  std::vector<int32_t> indexOf_;
  std::vector<int32_t> stack_;
  std::vector<int32_t> lone_;

  // The island being solved.
  std::vector<int32_t> slots_;
  std::vector<Contact*> contacts_;
  std::vector<int32_t> indexA_, indexB_;
  std::vector<Position> positions_;
  std::vector<Velocity> velocities_;
  std::vector<float> steps_, inverseMasses_, radii_;
  std::vector<Vec2> centres_;
  std::vector<GameObject*> objects_;
};
