#include "physics/wave_solver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

#include "core/game_object.h"
#include "physics/contact.h"
#include "physics/stack_allocator.h"

// One constraint of the velocity passes: a single point (the block solve of
// two points never applies without rotational inertia, see Usable()).
struct WaveSolver::VelocityRow {
  int32_t a, b;  // body indices, then slots once arranged
  float mA, mB;
  Vec2 normal;
  float friction, tangentSpeed;
  float normalMass, tangentMass, velocityBias;
  float normalImpulse, tangentImpulse;
  int32_t constraint;  // the contact's index in the island
};

// One constraint of the position passes, with the shape fields that
// PositionSolverManifold reads.
struct WaveSolver::PositionRow {
  int32_t a, b;  // body indices, then slots once arranged
  float mA, mB;
  int32_t type, pointCount;
  float radiusA, radiusB;
  Vec2 localNormal, localPoint;
  Vec2 localPoints[2];
};

// A body's working value (velocity or position) and, for the position
// passes, its rotation.
struct WaveSolver::Slot {
  Vec2 value;
  Rot q;
};

namespace {
template <typename T>
T* Take(StackAllocator* a, int32_t count) {
  return static_cast<T*>(a->Allocate(static_cast<int32_t>(sizeof(T)) * (count > 0 ? count : 1)));
}

uint64_t BitsOf(const Vec2& v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
bool NegativeZero(float f) { return f == 0.0f && std::signbit(f); }
bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline Vec2 Tangent(const Vec2& n) { return Vec2(n.y, -n.x); }
}  // namespace

WaveSolverTally& WaveSolverCounts() {
  static WaveSolverTally tally;
  return tally;
}

WaveSolver::WaveSolver(const TimeStep& step, const IslandConstraints& island, Position* positions,
                       Velocity* velocities, StackAllocator* allocator)
    : contacts_(island.contacts),
      positions_(positions),
      velocities_(velocities),
      allocator_(allocator),
      bodyCount_(island.bodyCount),
      count_(island.count) {
  order_ = Take<int32_t>(allocator_, count_);
  scratch_ = Take<int32_t>(allocator_, std::max(bodyCount_, count_) + 2);
  movable_ = Take<int32_t>(allocator_, bodyCount_);
  sides_ = Take<int32_t>(allocator_, 2 * count_);
  sideA_ = sides_;
  sideB_ = sides_ + count_;
  velocityRows_ = Take<VelocityRow>(allocator_, count_);
  velocityWave_ = Take<VelocityRow>(allocator_, count_);
  positionRows_ = Take<PositionRow>(allocator_, count_);
  positionWave_ = Take<PositionRow>(allocator_, count_);
  slots_ = Take<Slot>(allocator_, bodyCount_ + 2 * count_);
  copyOf_ = Take<int32_t>(allocator_, 2 * count_);

  // What ContactSolver's constructor and InitializeVelocityConstraints work
  // out, with the same operations, for the constraints that have points.
  int32_t nv = 0, np = 0;
  // The contacts lie all over memory, in no order the island follows:
  // fetched a few ahead.
  constexpr int32_t kContactsAhead = 12;
  for (int32_t i = 0; i < count_; ++i) {
    if (i + kContactsAhead < count_) {
      const char* next = reinterpret_cast<const char*>(contacts_[i + kContactsAhead]);
      __builtin_prefetch(next);
      __builtin_prefetch(next + 64);
      __builtin_prefetch(next + 128);
    }
    const Contact& contact = *contacts_[i];
    const Manifold& manifold = contact.manifold;
    if (manifold.pointCount <= 0) continue;  // applies no impulse, moves nothing
    const int32_t indexA = island.indexA[i];
    const int32_t indexB = island.indexB[i];
    if (indexA < 0 || indexA >= bodyCount_ || indexB < 0 || indexB >= bodyCount_ || indexA == indexB) {
      usable_ = false;  // a body the island did not take in
      return;
    }
    const float mA = island.inverseMasses[indexA], radiusA = island.radii[indexA];
    const float mB = island.inverseMasses[indexB], radiusB = island.radii[indexB];

    PositionRow& p = positionRows_[np++];
    p.a = indexA;
    p.b = indexB;
    p.mA = mA;
    p.mB = mB;
    p.type = manifold.type;
    p.pointCount = manifold.pointCount;
    p.radiusA = radiusA;
    p.radiusB = radiusB;
    p.localNormal = manifold.localNormal;
    p.localPoint = manifold.localPoint;
    p.localPoints[0] = manifold.points[0].localPoint;
    p.localPoints[1] = manifold.pointCount > 1 ? manifold.points[1].localPoint : Vec2();

    const Vec2 cA = positions_[indexA].c;
    const float aA = positions_[indexA].a;
    const Vec2 vA = velocities_[indexA].v;
    const Vec2 cB = positions_[indexB].c;
    const float aB = positions_[indexB].a;
    const Vec2 vB = velocities_[indexB].v;
    Xf xfA(Vec2(), aA), xfB(Vec2(), aB);
    xfA.p = cA - Mul(xfA.q, island.localCentres[indexA]);
    xfB.p = cB - Mul(xfB.q, island.localCentres[indexB]);
    WorldManifold world;
    world.Initialize(manifold, xfA, radiusA, xfB, radiusB);

    VelocityRow& v = velocityRows_[nv++];
    v.a = indexA;
    v.b = indexB;
    v.mA = mA;
    v.mB = mB;
    v.normal = world.normal;
    v.friction = contact.friction;
    v.tangentSpeed = contact.tangentSpeed;
    v.constraint = i;
    v.normalImpulse = step.dtRatio * manifold.points[0].normalImpulse;
    v.tangentImpulse = step.dtRatio * manifold.points[0].tangentImpulse;
    const float kNormal = mA + mB;
    v.normalMass = kNormal > 0.0f ? 1.0f / kNormal : 0.0f;
    const float kTangent = mA + mB;
    v.tangentMass = kTangent > 0.0f ? 1.0f / kTangent : 0.0f;
    v.velocityBias = 0.0f;
    const float vRel = Dot(v.normal, vB - vA);
    if (vRel < -ContactSolver::kVelocityThreshold) v.velocityBias = -contact.restitution * vRel;
    if (manifold.pointCount == 2) {
      const float k11 = mA + mB;
      const float k22 = mA + mB;
      const float k12 = mA + mB;
      if (k11 * k11 < ContactSolver::kMaxConditionNumber * (k11 * k22 - k12 * k12)) {
        usable_ = false;  // the two points would be solved as a block
        return;
      }
    }
  }
  velocityCount_ = nv;
  positionCount_ = np;
}

WaveSolver::~WaveSolver() {
  allocator_->Free(copyOf_);
  allocator_->Free(slots_);
  allocator_->Free(positionWave_);
  allocator_->Free(positionRows_);
  allocator_->Free(velocityWave_);
  allocator_->Free(velocityRows_);
  allocator_->Free(sides_);
  allocator_->Free(movable_);
  allocator_->Free(scratch_);
  allocator_->Free(order_);
}

int32_t WaveSolver::PlaceWaves(int32_t count) {
  // Each constraint goes in the wave after the last one that touched either
  // of its movable bodies; its wave is kept in order_ for the moment.
  int32_t* last = scratch_;
  std::fill(last, last + bodyCount_, 0);
  int32_t waves = 0;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t a = sideA_[i], b = sideB_[i];
    int32_t w = 0;
    if (a >= 0) w = last[a];
    if (b >= 0) w = std::max(w, last[b]);
    ++w;
    if (a >= 0) last[a] = w;
    if (b >= 0) last[b] = w;
    order_[i] = w;
    waves = std::max(waves, w);
  }
  // Counted into place.
  int32_t* start = scratch_;
  std::fill(start, start + waves + 2, 0);
  for (int32_t i = 0; i < count; ++i) ++start[order_[i]];
  int32_t sum = 0;
  for (int32_t w = 0; w <= waves; ++w) {
    const int32_t c = start[w];
    start[w] = sum;
    sum += c;
  }
  int32_t* placed = copyOf_;  // free until the copies are made
  for (int32_t i = 0; i < count; ++i) placed[start[order_[i]]++] = i;
  std::memcpy(order_, placed, sizeof(int32_t) * static_cast<size_t>(count));
  return waves;
}

