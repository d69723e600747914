#include "physics/island_batch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "physics/contact.h"
#include "physics/island.h"

namespace {
uint64_t BitsOf(const Vec2& v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}
inline bool HoldsNegativeZero(const Vec2& v) {
  uint32_t x, y;
  std::memcpy(&x, &v.x, sizeof x);
  std::memcpy(&y, &v.y, sizeof y);
  return (x == 0x80000000u) | (y == 0x80000000u);
}
bool Finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
inline Vec2 Tangent(const Vec2& n) { return Vec2(n.y, -n.x); }

// The world normal of a manifold with points, as WorldManifold::Initialize
// works it out.
Vec2 WorldNormal(const Manifold& m, const Xf& xfA, const Xf& xfB) {
  switch (m.type) {
    case Manifold::kCircles: {
      Vec2 normal(1.0f, 0.0f);
      const Vec2 pA = Mul(xfA, m.localPoint);
      const Vec2 pB = Mul(xfB, m.points[0].localPoint);
      if ((pB - pA).LengthSquared() > 1.4210855e-14f) normal = Normalised(pB - pA);
      return normal;
    }
    case Manifold::kFaceA:
      return Mul(xfA.q, m.localNormal);
    case Manifold::kFaceB:
      return -Mul(xfB.q, m.localNormal);
    default:
      return Vec2();
  }
}

// Places `count` items by their depths (1 .. depths), keeping their order
// within a depth.
void PlaceByDepth(const std::vector<int32_t>& depth, int32_t depths, std::vector<int32_t>& counts,
                  std::vector<int32_t>& order, const std::vector<int32_t>& items) {
  counts.assign(static_cast<size_t>(depths) + 2, 0);
  for (const int32_t d : depth) ++counts[static_cast<size_t>(d)];
  int32_t sum = 0;
  for (int32_t d = 0; d <= depths + 1; ++d) {
    const int32_t c = counts[static_cast<size_t>(d)];
    counts[static_cast<size_t>(d)] = sum;
    sum += c;
  }
  order.resize(depth.size());
  for (size_t i = 0; i < depth.size(); ++i) order[static_cast<size_t>(counts[static_cast<size_t>(depth[i])]++)] = items[i];
}
}  // namespace

IslandBatchTally& IslandBatchCounts() {
  static IslandBatchTally tally;
  return tally;
}

