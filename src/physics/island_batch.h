// IslandBatch: the contact solver's passes (set-up, warm start, velocity
// iterations, position iterations) for every island of one solve at once,
// in an order of its own, with exactly the results of ContactSolver run
// island by island.
//
// Sequential impulses make each constraint's result depend on what the
// constraints before it did to its two bodies, and on nothing else. So any
// order that keeps every body's sequence of constraint updates leaves every
// bit as it is. The velocity iterations are laid out as one graph: each
// iteration of each constraint is an update, which follows the update
// before it on each of its two bodies (and its own update of the pass
// before). Updates are run by their depth in that graph, so the updates of
// one depth share no body and the processor overlaps them; the depth runs
// across the passes (a constraint of the next pass starts once its bodies
// are done with this one) and across the islands, which share no body the
// passes can move. The warm start before them is laid out the same way.
//
// The position passes stop after the first iteration that leaves an
// island's separations all at least ContactSolver::kSolvedSeparation,
// which each island decides for itself. They are laid out the same way,
// across the iterations too: once every update of an island's iteration
// has run, the island is stopped if that iteration left it solved, the
// updates of later iterations already run are undone (each side takes
// back the value it had before the first of them, kept as it went), and
// the island's later updates are skipped. An iteration may run ahead of
// the one before by at most an eighth of the island's first iteration, so
// an island that stops has done little in vain; and where the last solve's
// islands mostly stopped after one iteration, each iteration runs on its
// own, in one order laid out for all of them.
//
// Without rotational inertia the two-point block never applies (its matrix
// is singular: k11 k22 - k12^2 is exactly 0), so every velocity row is one
// point, as the ordered solver reduces it.
//
// A body with no inverse mass (static, kinematic) only ever has a signed
// zero added to it, which leaves it as it is unless it holds a negative
// zero or an impulse is not finite. Such bodies are kept out of the graph
// (else every contact with the ground would be one chain): each constraint
// works on a private copy of them, checked after the passes against the
// body. Bodies holding a negative zero are in the graph from the start. A
// frictionless contact's friction step clamps to a limit of zero, so it
// stores the negated limit whatever the step asked for, and applies the
// difference from the impulse carried in: a signed zero, unless either is
// not a zero (or not a number). It is applied to the bodies only where
// that could change a bit.
//
// An island whose copies changed, or with any result that is not finite
// (optimised builds may order a NaN's operands differently in the two
// forms, which changes its sign or payload), is handed back: the caller
// solves it with ContactSolver. Every other island's results are
// ContactSolver's.
//
// The graph's layout depends only on which bodies the constraints join, so
// it is kept and used again while a solve finds the same islands with the
// same contacts (a scene at rest, most steps). Its arrays are kept from
// solve to solve, so a running scene allocates nothing here.
#pragma once

#include <cstdint>
#include <vector>

#include "core/vec2.h"
#include "physics/contact_solver.h"

class Contact;

// How the batches went since start-up, for tests and benchmarks.
struct IslandBatchTally {
  int64_t batches = 0;          // solves run as a batch
  int64_t islands = 0;          // islands in them
  int64_t handedBack = 0;       // islands not solved exactly (left to ContactSolver)
  int64_t notFinite = 0;        // of those, for a value not finite
  int64_t layouts = 0;          // graphs laid out (the other batches used the last one)
  int64_t velocityUpdates = 0;  // constraint updates of the warm starts and velocity passes
  int64_t velocityDepth = 0;    // the depths they ran at: the longest chain of updates
  int64_t positionUpdates = 0;  // constraint updates of the position passes run
  int64_t positionDepth = 0;
  int64_t undone = 0;           // islands stopped with a later iteration's work undone
};
IslandBatchTally& IslandBatchCounts();

// One island of a batch: its bodies are entries [entryBegin, entryEnd), its
// contacts [contactBegin, contactEnd) of the batch's arrays.
struct BatchIsland {
  int32_t entryBegin = 0, entryEnd = 0;
  int32_t contactBegin = 0, contactEnd = 0;
};

// The islands of a solve, each body an entry (a static body in several
// islands has an entry in each, with the state it has when that island's
// turn comes). Velocities hold gravity and force applied already.
struct BatchInput {
  const BatchIsland* islands = nullptr;
  int32_t islandCount = 0;
  Position* positions = nullptr;
  Velocity* velocities = nullptr;
  const float* steps = nullptr;  // each body's time step
  const float* inverseMasses = nullptr;
  const float* radii = nullptr;
  const Vec2* centres = nullptr;  // local centres
  int32_t entryCount = 0;
  Contact* const* contacts = nullptr;
  const int32_t* entryA = nullptr;  // each contact's bodies (-1 for one the island does not hold)
  const int32_t* entryB = nullptr;
  int32_t contactCount = 0;
};