template <typename Row>
void WaveSolver::Arrange(const Row* from, Row* to, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    sideA_[i] = movable_[from[i].a] ? from[i].a : -1;
    sideB_[i] = movable_[from[i].b] ? from[i].b : -1;
  }
  const int32_t waves = PlaceWaves(count);
  if (std::is_same<Row, VelocityRow>::value) {
    WaveSolverCounts().waves += waves;
    WaveSolverCounts().rows += count;
  }
  copies_ = 0;
  for (int32_t k = 0; k < count; ++k) {
    Row& r = to[k];
    r = from[order_[k]];
    for (int32_t* side : {&r.a, &r.b}) {
      if (movable_[*side]) continue;
      const int32_t slot = bodyCount_ + copies_;
      copyOf_[copies_++] = *side;
      slots_[slot] = slots_[*side];
      *side = slot;
    }
  }
}

template <bool frictionBeside>
bool WaveSolver::RunVelocityPasses(int32_t iterations) {
  for (int32_t k = 0; k < bodyCount_; ++k) slots_[k].value = velocities_[k].v;
  Arrange(velocityRows_, velocityWave_, velocityCount_);
  Slot* slots = slots_;
  VelocityRow* rows = velocityWave_;
  const int32_t n = velocityCount_;

  // The warm start, as ContactSolver::WarmStart does it for one point.
  for (int32_t k = 0; k < n; ++k) {
    const VelocityRow& r = rows[k];
    Vec2 vA = slots[r.a].value;
    Vec2 vB = slots[r.b].value;
    const Vec2 tangent = Tangent(r.normal);
    const Vec2 P = r.normal * r.normalImpulse + tangent * r.tangentImpulse;
    vA -= P * r.mA;
    vB += P * r.mB;
    slots[r.a].value = vA;
    slots[r.b].value = vB;
  }

  // The iterations, as ContactSolver::SolveVelocityConstraints does them
  // for one point.
  uint64_t changed = 0;
  for (int32_t it = 0; it < iterations; ++it) {
    for (int32_t k = 0; k < n; ++k) {
      VelocityRow& r = rows[k];
      const float mA = r.mA, mB = r.mB;
      Vec2 vA = slots[r.a].value;
      Vec2 vB = slots[r.b].value;
      const Vec2 normal = r.normal;
      const Vec2 tangent = Tangent(normal);
      {
        const Vec2 dv = vB - vA;
        const float vt = Dot(dv, tangent) - r.tangentSpeed;
        float lambda = r.tangentMass * (-vt);
        const float maxFriction = r.friction * r.normalImpulse;
        const float newImpulse = std::max(-maxFriction, std::min(r.tangentImpulse + lambda, maxFriction));
        lambda = newImpulse - r.tangentImpulse;
        r.tangentImpulse = newImpulse;
        const Vec2 P = tangent * lambda;
        const Vec2 nextA = vA - P * mA;
        const Vec2 nextB = vB + P * mB;
        if (frictionBeside && r.friction == 0.0f) {
          // Expected to change nothing; the chain goes on from vA, vB.
          changed |= (BitsOf(nextA) ^ BitsOf(vA)) | (BitsOf(nextB) ^ BitsOf(vB));
        } else {
          vA = nextA;
          vB = nextB;
        }
      }
      {
        const Vec2 dv = vB - vA;
        const float vn = Dot(dv, normal);
        float lambda = -r.normalMass * (vn - r.velocityBias);
        const float newImpulse = std::max(r.normalImpulse + lambda, 0.0f);
        lambda = newImpulse - r.normalImpulse;
        r.normalImpulse = newImpulse;
        const Vec2 P = normal * lambda;
        vA -= P * mA;
        vB += P * mB;
      }
      slots[r.a].value = vA;
      slots[r.b].value = vB;
    }
  }
  if (changed != 0) return false;
  for (int32_t c = 0; c < copies_; ++c) {
    if (BitsOf(slots[bodyCount_ + c].value) != BitsOf(velocities_[copyOf_[c]].v)) return false;
  }
  return true;
}

