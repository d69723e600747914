/*
 * Splits the table's bodies into groups joined by contacts and advances each group by one step.
 * Solve drives everything: it has Find rebuild the groups when its keys change, moves the bodies
 * without contacts, then tries the batch and finishes any remaining islands one at a time. An
 * entry is one body's place in one island, so a static body can own several entries, while a
 * moving body has at most one. Islands hold half-open ranges into the shared entry and contact
 * arrays. Results must reach the table in island order, because a later island may read a static
 * body that an earlier one moved.
 */
#include "physics/island_set.h"

#include <cmath>

#include "core/game_object.h"
#include "physics/body_table.h"
#include "physics/contact.h"
#include "physics/island.h"
#include "physics/stack_allocator.h"

namespace {
// Set when a body is pushed, so that a second contact reaching it cannot push it again.
constexpr uint8_t kInIsland = 1;
// Set when a moving body is popped. The gap between the two marks is what lets a contact to a body
// still waiting on the stack be recorded.
constexpr uint8_t kWalked = 2;

inline float StepOf(uint32_t flags, const TimeStep& step) {
  return (flags & BodyTable::kPlayer) ? step.dt : step.dt * step.timeScale;
}

// Both zeros compare equal to 0.0f, so the sign bit has to tell them apart. It matters for
// bit-exact results: -0.0f + 0.0f is +0.0f, so even adding nothing can change the stored bits.
bool HoldsNegativeZero(const Vec2& v) {
  return (v.x == 0.0f && std::signbit(v.x)) || (v.y == 0.0f && std::signbit(v.y));
}
}  // namespace