bool IslandBatch::BuildRows(const TimeStep& step, const BatchInput& in, std::vector<uint8_t>& solved) {
  // Room for every contact, cut to the rows made at the end.
  const size_t room = static_cast<size_t>(in.contactCount);
  rowIsland_.resize(room);
  rowContact_.resize(room);
  rowA_.resize(room);
  rowB_.resize(room);
  velocityStart_.resize(room);
  positionRows_.resize(room);
  size_t made = 0;
  islandRows_.assign(static_cast<size_t>(in.islandCount) + 1, 0);
  // What ContactSolver's constructor and InitializeVelocityConstraints work
  // out, with the same operations, for the constraints that have points.
  constexpr int32_t kContactsAhead = 12;
  for (int32_t k = 0; k < in.islandCount; ++k) {
    const BatchIsland& island = in.islands[k];
    const size_t first = made;
    islandRows_[static_cast<size_t>(k)] = static_cast<int32_t>(first);
    bool usable = true;
    for (int32_t i = island.contactBegin; i < island.contactEnd && usable; ++i) {
      if (i + kContactsAhead < in.contactCount) {
        // The manifold and what follows it.
        const Contact* next = in.contacts[i + kContactsAhead];
        __builtin_prefetch(&next->manifold);
        __builtin_prefetch(&next->kind);
      }
      Contact* contact = in.contacts[i];
      const Manifold& manifold = contact->manifold;
      if (manifold.pointCount <= 0) continue;  // applies no impulse, moves nothing
      const int32_t ia = in.entryA[i];
      const int32_t ib = in.entryB[i];
      if (ia < island.entryBegin || ia >= island.entryEnd || ib < island.entryBegin || ib >= island.entryEnd ||
          ia == ib) {
        usable = false;  // a body the island did not take in
        break;
      }
      const float mA = in.inverseMasses[ia], radiusA = in.radii[ia];
      const float mB = in.inverseMasses[ib], radiusB = in.radii[ib];
      if (!std::isfinite(mA) || !std::isfinite(mB) ||
          (manifold.type != Manifold::kCircles && manifold.type != Manifold::kFaceA &&
           manifold.type != Manifold::kFaceB)) {
        usable = false;  // the steps below are skipped or shortened only for these
        break;
      }
      if (manifold.pointCount == 2) {
        const float k11 = mA + mB;
        const float k22 = mA + mB;
        const float k12 = mA + mB;
        if (k11 * k11 < ContactSolver::kMaxConditionNumber * (k11 * k22 - k12 * k12)) {
          usable = false;  // the two points would be solved as a block
          break;
        }
      }

      const Vec2 cA = in.positions[ia].c;
      const float aA = in.positions[ia].a;
      const Vec2 vA = in.velocities[ia].v;
      const Vec2 cB = in.positions[ib].c;
      const float aB = in.positions[ib].a;
      const Vec2 vB = in.velocities[ib].v;
      Xf xfA(Vec2(), aA), xfB(Vec2(), aB);
      xfA.p = cA - Mul(xfA.q, in.centres[ia]);
      xfB.p = cB - Mul(xfB.q, in.centres[ib]);

      VelocityRow& v = velocityStart_[made];
      v.a = ia;
      v.b = ib;
      v.mA = mA;
      v.mB = mB;
      v.normal = WorldNormal(manifold, xfA, xfB);
      v.friction = contact->friction;
      v.tangentSpeed = contact->tangentSpeed;
      v.normalImpulse = step.dtRatio * manifold.points[0].normalImpulse;
      v.tangentImpulse = step.dtRatio * manifold.points[0].tangentImpulse;
      // kNormal and kTangent are both mA + mB.
      const float kNormal = mA + mB;
      v.mass = kNormal > 0.0f ? 1.0f / kNormal : 0.0f;
      v.velocityBias = 0.0f;
      const float vRel = Dot(v.normal, vB - vA);
      if (vRel < -ContactSolver::kVelocityThreshold) v.velocityBias = -contact->restitution * vRel;

      PositionRow& p = positionRows_[made];
      p.a = ia;
      p.b = ib;
      p.mA = mA;
      p.mB = mB;
      p.type = manifold.type;
      p.pointCount = manifold.pointCount;
      p.radiusA = radiusA;
      p.radiusB = radiusB;
      p.normal = manifold.localNormal;
      p.point = manifold.localPoint;
      p.points[0] = manifold.points[0].localPoint;
      p.points[1] = manifold.pointCount > 1 ? manifold.points[1].localPoint : Vec2();

      rowIsland_[made] = k;
      rowContact_[made] = contact;
      rowA_[made] = ia;
      rowB_[made] = ib;
      ++made;
    }
    if (!usable) {
      // Left to ContactSolver: none of its rows.
      solved[static_cast<size_t>(k)] = 0;
      made = first;
    }
  }
  rowIsland_.resize(made);
  rowContact_.resize(made);
  rowA_.resize(made);
  rowB_.resize(made);
  velocityStart_.resize(made);
  positionRows_.resize(made);
  rowCount_ = static_cast<int32_t>(made);
  islandRows_[static_cast<size_t>(in.islandCount)] = rowCount_;
  return rowCount_ > 0;
}

void IslandBatch::MarkMovable(const BatchInput& in, bool positions) {
  // The bodies the passes can change: a non-zero inverse mass in any
  // constraint, or a negative zero that adding a zero would turn positive.
  movable_.assign(static_cast<size_t>(entryCount_), 0);
  for (int32_t r = 0; r < rowCount_; ++r) {
    const VelocityRow& v = velocityStart_[static_cast<size_t>(r)];
    if (v.mA != 0.0f) movable_[static_cast<size_t>(rowA_[static_cast<size_t>(r)])] = 1;
    if (v.mB != 0.0f) movable_[static_cast<size_t>(rowB_[static_cast<size_t>(r)])] = 1;
  }
  for (int32_t e = 0; e < entryCount_; ++e) {
    const Vec2& value = positions ? in.positions[e].c : in.velocities[e].v;
    if (HoldsNegativeZero(value)) movable_[static_cast<size_t>(e)] = 1;
  }
  sideA_.resize(static_cast<size_t>(rowCount_));
  sideB_.resize(static_cast<size_t>(rowCount_));
  for (int32_t r = 0; r < rowCount_; ++r) {
    const int32_t a = rowA_[static_cast<size_t>(r)], b = rowB_[static_cast<size_t>(r)];
    sideA_[static_cast<size_t>(r)] = movable_[static_cast<size_t>(a)] ? a : entryCount_ + 2 * r;
    sideB_[static_cast<size_t>(r)] = movable_[static_cast<size_t>(b)] ? b : entryCount_ + 2 * r + 1;
  }
}