bool WaveSolver::AllFinite(int32_t rowCount, bool velocityRows) const {
  // Any body of the island: one the passes left alone still carries what
  // it held, and the ordered passes would have it in their sums too.
  for (int32_t k = 0; k < bodyCount_; ++k) {
    if (!Finite(slots_[k].value)) return false;
  }
  if (velocityRows) {
    for (int32_t k = 0; k < rowCount; ++k) {
      const VelocityRow& r = velocityWave_[k];
      if (!std::isfinite(r.normalImpulse) || !std::isfinite(r.tangentImpulse)) return false;
    }
  }
  return true;
}

bool WaveSolver::SolveVelocities(int32_t iterations) {
  // The bodies the passes can change: a non-zero inverse mass in any
  // constraint, or a negative zero that adding a zero would turn positive.
  std::fill(movable_, movable_ + bodyCount_, 0);
  for (int32_t i = 0; i < velocityCount_; ++i) {
    const VelocityRow& r = velocityRows_[i];
    if (r.mA != 0.0f) movable_[r.a] = 1;
    if (r.mB != 0.0f) movable_[r.b] = 1;
  }
  for (int32_t k = 0; k < bodyCount_; ++k) {
    const Vec2& v = velocities_[k].v;
    if (NegativeZero(v.x) || NegativeZero(v.y)) movable_[k] = 1;
  }

  bool exact = RunVelocityPasses<true>(iterations);
  if (!exact) {
    ++WaveSolverCounts().frictionRetries;
    exact = RunVelocityPasses<false>(iterations);
  }
  if (exact && !AllFinite(velocityCount_, true)) {
    ++WaveSolverCounts().notFinite;
    exact = false;
  }
  if (!exact) {
    ++WaveSolverCounts().velocityFallbacks;
    return false;
  }
  ++WaveSolverCounts().velocityPasses;
  for (int32_t k = 0; k < bodyCount_; ++k) velocities_[k].v = slots_[k].value;
  // As ContactSolver::StoreImpulses: the one point's impulses.
  for (int32_t k = 0; k < velocityCount_; ++k) {
    const VelocityRow& r = velocityWave_[k];
    ManifoldPoint& point = contacts_[r.constraint]->manifold.points[0];
    point.normalImpulse = r.normalImpulse;
    point.tangentImpulse = r.tangentImpulse;
  }
  return true;
}