// Depth-first search with an explicit stack. The order of the seeds fixes the order of the
// islands, and the order of popping fixes the order of the entries inside each one.
void IslandSet::Find(const BodyTable& t, int32_t liveCount) {
  const size_t capacity = static_cast<size_t>(t.Capacity());
  marks_.assign(capacity, 0);
  // Old values stay in here; entryOf checks every index it reads, so no clearing is needed.
  indexOf_.resize(capacity);
  // At least one place, because the seed is pushed without a bounds check.
  stack_.resize(static_cast<size_t>(liveCount > 0 ? liveCount : 1));
  lone_.clear();
  islands_.clear();
  slots_.clear();
  contacts_.clear();
  slotA_.clear();
  slotB_.clear();
  entryA_.clear();
  entryB_.clear();

  for (const int32_t seed : t.order) {
    const size_t s = static_cast<size_t>(seed);
    if (marks_[s] & kInIsland) continue;
    const uint32_t seedFlags = t.flags[s];
    // A static body never starts an island; it can only be reached from a moving one.
    if (!(seedFlags & BodyTable::kTakesPart) || (seedFlags & BodyTable::kStatic)) continue;
    if (t.links[s].empty()) {
      // Alone, with nothing to walk (most bodies of a sparse scene).
      marks_[s] |= kInIsland | kWalked;
      lone_.push_back(seed);
      continue;
    }

    BatchIsland island;
    island.entryBegin = static_cast<int32_t>(slots_.size());
    island.contactBegin = static_cast<int32_t>(contacts_.size());
    int32_t stackCount = 0;
    stack_[static_cast<size_t>(stackCount++)] = seed;
    marks_[s] |= kInIsland;

    while (stackCount > 0) {
      const int32_t b = stack_[static_cast<size_t>(--stackCount)];
      const size_t bs = static_cast<size_t>(b);
      indexOf_[bs] = static_cast<int32_t>(slots_.size());
      slots_.push_back(b);
      const uint32_t bFlags = t.flags[bs];
      // A static body gets an entry but is not walked, so two piles resting on the same ground
      // stay separate islands.
      if (bFlags & BodyTable::kStatic) continue;
      marks_[bs] |= kWalked;

      // Newest contact first, as the edge list runs.
      const std::vector<BodyTable::Link>& links = t.links[bs];
      for (size_t k = links.size(); k-- > 0;) {
        const BodyTable::Link& link = links[k];
        const int32_t other = link.other;
        const size_t os = static_cast<size_t>(other);
        const uint8_t otherMarks = marks_[os];
        if (otherMarks & kWalked) continue;  // joined from the other end (statics never walk)
        const uint32_t otherFlags = t.flags[os];
        // A trigger on either side (the contact's two objects are b and
        // the other).
        if ((bFlags | otherFlags) & BodyTable::kTrigger) continue;
        // A body or shape taken away since the contact was made.
        if (!(otherFlags & BodyTable::kTakesPart)) continue;
        contacts_.push_back(link.contact);
        // The link tells which side b is on, so A and B keep the contact's own order whichever
        // body the search came from.
        slotA_.push_back(link.isB ? other : b);
        slotB_.push_back(link.isB ? b : other);
        // The contact counts even when its body is already in. With bodies 1, 2 and 3 all
        // touching, seed 1 pushes 3 and 2; popping 2 then records contact 2-3 without pushing 3
        // again, which gives three entries and three contacts.
        if (otherMarks & kInIsland) continue;
        // The contact has been recorded by now, so a body left out here can end up with entry -1
        // in it.
        if (stackCount >= liveCount) continue;
        stack_[static_cast<size_t>(stackCount++)] = other;
        marks_[os] |= kInIsland;
      }
    }
    island.entryEnd = static_cast<int32_t>(slots_.size());
    island.contactEnd = static_cast<int32_t>(contacts_.size());

    // Each contact's bodies by entry, while their indices are this island's.
    const auto entryOf = [&](int32_t slot) {
      // The index may be left from an earlier island or an earlier search. The range test comes
      // first to keep the read of slots_ in bounds, and the slot comparison then proves that the
      // entry belongs to this body.
      const int32_t e = indexOf_[static_cast<size_t>(slot)];
      return e >= island.entryBegin && e < island.entryEnd && slots_[static_cast<size_t>(e)] == slot ? e : -1;
    };
    for (int32_t c = island.contactBegin; c < island.contactEnd; ++c) {
      entryA_.push_back(entryOf(slotA_[static_cast<size_t>(c)]));
      entryB_.push_back(entryOf(slotB_[static_cast<size_t>(c)]));
    }
    // Static bodies may join later islands.
    for (int32_t e = island.entryBegin; e < island.entryEnd; ++e) {
      const size_t b = static_cast<size_t>(slots_[static_cast<size_t>(e)]);
      if (t.flags[b] & BodyTable::kStatic) marks_[b] &= ~kInIsland;
    }

    // Links existed but none counted, for instance only triggers. Taking the slot back leaves
    // slots_ as it was before this seed, so the next island's range starts where this one did.
    if (island.entryEnd - island.entryBegin == 1 && island.contactEnd == island.contactBegin) {
      lone_.push_back(seed);
      slots_.pop_back();
    } else {
      islands_.push_back(island);
    }
  }
}