bool IslandBatch::SameLayout() const { return laidIslands_ == islandRows_ && laidA_ == sideA_ && laidB_ == sideB_; }

void IslandBatch::LayOutVelocities(int32_t passes) {
  // Each update's depth: one more than the deepest update before it on
  // either of its sides, taken in the ordered solver's order (island by
  // island, pass by pass, constraint by constraint). The warm start first,
  // a pass of its own.
  const size_t addresses = static_cast<size_t>(entryCount_) + 2 * static_cast<size_t>(rowCount_);
  std::vector<int32_t>& last = depthOf_;
  std::vector<int32_t>& depth = depths_;
  std::vector<int32_t>& items = items_;
  last.assign(addresses, 0);
  depth.resize(static_cast<size_t>(rowCount_));
  items.resize(static_cast<size_t>(rowCount_));
  int32_t deepest = 0;
  for (int32_t r = 0; r < rowCount_; ++r) {
    int32_t& da = last[static_cast<size_t>(sideA_[static_cast<size_t>(r)])];
    int32_t& db = last[static_cast<size_t>(sideB_[static_cast<size_t>(r)])];
    const int32_t d = std::max(da, db) + 1;
    da = db = d;
    depth[static_cast<size_t>(r)] = d;
    items[static_cast<size_t>(r)] = r;
    deepest = std::max(deepest, d);
  }
  PlaceByDepth(depth, deepest, counts_, warmOrder_, items);
  int32_t depthTotal = deepest;

  last.assign(addresses, 0);
  depth.resize(static_cast<size_t>(rowCount_) * static_cast<size_t>(std::max(passes, 0)));
  items.resize(depth.size());
  deepest = 0;
  size_t at = 0;
  const int32_t* sideA = sideA_.data();
  const int32_t* sideB = sideB_.data();
  const int32_t islands = static_cast<int32_t>(islandRows_.size()) - 1;
  for (int32_t k = 0; k < islands; ++k) {
    const int32_t begin = islandRows_[static_cast<size_t>(k)], end = islandRows_[static_cast<size_t>(k) + 1];
    for (int32_t p = 0; p < passes; ++p) {
      for (int32_t r = begin; r < end; ++r, ++at) {
        int32_t& da = last[static_cast<size_t>(sideA[r])];
        int32_t& db = last[static_cast<size_t>(sideB[r])];
        const int32_t d = std::max(da, db) + 1;
        da = db = d;
        depth[at] = d;
        items[at] = r;
        deepest = std::max(deepest, d);
      }
    }
  }
  PlaceByDepth(depth, deepest, counts_, velocityOrder_, items);
  velocityDepth_ = depthTotal + deepest;
  laidIslands_ = islandRows_;
  laidA_ = sideA_;
  laidB_ = sideB_;
  laidPasses_ = passes;
}