bool WaveSolver::SolvePositions(int32_t iterations) {
  std::fill(movable_, movable_ + bodyCount_, 0);
  for (int32_t i = 0; i < positionCount_; ++i) {
    const PositionRow& r = positionRows_[i];
    if (r.mA != 0.0f) movable_[r.a] = 1;
    if (r.mB != 0.0f) movable_[r.b] = 1;
  }
  for (int32_t k = 0; k < bodyCount_; ++k) {
    const Vec2& c = positions_[k].c;
    if (NegativeZero(c.x) || NegativeZero(c.y)) movable_[k] = 1;
    slots_[k].value = c;
    slots_[k].q = Rot(positions_[k].a);  // the angle does not change during the passes
  }
  Arrange(positionRows_, positionWave_, positionCount_);

  Slot* slots = slots_;
  PositionRow* rows = positionWave_;
  const int32_t n = positionCount_;
  // The rotated parts of PositionSolverManifold's points and normal depend
  // only on the angles, which stay put: worked out once, with the same
  // operations, into the arranged rows (local normal, local point and local
  // points then hold them), so a pass only adds the positions.
  for (int32_t k = 0; k < n; ++k) {
    PositionRow& r = rows[k];
    const Rot& qA = slots[r.a].q;
    const Rot& qB = slots[r.b].q;
    switch (r.type) {
      case Manifold::kCircles:
        r.localPoint = Mul(qA, r.localPoint);
        r.localPoints[0] = Mul(qB, r.localPoints[0]);
        break;
      case Manifold::kFaceA:
        r.localNormal = Mul(qA, r.localNormal);
        r.localPoint = Mul(qA, r.localPoint);
        for (int32_t j = 0; j < r.pointCount; ++j) r.localPoints[j] = Mul(qB, r.localPoints[j]);
        break;
      case Manifold::kFaceB:
        r.localNormal = Mul(qB, r.localNormal);
        r.localPoint = Mul(qB, r.localPoint);
        for (int32_t j = 0; j < r.pointCount; ++j) r.localPoints[j] = Mul(qA, r.localPoints[j]);
        break;
      default:
        break;
    }
  }

  for (int32_t it = 0; it < iterations; ++it) {
    // As ContactSolver::SolvePositionConstraints. The least separation is
    // a minimum that starts at 0, so it never takes a NaN and the order it
    // is taken in does not change the answer.
    float minSeparation = 0.0f;
    for (int32_t k = 0; k < n; ++k) {
      const PositionRow& r = rows[k];
      const float mA = r.mA, mB = r.mB;
      Slot& A = slots[r.a];
      Slot& B = slots[r.b];
      Vec2 cA = A.value;
      Vec2 cB = B.value;
      for (int32_t j = 0; j < r.pointCount; ++j) {
        // PositionSolverManifold::Compute with the rotations done.
        Vec2 normal;
        float separation = 0.0f;
        switch (r.type) {
          case Manifold::kCircles: {
            const Vec2 pA = r.localPoint + cA;
            const Vec2 pB = r.localPoints[0] + cB;
            const Vec2 d = pB - pA;
            normal = d.LengthSquared() > 0.0f ? Normalised(d) : Vec2(1.0f, 0.0f);
            separation = Dot(d, normal) - r.radiusA - r.radiusB;
            break;
          }
          case Manifold::kFaceA: {
            const Vec2 plane = r.localPoint + cA;
            const Vec2 clip = r.localPoints[j] + cB;
            separation = Dot(clip - plane, r.localNormal) - r.radiusA - r.radiusB;
            normal = r.localNormal;
            break;
          }
          case Manifold::kFaceB: {
            const Vec2 plane = r.localPoint + cB;
            const Vec2 clip = r.localPoints[j] + cA;
            separation = Dot(clip - plane, r.localNormal) - r.radiusA - r.radiusB;
            normal = -r.localNormal;
            break;
          }
          default:
            break;
        }
        minSeparation = std::min(minSeparation, separation);
        const float C = std::max(-ContactSolver::kMaxLinearCorrection,
                                 std::min(ContactSolver::kBaumgarte * (separation + ContactSolver::kLinearSlop), 0.0f));
        const float K = mA + mB;
        const float impulse = K > 0.0f ? -C / K : 0.0f;
        const Vec2 P = normal * impulse;
        cA -= P * mA;
        cB += P * mB;
      }
      A.value = cA;
      B.value = cB;
    }
    if (minSeparation >= ContactSolver::kSolvedSeparation) break;
  }

  bool exact = true;
  for (int32_t c = 0; c < copies_ && exact; ++c) {
    exact = BitsOf(slots[bodyCount_ + c].value) == BitsOf(positions_[copyOf_[c]].c);
  }
  if (exact && !AllFinite(positionCount_, false)) {
    ++WaveSolverCounts().notFinite;
    exact = false;
  }
  if (!exact) {
    ++WaveSolverCounts().positionFallbacks;
    return false;
  }
  ++WaveSolverCounts().positionPasses;
  for (int32_t k = 0; k < bodyCount_; ++k) positions_[k].c = slots[k].value;
  return true;
}