// Plays the islands through in order without solving them, to predict where each static body will
// be at each island's turn. The walk goes on after the result turns false.
bool IslandSet::FillEntries(const BodyTable& t, const TimeStep& step, const Vec2& gravity) {
  const size_t n = slots_.size();
  positions_.resize(n);
  velocities_.resize(n);
  steps_.resize(n);
  inverseMasses_.resize(n);
  radii_.resize(n);
  centres_.resize(n);
  const size_t capacity = static_cast<size_t>(t.Capacity());
  // -1 means not reached yet in this pass; it also guards the two static arrays below, which keep
  // old values.
  lastIsland_.assign(capacity, -1);
  staticPosition_.resize(capacity);
  staticVelocity_.resize(capacity);
  changeable_.assign(capacity, 0);
  bool apart = true;
  for (size_t k = 0; k < islands_.size(); ++k) {
    const BatchIsland& island = islands_[k];
    for (int32_t i = island.entryBegin; i < island.entryEnd; ++i) {
      const size_t e = static_cast<size_t>(i);
      const size_t s = static_cast<size_t>(slots_[e]);
      const uint32_t f = t.flags[s];
      const BodyTable::Motion& m = t.motion[s];
      const PairTestBody& shape = t.shapes[s];
      const float h = StepOf(f, step);
      steps_[e] = h;
      inverseMasses_[e] = m.inverseMass;
      radii_[e] = m.radius;
      centres_[e] = m.localCentre;
      // A moving body belongs to one island only, so the table already holds its state for that
      // island's turn.
      if (!(f & BodyTable::kStatic)) {
        positions_[e].c = shape.position;
        positions_[e].a = m.angle;
        velocities_[e].v =
            VelocityBeforeSolve(shape.velocity, false, gravity, m.gravityScale, m.force, m.inverseMass, h);
        velocities_[e].w = m.angularVelocity;
        continue;
      }
      // A static body: as the table holds it at the first island that
      // reaches it, as the last one moved it at the others (its velocity
      // only changes by the translation cap).
      const bool again = lastIsland_[s] >= 0;
      if (again) {
        positions_[e] = staticPosition_[s];
        velocities_[e] = staticVelocity_[s];
      } else {
        positions_[e].c = shape.position;
        positions_[e].a = m.angle;
        velocities_[e].v = shape.velocity;
        velocities_[e].w = m.angularVelocity;
      }
      // Copies are moved, not the entry: the entry keeps the state before this island, and the
      // moved copy waits for the next one. If a move adds 0.02 to x, starting from 0, three
      // islands see 0, 0.02 and 0.04.
      Position p = positions_[e];
      Velocity v = velocities_[e];
      IntegrateBody(p, v, h);
      staticPosition_[s] = p;
      staticVelocity_[s] = v;
      const bool changeable =
          m.inverseMass != 0.0f || HoldsNegativeZero(velocities_[e].v) || HoldsNegativeZero(p.c);
      // A body held by a single island cannot clear the result. The remembered flag covers a body
      // that was changeable at an earlier island but no longer is at this one.
      if (again && (changeable || changeable_[s])) apart = false;
      changeable_[s] = changeable_[s] || changeable;
      lastIsland_[s] = static_cast<int32_t>(k);
    }
  }
  return apart;
}

// Writes static entries too, so where islands share a static body the last one stored decides its
// state in the table.
void IslandSet::Store(BodyTable& t, int32_t k) {
  const BatchIsland& island = islands_[static_cast<size_t>(k)];
  for (int32_t i = island.entryBegin; i < island.entryEnd; ++i) {
    const size_t e = static_cast<size_t>(i);
    t.Store(slots_[e], positions_[e].c, positions_[e].a, velocities_[e].v, velocities_[e].w);
  }
}

// Reads the bodies from the table again, so it must run after the islands before it have been
// stored.
void IslandSet::SolveInOrder(BodyTable& t, int32_t k, const TimeStep& step, const Vec2& gravity,
                             StackAllocator& allocator) {
  const BatchIsland& island = islands_[static_cast<size_t>(k)];
  const int32_t begin = island.entryBegin;
  const int32_t n = island.entryEnd - begin;
  const int32_t count = island.contactEnd - island.contactBegin;
  objects_.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const size_t e = static_cast<size_t>(begin + i);
    const size_t s = static_cast<size_t>(slots_[e]);
    const uint32_t f = t.flags[s];
    const BodyTable::Motion& m = t.motion[s];
    const PairTestBody& shape = t.shapes[s];
    const float h = StepOf(f, step);
    steps_[e] = h;
    inverseMasses_[e] = m.inverseMass;
    radii_[e] = m.radius;
    positions_[e].c = shape.position;
    positions_[e].a = m.angle;
    velocities_[e].v = VelocityBeforeSolve(shape.velocity, (f & BodyTable::kStatic) != 0, gravity, m.gravityScale,
                                           m.force, m.inverseMass, h);
    velocities_[e].w = m.angularVelocity;
    // ContactSolver takes each contact's bodies by the objects' island
    // indices.
    GameObject* o = t.objects[s];
    // Counted from the island's start, like the offset pointers below: with begin 5, entry 7 has
    // index 2 and positions[2] is positions_[7].
    o->body.islandIndex = i;
    objects_[static_cast<size_t>(i)] = o;
  }
  Position* positions = positions_.data() + begin;
  Velocity* velocities = velocities_.data() + begin;
  const IslandBodies known{objects_.data(), inverseMasses_.data() + begin, radii_.data() + begin, n};
  ContactSolver solver(step, contacts_.data() + island.contactBegin, count, positions, velocities, &allocator, known);
  solver.InitializeVelocityConstraints();
  if (step.warmStarting) solver.WarmStart();
  for (int32_t i = 0; i < step.velocityIterations; ++i) solver.SolveVelocityConstraints();
  solver.StoreImpulses();
  // Positions move only once the velocities are final; the position passes then correct the
  // overlap left at the new places. The solver works through pointers into the arrays that Store
  // reads, so nothing needs copying back.
  for (int32_t i = 0; i < n; ++i) IntegrateBody(positions[i], velocities[i], steps_[static_cast<size_t>(begin + i)]);
  for (int32_t i = 0; i < step.positionIterations; ++i) {
    if (solver.SolvePositionConstraints()) break;
  }
  Store(t, k);
}

