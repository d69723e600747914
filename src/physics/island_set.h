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
// all of them are brought forward together in one loop. The other islands
// are solved together (IslandBatch): islands share only static bodies,
// which the passes do not move, so each island is given the state its
// static bodies have when its turn comes (a static body with a velocity is
// moved once by every island that reaches it). Their results go to the
// table and the components island by island, in order. An island the
// batch hands back, and every island after it, is solved in order by
// ContactSolver from the table as the islands before it left it; so are
// all of them when a static body that the passes could change (it holds a
// negative zero, or has an inverse mass) is in more than one island.
//
// Its arrays are kept from solve to solve, so a running scene allocates
// nothing here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec2.h"
#include "physics/contact_solver.h"
#include "physics/island_batch.h"

class BodyTable;
class Contact;
class GameObject;
class StackAllocator;

class IslandSet {
 public:
  // One solve of the bodies the last gather saw; `liveCount` is the length
  // of the live list (the search's stack holds at most that many).
  // `contacts` is the contact manager's version: while it and the table's
  // layout stay the same, so do the islands.
  void Solve(BodyTable& bodies, const TimeStep& step, const Vec2& gravity, StackAllocator& allocator,
             int32_t liveCount, uint64_t contacts);

 private:
  void Find(const BodyTable& bodies, int32_t liveCount);
  // Each entry's state at its island's turn; false when a static body the
  // passes could change is in more than one island.
  bool FillEntries(const BodyTable& bodies, const TimeStep& step, const Vec2& gravity);
  // Island k solved by ContactSolver from the table, and stored.
  void SolveInOrder(BodyTable& bodies, int32_t k, const TimeStep& step, const Vec2& gravity,
                    StackAllocator& allocator);
  void Store(BodyTable& bodies, int32_t k);
  void SolveLoneBodies(BodyTable& bodies, const TimeStep& step, const Vec2& gravity);

  // Per slot during a solve: in an island (bit 1), walked its links (bit 2);
  // its index in the island being found; and, for static bodies, the last
  // island that holds it and its state at the next island's turn.
  std::vector<uint8_t> marks_;
  std::vector<int32_t> indexOf_;
  std::vector<int32_t> lastIsland_;
  std::vector<Position> staticPosition_;
  std::vector<Velocity> staticVelocity_;
  std::vector<uint8_t> changeable_;  // a static body the passes could change
  std::vector<int32_t> stack_;
  std::vector<int32_t> lone_;
  // What the islands found last were found for.
  uint64_t foundLayout_ = 0, foundContacts_ = 0;
  int32_t foundLive_ = -1;
  bool found_ = false;

  // The islands with contacts: their bodies' slots and their contacts with
  // the slots of each contact's A and B.
  std::vector<BatchIsland> islands_;
  std::vector<int32_t> slots_;
  std::vector<Contact*> contacts_;
  std::vector<int32_t> slotA_, slotB_;
  // By entry (a body in an island), and each contact's entries.
  std::vector<Position> positions_;
  std::vector<Velocity> velocities_;
  std::vector<float> steps_, inverseMasses_, radii_;
  std::vector<Vec2> centres_;
  std::vector<int32_t> entryA_, entryB_;
  std::vector<uint8_t> solved_;
  std::vector<GameObject*> objects_;
  IslandBatch batch_;
};