class IslandBatch {
 public:
  // Solves every island; solved[k] says whether island k came out exactly.
  // For those, the positions and velocities are the island's results
  // (integrated between the passes as Island::Solve does); their impulses
  // wait for StoreImpulses. The others' arrays are left in no particular
  // state.
  void Solve(const TimeStep& step, const BatchInput& in, std::vector<uint8_t>& solved);
  // Island k's impulses into its manifolds, as ContactSolver stores them.
  void StoreImpulses(int32_t island) const;

 private:
  // One constraint of the velocity passes: a single point. Without
  // rotational inertia its normal and tangent masses are the same number.
  struct VelocityRow {
    int32_t a, b;  // side addresses
    float mA, mB;
    Vec2 normal;
    float mass, velocityBias;
    float normalImpulse, tangentImpulse;
    float friction, tangentSpeed;
  };

  // One constraint of the position passes, with the parts of
  // PositionSolverManifold's points and normal that depend on the angles
  // (which the passes do not change) worked out once.
  struct PositionRow {
    int32_t a, b;  // side addresses
    float mA, mB;
    int32_t type, pointCount;
    float radiusA, radiusB;
    Vec2 normal;     // the local normal turned (faces)
    Vec2 point;      // the local point turned
    Vec2 points[2];  // the points' local points turned
  };

  bool BuildRows(const TimeStep& step, const BatchInput& in, std::vector<uint8_t>& solved);
  void MarkMovable(const BatchInput& in, bool positions);
  bool SameLayout() const;
  void LayOutVelocities(int32_t passes);
  void LayOutPositions(int32_t iterations, bool across);
  void RunVelocities();
  void RunPositions(const TimeStep& step, std::vector<uint8_t>& solved);

  const BatchInput* in_ = nullptr;
  int32_t rowCount_ = 0;
  int32_t entryCount_ = 0;

  // By row (a contact with points): its island, contact, bodies and data.
  std::vector<int32_t> rowIsland_;
  std::vector<Contact*> rowContact_;
  std::vector<int32_t> rowA_, rowB_;
  std::vector<VelocityRow> velocityStart_;  // as set up
  std::vector<VelocityRow> velocityRows_;   // as the passes leave them
  std::vector<PositionRow> positionRows_;
  std::vector<int32_t> islandRows_;         // rows of island k: [islandRows_[k], islandRows_[k + 1])

  // Per entry: 1 when the passes can change it.
  std::vector<uint8_t> movable_;
  // Each row's two sides as the passes address them: an entry, or the
  // row's private copy (entryCount + 2 row + side) of a body kept out.
  std::vector<int32_t> sideA_, sideB_;
  std::vector<Vec2> values_;  // by side address
  std::vector<Vec2> start_;   // the velocities the passes start from, by side address

  // The warm start's rows by depth, then the velocity iterations' updates
  // (a row each) by depth, and what they were laid out for.
  std::vector<int32_t> warmOrder_;
  std::vector<int32_t> velocityOrder_;
  int32_t velocityDepth_ = 0;
  std::vector<int32_t> laidIslands_;  // the row ranges
  std::vector<int32_t> laidA_, laidB_;  // the side addresses
  int32_t laidPasses_ = -1;
  // The position passes' updates by depth (row << 5 | iteration << 2 |
  // first touch of side A << 1 | of side B), where each depth starts, and
  // when each island's iterations end; kept while the layout holds.
  struct IterationEnd {
    int32_t depth, island, iteration;
  };
  std::vector<int32_t> positionOrder_;
  std::vector<int32_t> positionStarts_;
  std::vector<IterationEnd> iterationEnds_;
  int32_t positionDepth_ = 0;
  std::vector<int32_t> laidPositionIslands_, laidPositionA_, laidPositionB_;
  int32_t laidIterations_ = -1;
  bool laidAcross_ = false;
  // Whether the position layout runs across the iterations: where the
  // last solve's islands mostly stopped after their first iteration, the
  // iterations are laid out one (the same order for each), as the work
  // of later ones would mostly be undone.
  bool across_ = false;
  // Each side's value at the end of an iteration, kept where a later one
  // changed it (saved_ holds the solve's stamp where set).
  std::vector<Vec2> kept_;
  std::vector<uint32_t> saved_;
  uint32_t stamp_ = 0;
  std::vector<int32_t> lastIteration_;  // scratch of the layout

  // Scratch of the layouts.
  std::vector<int32_t> depthOf_;  // per side address
  std::vector<int32_t> depths_, items_;
  std::vector<int32_t> counts_;
  std::vector<float> rowLeast_;       // each row's least separation, by iteration
  std::vector<uint8_t> going_;        // per island: still in the position passes
};
