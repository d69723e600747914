// WaveSolver: the contact solver's passes (set-up, warm start, velocity
// iterations, position iterations) for one island, run in waves instead of
// strictly one constraint after another, with exactly the results of
// ContactSolver.
//
// Sequential impulses make each constraint's result depend on what the
// constraints before it did to its two bodies, and on nothing else. Two
// constraints that share no body can therefore trade places without a bit
// changing. A wave holds constraints that share no body the solver can
// move; every body's constraints still run in their order, one wave after
// another, and inside a wave the processor is free to overlap them (the
// plain order is one long chain of dependent float operations through
// shared bodies).
//
// A body with no inverse mass (static, kinematic) only ever has a signed
// zero added to it, which leaves it unchanged unless it holds a negative
// zero or an impulse is not finite. Such bodies are kept out of the waves
// (else every contact with the ground would be one chain): each constraint
// works on its own copy of them, and after each pass the copies are
// checked against the body. If any changed, the pass was not exact and it
// reports failure, leaving the island's arrays as they were, and the island
// is solved by ContactSolver instead. Bodies holding a negative zero are
// treated as movable from the start.
//
// A value that is not finite anywhere in the island's results (a body's
// velocity or position, an impulse) sends the pass back too. The waves
// apply each body's operations in the same order as the ordered passes,
// but the compiler may swap the two sides of an addition or a product in
// one of the two and not in the other; that changes nothing for numbers,
// but where both sides are NaNs the sign and payload of the result follow
// the operand order, and optimised builds do differ there. A NaN that
// does not reach a result cannot change a finite one (comparisons ignore
// its sign), so finite results are exact and only the others go back.
//
// A contact without friction applies a zero tangent impulse, which only
// adds signed zeros too. Its friction step is worked out beside the chain
// of the body's velocity rather than on it, and checked to change nothing;
// if it would have changed a bit, the velocity passes are run again with
// the friction steps on the chain.
//
// Its arrays come from the world's stack allocator and go back in the
// opposite order.
#pragma once

#include <cstdint>

#include "physics/contact_solver.h"

class Contact;
class StackAllocator;

// How the islands' passes went since start-up, for tests and benchmarks.
struct WaveSolverTally {
  int64_t velocityPasses = 0;     // islands whose velocities the waves solved
  int64_t velocityFallbacks = 0;  // islands handed back to ContactSolver
  int64_t frictionRetries = 0;    // velocity passes run again with friction on the chain
  int64_t positionPasses = 0;
  int64_t positionFallbacks = 0;
  int64_t notFinite = 0;          // passes handed back for a value not finite
  int64_t waves = 0;              // waves of the velocity passes
  int64_t rows = 0;               // constraints in them
};
WaveSolverTally& WaveSolverCounts();

// An island's contacts as the waves read them: each contact with its two
// bodies' island indices (-1 for a body the island does not hold), and the
// bodies' inverse masses, collision radii and local centres by index.
struct IslandConstraints {
  Contact* const* contacts = nullptr;
  const int32_t* indexA = nullptr;
  const int32_t* indexB = nullptr;
  int32_t count = 0;
  const float* inverseMasses = nullptr;
  const float* radii = nullptr;
  const Vec2* localCentres = nullptr;
  int32_t bodyCount = 0;
};

class WaveSolver {
 public:
  // Reads the contacts as ContactSolver's constructor and
  // InitializeVelocityConstraints do. Warm starting must be on.
  WaveSolver(const TimeStep& step, const IslandConstraints& island, Position* positions, Velocity* velocities,
             StackAllocator* allocator);
  ~WaveSolver();
  WaveSolver(const WaveSolver&) = delete;
  WaveSolver& operator=(const WaveSolver&) = delete;

  // False when the contacts hold what the waves do not run (a two-point
  // block, a body outside the island); nothing may be solved then.
  bool Usable() const { return usable_; }

  // The warm start and `iterations` velocity passes; then the velocities go
  // into the island's array and the impulses into the manifolds. False
  // (nothing written) when a body without mass would have changed.
  bool SolveVelocities(int32_t iterations);
  // Up to `iterations` position passes, stopping after the first that
  // leaves every separation at least ContactSolver::kSolvedSeparation.
  // False (positions left as they were) when a body without mass would
  // have moved.
  bool SolvePositions(int32_t iterations);

 private:
  struct VelocityRow;
  struct PositionRow;
  struct Slot;

  // Waves for `count` constraints whose sides are sideA_[i], sideB_[i]
  // (body indices, -1 for a body kept out); fills order_ wave by wave, each
  // wave in constraint order. Returns the number of waves.
  int32_t PlaceWaves(int32_t count);
  // Rows `from` put into `to` in wave order, each side a slot: the body's
  // own, or a private copy of a body movable_ keeps out.
  template <typename Row>
  void Arrange(const Row* from, Row* to, int32_t count);
  // The passes over the arranged velocity rows; `frictionBeside` works a
  // frictionless contact's friction step off the chain and returns false
  // if one would have changed a velocity.
  template <bool frictionBeside>
  bool RunVelocityPasses(int32_t iterations);
  // True when every body's working value and, for the velocity passes,
  // every impulse of the first `rowCount` arranged rows is finite.
  bool AllFinite(int32_t rowCount, bool velocityRows) const;

  Contact* const* contacts_;
  Position* positions_;
  Velocity* velocities_;
  StackAllocator* allocator_;
  int32_t bodyCount_;
  int32_t count_;
  bool usable_ = true;

  int32_t* order_ = nullptr;    // constraints in wave order
  int32_t* scratch_ = nullptr;  // the waves' bookkeeping
  int32_t* movable_ = nullptr;  // per body: 1 when the passes can change it
  int32_t* sides_ = nullptr;    // sideA_ then sideB_
  int32_t* sideA_ = nullptr;
  int32_t* sideB_ = nullptr;
  VelocityRow* velocityRows_ = nullptr;  // in constraint order
  VelocityRow* velocityWave_ = nullptr;  // arranged
  PositionRow* positionRows_ = nullptr;
  PositionRow* positionWave_ = nullptr;
  Slot* slots_ = nullptr;       // the island's bodies, then the copies
  int32_t* copyOf_ = nullptr;   // body of each copy
  int32_t velocityCount_ = 0;
  int32_t positionCount_ = 0;
  int32_t copies_ = 0;
};