void IslandBatch::LayOutPositions(int32_t iterations, bool across) {
  // As the velocity layout, island by island, iteration by iteration; an
  // iteration starts no earlier than an eighth of the island's first
  // iteration before the end of the one before. Not across: one iteration.
  laidAcross_ = across;
  laidIterations_ = iterations;
  if (!across) iterations = std::min(iterations, 1);
  const size_t addresses = static_cast<size_t>(entryCount_) + 2 * static_cast<size_t>(rowCount_);
  std::vector<int32_t>& last = depthOf_;
  std::vector<int32_t>& depth = depths_;
  std::vector<int32_t>& items = items_;
  last.assign(addresses, 0);
  lastIteration_.assign(addresses, -1);
  depth.clear();
  items.clear();
  iterationEnds_.clear();
  int32_t deepest = 0;
  const int32_t islands = static_cast<int32_t>(islandRows_.size()) - 1;
  for (int32_t k = 0; k < islands; ++k) {
    const int32_t begin = islandRows_[static_cast<size_t>(k)], end = islandRows_[static_cast<size_t>(k) + 1];
    if (begin == end) continue;
    int32_t ahead = 0;
    int32_t before = 0;
    for (int32_t it = 0; it < iterations; ++it) {
      const int32_t earliest = it == 0 ? 0 : std::max(0, before - ahead);
      int32_t ends = 0;
      for (int32_t r = begin; r < end; ++r) {
        const size_t a = static_cast<size_t>(sideA_[static_cast<size_t>(r)]);
        const size_t b = static_cast<size_t>(sideB_[static_cast<size_t>(r)]);
        const int32_t d = std::max(std::max(last[a], last[b]), earliest) + 1;
        const int32_t first = (lastIteration_[a] != it ? 2 : 0) | (lastIteration_[b] != it ? 1 : 0);
        last[a] = last[b] = d;
        lastIteration_[a] = lastIteration_[b] = it;
        depth.push_back(d);
        items.push_back(r << 5 | it << 2 | first);
        ends = std::max(ends, d);
      }
      if (it == 0) ahead = std::max(1, ends / 8);
      iterationEnds_.push_back(IterationEnd{ends, k, it});
      before = ends;
      deepest = std::max(deepest, ends);
    }
  }
  PlaceByDepth(depth, deepest, counts_, positionOrder_, items);
  // After the placing, each depth's count has become the end of its run.
  positionStarts_.assign(static_cast<size_t>(deepest) + 2, 0);
  for (int32_t d = 1; d <= deepest; ++d) positionStarts_[static_cast<size_t>(d) + 1] = counts_[static_cast<size_t>(d)];
  positionStarts_[1] = counts_[0];
  std::sort(iterationEnds_.begin(), iterationEnds_.end(),
            [](const IterationEnd& x, const IterationEnd& y) { return x.depth < y.depth; });
  positionDepth_ = deepest;
  laidPositionIslands_ = islandRows_;
  laidPositionA_ = sideA_;
  laidPositionB_ = sideB_;
}

void IslandBatch::RunVelocities() {
  const size_t addresses = static_cast<size_t>(entryCount_) + 2 * static_cast<size_t>(rowCount_);
  values_.assign(start_.data(), start_.data() + addresses);
  velocityRows_ = velocityStart_;
  Vec2* values = values_.data();
  VelocityRow* rows = velocityRows_.data();

  // The warm start, as ContactSolver::WarmStart does it for one point.
  for (const int32_t row : warmOrder_) {
    const VelocityRow& r = rows[row];
    Vec2 vA = values[r.a];
    Vec2 vB = values[r.b];
    const Vec2 tangent = Tangent(r.normal);
    const Vec2 P = r.normal * r.normalImpulse + tangent * r.tangentImpulse;
    vA -= P * r.mA;
    vB += P * r.mB;
    values[r.a] = vA;
    values[r.b] = vB;
  }

  // The iterations, as ContactSolver::SolveVelocityConstraints does them
  // for one point.
  for (const int32_t row : velocityOrder_) {
    VelocityRow& r = rows[row];
    const float mA = r.mA, mB = r.mB;
    Vec2 vA = values[r.a];
    Vec2 vB = values[r.b];
    const Vec2 normal = r.normal;
    const Vec2 tangent = Tangent(normal);
    if (r.friction == 0.0f) {
      // Without friction the limit is a zero (or not a number), and the
      // clamp always gives its negation, whatever the step asked for: the
      // new impulse is -(friction * normal impulse). The step applies the
      // difference from the impulse carried in; when both are zeros that
      // can change a velocity only through a negative zero.
      const float oldImpulse = r.tangentImpulse;
      const float newImpulse = -(r.friction * r.normalImpulse);
      r.tangentImpulse = newImpulse;
      if (oldImpulse != 0.0f || newImpulse != 0.0f || HoldsNegativeZero(vA) || HoldsNegativeZero(vB)) {
        const float lambda = newImpulse - oldImpulse;
        const Vec2 P = tangent * lambda;
        vA -= P * mA;
        vB += P * mB;
      }
    } else {
      const Vec2 dv = vB - vA;
      const float vt = Dot(dv, tangent) - r.tangentSpeed;
      float lambda = r.mass * (-vt);
      const float maxFriction = r.friction * r.normalImpulse;
      const float newImpulse = std::max(-maxFriction, std::min(r.tangentImpulse + lambda, maxFriction));
      lambda = newImpulse - r.tangentImpulse;
      r.tangentImpulse = newImpulse;
      const Vec2 P = tangent * lambda;
      vA -= P * mA;
      vB += P * mB;
    }
    {
      const Vec2 dv = vB - vA;
      const float vn = Dot(dv, normal);
      float lambda = -r.mass * (vn - r.velocityBias);
      const float newImpulse = std::max(r.normalImpulse + lambda, 0.0f);
      lambda = newImpulse - r.normalImpulse;
      r.normalImpulse = newImpulse;
      const Vec2 P = normal * lambda;
      vA -= P * mA;
      vB += P * mB;
    }
    values[r.a] = vA;
    values[r.b] = vB;
  }
}

