#include "physics/island_set.h"

#include "core/game_object.h"
#include "physics/body_table.h"
#include "physics/contact.h"
#include "physics/island.h"
#include "physics/stack_allocator.h"
#include "physics/wave_solver.h"

namespace {
constexpr uint8_t kInIsland = 1;
constexpr uint8_t kWalked = 2;

inline float StepOf(uint32_t flags, const TimeStep& step) {
  return (flags & BodyTable::kPlayer) ? step.dt : step.dt * step.timeScale;
}
}  // namespace

void IslandSet::Solve(BodyTable& t, const TimeStep& step, const Vec2& gravity, StackAllocator& allocator,
                      int32_t liveCount) {
  const size_t capacity = static_cast<size_t>(t.Capacity());
  marks_.assign(capacity, 0);
  indexOf_.resize(capacity);
  stack_.resize(static_cast<size_t>(liveCount > 0 ? liveCount : 1));
  lone_.clear();

  for (const int32_t seed : t.order) {
    const size_t s = static_cast<size_t>(seed);
    if (marks_[s] & kInIsland) continue;
    const uint32_t seedFlags = t.flags[s];
    if (!(seedFlags & BodyTable::kTakesPart) || (seedFlags & BodyTable::kStatic)) continue;

    slots_.clear();
    contacts_.clear();
    int32_t stackCount = 0;
    stack_[static_cast<size_t>(stackCount++)] = seed;
    marks_[s] |= kInIsland;

    while (stackCount > 0) {
      const int32_t b = stack_[static_cast<size_t>(--stackCount)];
      const size_t bs = static_cast<size_t>(b);
      indexOf_[bs] = static_cast<int32_t>(slots_.size());
      slots_.push_back(b);
      const uint32_t bFlags = t.flags[bs];
      if (bFlags & BodyTable::kStatic) continue;
      marks_[bs] |= kWalked;

      // Newest contact first, as the edge list runs.
      const std::vector<BodyTable::Link>& links = t.links[bs];
      for (size_t k = links.size(); k-- > 0;) {
        const int32_t other = links[k].other;
        const size_t os = static_cast<size_t>(other);
        const uint8_t otherMarks = marks_[os];
        if (otherMarks & kWalked) continue;  // joined from the other end (statics never walk)
        const uint32_t otherFlags = t.flags[os];
        // A trigger on either side (the contact's two objects are b and
        // the other).
        if ((bFlags | otherFlags) & BodyTable::kTrigger) continue;
        // A body or shape taken away since the contact was made.
        if (!(otherFlags & BodyTable::kTakesPart)) continue;
        contacts_.push_back(links[k].contact);
        if (otherMarks & kInIsland) continue;
        if (stackCount >= liveCount) continue;
        stack_[static_cast<size_t>(stackCount++)] = other;
        marks_[os] |= kInIsland;
      }
    }

    if (slots_.size() == 1 && contacts_.empty()) {
      lone_.push_back(seed);
    } else {
      SolveIsland(t, step, gravity, allocator);
    }

    // Static bodies may join later islands.
    for (const int32_t b : slots_) {
      if (t.flags[static_cast<size_t>(b)] & BodyTable::kStatic) marks_[static_cast<size_t>(b)] &= ~kInIsland;
    }
  }

  SolveLoneBodies(t, step, gravity);
}

void IslandSet::SolveIsland(BodyTable& t, const TimeStep& step, const Vec2& gravity, StackAllocator& allocator) {
  const int32_t n = static_cast<int32_t>(slots_.size());
  const int32_t count = static_cast<int32_t>(contacts_.size());
  positions_.resize(static_cast<size_t>(n));
  velocities_.resize(static_cast<size_t>(n));
  steps_.resize(static_cast<size_t>(n));
  inverseMasses_.resize(static_cast<size_t>(n));
  radii_.resize(static_cast<size_t>(n));
  centres_.resize(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const size_t s = static_cast<size_t>(slots_[static_cast<size_t>(i)]);
    const size_t k = static_cast<size_t>(i);
    const uint32_t f = t.flags[s];
    const BodyTable::Motion& m = t.motion[s];
    const PairTestBody& shape = t.shapes[s];
    const float h = StepOf(f, step);
    steps_[k] = h;
    inverseMasses_[k] = m.inverseMass;
    radii_[k] = m.radius;
    centres_[k] = m.localCentre;
    positions_[k].c = shape.position;
    positions_[k].a = m.angle;
    velocities_[k].v = VelocityBeforeSolve(shape.velocity, (f & BodyTable::kStatic) != 0, gravity, m.gravityScale,
                                           m.force, m.inverseMass, h);
    velocities_[k].w = m.angularVelocity;
  }
  indexA_.resize(static_cast<size_t>(count));
  indexB_.resize(static_cast<size_t>(count));
  const auto indexIn = [&](int32_t slot) {
    if (slot < 0 || slot >= t.Capacity()) return -1;
    const int32_t k = indexOf_[static_cast<size_t>(slot)];
    return k >= 0 && k < n && slots_[static_cast<size_t>(k)] == slot ? k : -1;
  };
  for (int32_t i = 0; i < count; ++i) {
    const Contact& c = *contacts_[static_cast<size_t>(i)];
    indexA_[static_cast<size_t>(i)] = indexIn(c.slotA);
    indexB_[static_cast<size_t>(i)] = indexIn(c.slotB);
  }

  const auto integrate = [&] {
    for (int32_t i = 0; i < n; ++i) {
      IntegrateBody(positions_[static_cast<size_t>(i)], velocities_[static_cast<size_t>(i)],
                    steps_[static_cast<size_t>(i)]);
    }
  };
  // ContactSolver takes each contact's bodies by the objects' island
  // indices.
  const auto known = [&] {
    objects_.resize(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
      GameObject* o = t.objects[static_cast<size_t>(slots_[static_cast<size_t>(i)])];
      o->body.islandIndex = i;
      objects_[static_cast<size_t>(i)] = o;
    }
    return IslandBodies{objects_.data(), inverseMasses_.data(), radii_.data(), n};
  };

  bool solved = false;
  if (IslandSolverPasses == IslandPasses::kWaves && step.warmStarting) {
    const IslandConstraints island{contacts_.data(), indexA_.data(), indexB_.data(), count,
                                   inverseMasses_.data(), radii_.data(), centres_.data(), n};
    WaveSolver waves(step, island, positions_.data(), velocities_.data(), &allocator);
    if (waves.Usable() && waves.SolveVelocities(step.velocityIterations)) {
      integrate();
      if (!waves.SolvePositions(step.positionIterations)) {
        ContactSolver solver(step, contacts_.data(), count, positions_.data(), velocities_.data(), &allocator,
                             known());
        for (int32_t i = 0; i < step.positionIterations; ++i) {
          if (solver.SolvePositionConstraints()) break;
        }
      }
      solved = true;
    }
  }
  if (!solved) {
    ContactSolver solver(step, contacts_.data(), count, positions_.data(), velocities_.data(), &allocator, known());
    solver.InitializeVelocityConstraints();
    if (step.warmStarting) solver.WarmStart();
    for (int32_t i = 0; i < step.velocityIterations; ++i) solver.SolveVelocityConstraints();
    solver.StoreImpulses();
    integrate();
    for (int32_t i = 0; i < step.positionIterations; ++i) {
      if (solver.SolvePositionConstraints()) break;
    }
  }

  for (int32_t i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    t.Store(slots_[k], positions_[k].c, positions_[k].a, velocities_[k].v, velocities_[k].w);
  }
}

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