// Each body touches only its own row, so the state stays in locals and uses no entries.
void IslandSet::SolveLoneBodies(BodyTable& t, const TimeStep& step, const Vec2& gravity) {
  for (const int32_t slot : lone_) {
    const size_t s = static_cast<size_t>(slot);
    const uint32_t f = t.flags[s];
    const BodyTable::Motion& m = t.motion[s];
    const PairTestBody& shape = t.shapes[s];
    const float h = StepOf(f, step);
    Position p{shape.position, m.angle};
    Velocity v{VelocityBeforeSolve(shape.velocity, (f & BodyTable::kStatic) != 0, gravity, m.gravityScale, m.force,
                                   m.inverseMass, h),
               m.angularVelocity};
    IntegrateBody(p, v, h);
    t.Store(slot, p.c, p.a, v.v, v.w);
  }
}

void IslandSet::Solve(BodyTable& t, const TimeStep& step, const Vec2& gravity, StackAllocator& allocator,
                      int32_t liveCount, uint64_t contacts) {
  // Find reads the order, flags and links, so a change to any of them has to show in one of these
  // keys, or old islands are used again. found_ keeps the initial zeros from passing as a real
  // result.
  if (!(found_ && foundLayout_ == t.Layout() && foundContacts_ == contacts && foundLive_ == liveCount &&
        marks_.size() == static_cast<size_t>(t.Capacity()))) {
    Find(t, liveCount);
    found_ = true;
    foundLayout_ = t.Layout();
    foundContacts_ = contacts;
    foundLive_ = liveCount;
  }
  SolveLoneBodies(t, step, gravity);
  if (islands_.empty()) return;

  int32_t inOrderFrom = 0;
  if (IslandSolverPasses == IslandPasses::kWaves && step.warmStarting && FillEntries(t, step, gravity)) {
    BatchInput in;
    // The input borrows the member arrays, and Store later reads the results from positions_ and
    // velocities_, so these must not be resized in between.
    in.islands = islands_.data();
    in.islandCount = static_cast<int32_t>(islands_.size());
    in.positions = positions_.data();
    in.velocities = velocities_.data();
    in.steps = steps_.data();
    in.inverseMasses = inverseMasses_.data();
    in.radii = radii_.data();
    in.centres = centres_.data();
    in.entryCount = static_cast<int32_t>(slots_.size());
    in.contacts = contacts_.data();
    in.entryA = entryA_.data();
    in.entryB = entryB_.data();
    in.contactCount = static_cast<int32_t>(contacts_.size());
    batch_.Solve(step, in, solved_);
    // Stops at the first island not solved. With solved_ 1, 1, 0, 1, islands 0 and 1 are stored
    // while 2 and 3 go to the loop below, because 3 may depend on a static body that 2 moves.
    for (; inOrderFrom < in.islandCount && solved_[static_cast<size_t>(inOrderFrom)]; ++inOrderFrom) {
      batch_.StoreImpulses(inOrderFrom);
      Store(t, inOrderFrom);
    }
  }
  // Starts at 0 when the batch did not run, and so covers every island.
  for (int32_t k = inOrderFrom; k < static_cast<int32_t>(islands_.size()); ++k) {
    SolveInOrder(t, k, step, gravity, allocator);
  }
}