void IslandBatch::RunPositions(const TimeStep& step, std::vector<uint8_t>& solved) {
  const BatchInput& in = *in_;
  const int32_t islands = in.islandCount;
  // The sides of the position passes: the bodies they can change.
  MarkMovable(in, true);
  for (int32_t r = 0; r < rowCount_; ++r) {
    positionRows_[static_cast<size_t>(r)].a = sideA_[static_cast<size_t>(r)];
    positionRows_[static_cast<size_t>(r)].b = sideB_[static_cast<size_t>(r)];
  }
  if (!(laidPositionIslands_ == islandRows_ && laidPositionA_ == sideA_ && laidPositionB_ == sideB_ &&
        laidIterations_ == step.positionIterations && laidAcross_ == across_)) {
    ++IslandBatchCounts().layouts;
    LayOutPositions(step.positionIterations, across_);
  }
  const size_t addresses = static_cast<size_t>(entryCount_) + 2 * static_cast<size_t>(rowCount_);
  values_.resize(addresses);
  for (int32_t e = 0; e < entryCount_; ++e) values_[static_cast<size_t>(e)] = in.positions[e].c;
  PositionRow* rows = positionRows_.data();
  for (int32_t r = 0; r < rowCount_; ++r) {
    PositionRow& row = rows[r];
    const int32_t ea = rowA_[static_cast<size_t>(r)], eb = rowB_[static_cast<size_t>(r)];
    if (row.a != ea) values_[static_cast<size_t>(row.a)] = in.positions[ea].c;
    if (row.b != eb) values_[static_cast<size_t>(row.b)] = in.positions[eb].c;
    // The turned parts, with the operations PositionSolverManifold uses.
    const Rot qA(in.positions[ea].a);
    const Rot qB(in.positions[eb].a);
    switch (row.type) {
      case Manifold::kCircles:
        row.point = Mul(qA, row.point);
        row.points[0] = Mul(qB, row.points[0]);
        break;
      case Manifold::kFaceA:
        row.normal = Mul(qA, row.normal);
        row.point = Mul(qA, row.point);
        for (int32_t j = 0; j < row.pointCount; ++j) row.points[j] = Mul(qB, row.points[j]);
        break;
      case Manifold::kFaceB:
        row.normal = Mul(qB, row.normal);
        row.point = Mul(qB, row.point);
        for (int32_t j = 0; j < row.pointCount; ++j) row.points[j] = Mul(qA, row.points[j]);
        break;
      default:
        break;
    }
  }

  going_.assign(static_cast<size_t>(islands), 0);
  int32_t goingCount = 0;
  for (int32_t k = 0; k < islands; ++k) {
    // An island without rows stops after its first iteration, unchanged.
    if (solved[static_cast<size_t>(k)] && islandRows_[static_cast<size_t>(k) + 1] > islandRows_[static_cast<size_t>(k)]) {
      going_[static_cast<size_t>(k)] = 1;
      ++goingCount;
    }
  }
  const int32_t iterations = step.positionIterations;
  rowLeast_.resize(static_cast<size_t>(rowCount_) * static_cast<size_t>(std::max(iterations, 1)));
  if (laidAcross_ && iterations > 1) {
    kept_.resize(addresses * static_cast<size_t>(iterations - 1));
    saved_.resize(addresses * static_cast<size_t>(iterations - 1));
  }
  if (++stamp_ == 0) {
    std::fill(saved_.begin(), saved_.end(), 0u);
    stamp_ = 1;
  }
  Vec2* values = values_.data();
  Vec2* kept = kept_.data();
  uint32_t* saved = saved_.data();
  const float infinity = std::numeric_limits<float>::infinity();
  const int32_t* order = positionOrder_.data();
  const IterationEnd* ends = iterationEnds_.data();
  const IterationEnd* endsEnd = ends + iterationEnds_.size();
  bool stopped = false;  // some island stopped: the updates ask whose they are
  int32_t depthRun = 0;
  int64_t rowsRun = 0, rowIterations = 0;  // how far the islands went, by rows
  // Laid out one iteration: that order once for each iteration, each
  // island's iteration ending with the last depth.
  const int32_t rounds = laidAcross_ ? 1 : iterations;
  for (int32_t round = 0; round < rounds && goingCount > 0; ++round) {
  for (int32_t level = 1; level <= positionDepth_ && goingCount > 0; ++level) {
    const int32_t to = positionStarts_[static_cast<size_t>(level) + 1];
    for (int32_t u = positionStarts_[static_cast<size_t>(level)]; u < to; ++u) {
      const int32_t update = order[u];
      const int32_t r = update >> 5;
      if (stopped && !going_[static_cast<size_t>(rowIsland_[static_cast<size_t>(r)])]) continue;
      const int32_t it = laidAcross_ ? (update >> 2) & 7 : round;
      const PositionRow& row = rows[r];
      const float mA = row.mA, mB = row.mB;
      Vec2 cA = values[row.a];
      Vec2 cB = values[row.b];
      if (laidAcross_ && it > 0 && (update & 3)) {
        // What the last iteration left, before this one changes it.
        const size_t base = addresses * static_cast<size_t>(it - 1);
        if (update & 2) {
          kept[base + static_cast<size_t>(row.a)] = cA;
          saved[base + static_cast<size_t>(row.a)] = stamp_;
        }
        if (update & 1) {
          kept[base + static_cast<size_t>(row.b)] = cB;
          saved[base + static_cast<size_t>(row.b)] = stamp_;
        }
      }
      // The least separation starts at 0 and only takes numbers, so the
      // order it is taken in does not change it; a row's own starts above
      // any.
      float least = infinity;
      if (row.type == Manifold::kCircles) {
        // PositionSolverManifold::Compute with the turns done (one point).
        const Vec2 pA = row.point + cA;
        const Vec2 pB = row.points[0] + cB;
        const Vec2 d = pB - pA;
        const Vec2 normal = d.LengthSquared() > 0.0f ? Normalised(d) : Vec2(1.0f, 0.0f);
        const float separation = Dot(d, normal) - row.radiusA - row.radiusB;
        least = std::min(least, separation);
        const float C = std::max(-ContactSolver::kMaxLinearCorrection,
                                 std::min(ContactSolver::kBaumgarte * (separation + ContactSolver::kLinearSlop), 0.0f));
        const float K = mA + mB;
        const float impulse = K > 0.0f ? -C / K : 0.0f;
        const Vec2 P = normal * impulse;
        cA -= P * mA;
        cB += P * mB;
      } else {
        // A face of A, or of B (whose points are on A and whose normal
        // points the other way).
        const bool ofB = row.type == Manifold::kFaceB;
        const Vec2 normal = ofB ? -row.normal : row.normal;
        for (int32_t j = 0; j < row.pointCount; ++j) {
          const Vec2 plane = row.point + (ofB ? cB : cA);
          const Vec2 clip = row.points[j] + (ofB ? cA : cB);
          const float separation = Dot(clip - plane, row.normal) - row.radiusA - row.radiusB;
          least = std::min(least, separation);
          const float C = std::max(-ContactSolver::kMaxLinearCorrection,
                                   std::min(ContactSolver::kBaumgarte * (separation + ContactSolver::kLinearSlop), 0.0f));
          const float K = mA + mB;
          const float impulse = K > 0.0f ? -C / K : 0.0f;
          const Vec2 P = normal * impulse;
          cA -= P * mA;
          cB += P * mB;
        }
      }
      rowLeast_[static_cast<size_t>(it) * static_cast<size_t>(rowCount_) + static_cast<size_t>(r)] = least;
      values[row.a] = cA;
      values[row.b] = cB;
    }
    depthRun += 1;
    // Islands whose iteration ended here: stopped if it left them solved
    // (or it was the last), the work of later iterations undone.
    for (; ends < endsEnd && ends->depth == level; ++ends) {
      const size_t k = static_cast<size_t>(ends->island);
      if (!going_[k]) continue;
      const int32_t it = laidAcross_ ? ends->iteration : round;
      const int32_t begin = islandRows_[k], end = islandRows_[k + 1];
      IslandBatchCounts().positionUpdates += end - begin;
      const float* least = rowLeast_.data() + static_cast<size_t>(it) * static_cast<size_t>(rowCount_);
      float islandLeast = 0.0f;
      for (int32_t r = begin; r < end; ++r) islandLeast = std::min(islandLeast, least[r]);
      const bool done = islandLeast >= ContactSolver::kSolvedSeparation;
      if (!done && it + 1 < iterations) continue;
      going_[k] = 0;
      --goingCount;
      stopped = true;
      rowIterations += static_cast<int64_t>(it + 1) * (end - begin);
      rowsRun += end - begin;
      if (it + 1 >= iterations || !laidAcross_) continue;
      const size_t base = addresses * static_cast<size_t>(it);
      bool any = false;
      const auto undo = [&](size_t address) {
        if (saved[base + address] != stamp_) return;
        values[address] = kept[base + address];
        any = true;
      };
      const BatchIsland& island = in.islands[k];
      for (int32_t e = island.entryBegin; e < island.entryEnd; ++e) undo(static_cast<size_t>(e));
      for (int32_t r = begin; r < end; ++r) {
        undo(static_cast<size_t>(entryCount_) + 2 * static_cast<size_t>(r));
        undo(static_cast<size_t>(entryCount_) + 2 * static_cast<size_t>(r) + 1);
      }
      if (any) ++IslandBatchCounts().undone;
    }
  }
    // One iteration laid out: its ends were at the last depth.
    ends = iterationEnds_.data();
  }
  IslandBatchCounts().positionDepth += depthRun;
  // Across the iterations next time if the islands went on past their
  // first, by rows, on average.
  if (rowsRun > 0) across_ = 2 * rowIterations > 3 * rowsRun;

  // Copies of bodies kept out must be as they were, and every position a
  // number.
  for (int32_t r = 0; r < rowCount_; ++r) {
    const size_t k = static_cast<size_t>(rowIsland_[static_cast<size_t>(r)]);
    if (!solved[k]) continue;
    const PositionRow& row = rows[r];
    const int32_t ea = rowA_[static_cast<size_t>(r)], eb = rowB_[static_cast<size_t>(r)];
    if ((row.a != ea && BitsOf(values[row.a]) != BitsOf(in.positions[ea].c)) ||
        (row.b != eb && BitsOf(values[row.b]) != BitsOf(in.positions[eb].c))) {
      solved[k] = 0;
    }
  }
  for (int32_t k = 0; k < islands; ++k) {
    if (!solved[static_cast<size_t>(k)]) continue;
    const BatchIsland& island = in.islands[k];
    bool finite = true;
    for (int32_t e = island.entryBegin; e < island.entryEnd; ++e) finite = finite && Finite(values[e]);
    if (!finite) {
      solved[static_cast<size_t>(k)] = 0;
      ++IslandBatchCounts().notFinite;
      continue;
    }
    for (int32_t e = island.entryBegin; e < island.entryEnd; ++e) in.positions[e].c = values[e];
  }
}

void IslandBatch::Solve(const TimeStep& step, const BatchInput& in, std::vector<uint8_t>& solved) {
  IslandBatchTally& tally = IslandBatchCounts();
  ++tally.batches;
  tally.islands += in.islandCount;
  in_ = &in;
  entryCount_ = in.entryCount;
  // The layout holds up to eight position iterations.
  solved.assign(static_cast<size_t>(in.islandCount), step.positionIterations <= 8 ? 1 : 0);
  BuildRows(step, in, solved);

  // The velocity passes.
  MarkMovable(in, false);
  if (!(SameLayout() && laidPasses_ == step.velocityIterations)) {
    ++tally.layouts;
    LayOutVelocities(step.velocityIterations);
  }
  for (int32_t r = 0; r < rowCount_; ++r) {
    velocityStart_[static_cast<size_t>(r)].a = sideA_[static_cast<size_t>(r)];
    velocityStart_[static_cast<size_t>(r)].b = sideB_[static_cast<size_t>(r)];
  }
  const size_t addresses = static_cast<size_t>(entryCount_) + 2 * static_cast<size_t>(rowCount_);
  start_.resize(addresses);
  for (int32_t e = 0; e < entryCount_; ++e) start_[static_cast<size_t>(e)] = in.velocities[e].v;
  for (int32_t r = 0; r < rowCount_; ++r) {
    start_[static_cast<size_t>(entryCount_ + 2 * r)] = in.velocities[rowA_[static_cast<size_t>(r)]].v;
    start_[static_cast<size_t>(entryCount_ + 2 * r + 1)] = in.velocities[rowB_[static_cast<size_t>(r)]].v;
  }
  RunVelocities();
  tally.velocityUpdates += static_cast<int64_t>(velocityOrder_.size());
  tally.velocityDepth += velocityDepth_;

  // Copies of bodies kept out must be as they were; every velocity and
  // impulse must be a number (a body the passes left alone still carries
  // what it held, and the ordered passes would have it in their sums).
  const Vec2* values = values_.data();
  for (int32_t r = 0; r < rowCount_; ++r) {
    const size_t k = static_cast<size_t>(rowIsland_[static_cast<size_t>(r)]);
    const VelocityRow& row = velocityRows_[static_cast<size_t>(r)];
    const int32_t ea = rowA_[static_cast<size_t>(r)], eb = rowB_[static_cast<size_t>(r)];
    if ((row.a != ea && BitsOf(values[row.a]) != BitsOf(in.velocities[ea].v)) ||
        (row.b != eb && BitsOf(values[row.b]) != BitsOf(in.velocities[eb].v))) {
      solved[k] = 0;
    }
    if (!std::isfinite(row.normalImpulse) || !std::isfinite(row.tangentImpulse)) {
      if (solved[k]) ++tally.notFinite;
      solved[k] = 0;
    }
  }
  for (int32_t k = 0; k < in.islandCount; ++k) {
    if (!solved[static_cast<size_t>(k)]) continue;
    const BatchIsland& island = in.islands[k];
    bool finite = true;
    for (int32_t e = island.entryBegin; e < island.entryEnd; ++e) finite = finite && Finite(values[e]);
    if (!finite) {
      solved[static_cast<size_t>(k)] = 0;
      ++tally.notFinite;
      continue;
    }
    for (int32_t e = island.entryBegin; e < island.entryEnd; ++e) in.velocities[e].v = values[e];
  }

  // Positions brought forward, as Island::Solve does between the passes.
  for (int32_t k = 0; k < in.islandCount; ++k) {
    if (!solved[static_cast<size_t>(k)]) continue;
    const BatchIsland& island = in.islands[k];
    for (int32_t e = island.entryBegin; e < island.entryEnd; ++e) IntegrateBody(in.positions[e], in.velocities[e], in.steps[e]);
  }

  RunPositions(step, solved);
  for (const uint8_t ok : solved) tally.handedBack += ok ? 0 : 1;
}

void IslandBatch::StoreImpulses(int32_t island) const {
  // As ContactSolver::StoreImpulses: the one point's impulses.
  const int32_t begin = islandRows_[static_cast<size_t>(island)], end = islandRows_[static_cast<size_t>(island) + 1];
  for (int32_t r = begin; r < end; ++r) {
    const VelocityRow& row = velocityRows_[static_cast<size_t>(r)];
    ManifoldPoint& point = rowContact_[static_cast<size_t>(r)]->manifold.points[0];
    point.normalImpulse = row.normalImpulse;
    point.tangentImpulse = row.tangentImpulse;
  }
}
