#include "physics/pair_search.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/body_table.h"
#include "physics/broad_phase.h"
#include "physics/physics_world.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

// The search in five passes:
//   1. list the bodies: copy each body's row of the body table into arrays
//      of the search's own (bodies, shapes, reach boxes);
//   2. put the reach boxes in horizontal strips a little higher than any box
//      that is not big, so boxes that overlap sit in the same strip or in
//      neighbouring ones, and order each strip by left edge, starting from
//      the order of the last search, which has mostly stayed;
//   3. sweep each strip and each pair of neighbouring strips along x; for
//      every pair whose boxes overlap and which the grid would test, the
//      shape test; the hits are kept by their first body;
//   4. one walk over the pair map in key order ages the records the grid
//      would test this time and takes up their hits;
//   5. the hits left over become new records, merged in key order while the
//      erased ones are dropped.

namespace {

// A body's reach box (world units).
struct Reach {
  float loX, loY, hiX, hiY;
  bool wild;  // a value not finite: paired with every other body
  bool big;   // paired from the list of big bodies
};

// A body that is not big, in its strip: its reach box, its place, and
// what decides whether and in which order the grid would test it.
struct Item {
  float loX, hiX, loY, hiY;
  int32_t body;
  int16_t gridX, gridY;
  bool isStatic;
};

// A run of items of one strip in the sorted list.
struct Strip {
  int64_t index;
  int32_t begin, end;
  float widest;  // the widest box of the strip
};

// One body the search lists: its slot (the table holds the rest), the
// grid search's cell, and whether it is static.
struct Listed {
  int32_t slot = -1;
  int16_t gridX = 0;         // the grid search's cell
  int16_t gridY = 0;
  bool isStatic = false;
};

// Everything kept between searches so a running scene does not allocate.
struct Buffers {
  std::vector<Listed> bodies;       // by place: the rank in the live list
  const BodyTable* table = nullptr;  // the table searched
  std::vector<Reach> reach;
  std::vector<int32_t> placeOfSlot;  // -1 for a slot not listed
  bool sameBodies = false;     // the same slots in the same places as the last search
  std::vector<int32_t> previous;      // the last search's slots by place
  std::vector<int32_t> order;         // the last search's slots by strip and left edge
  std::vector<int32_t> ordered;       // this search's places in that order
  std::vector<char> taken;
  std::vector<int32_t> bigBodies;
  std::vector<float> heights;
  std::vector<Item> items;
  std::vector<int64_t> itemStrips;  // by item
  std::vector<Item> sorted;
  std::vector<int32_t> counts;
  std::vector<Strip> strips;
  std::vector<std::pair<int32_t, int32_t>> hits;  // first, second
  std::vector<int32_t> hitStart;                  // by first body
  std::vector<int32_t> hitSecond;                 // -1 once a record took it
  std::vector<CollisionPairEntry> added;
  // Pairs of two boxes waiting to be shape-tested four at a time.
  int32_t queuedFirst[4] = {}, queuedSecond[4] = {};
  int queued = 0;
  // Pairs with a circle waiting for the swept-circle test, four at a time,
  // with what it is given (relative velocity, offset, reach, whether a
  // circle already inside hits).
  int32_t sweptFirst[4] = {}, sweptSecond[4] = {};
  float sweptVx[4] = {}, sweptVy[4] = {}, sweptDx[4] = {}, sweptDy[4] = {}, sweptR[4] = {};
  bool sweptEarly[4] = {};
  int swept = 0;
  double stripHeight = 0.0;
  float dt = 0.0f;
  PairSearchStats stats;
};

Buffers& Scratch() {
  static Buffers buffers;
  return buffers;
}

// 0 for a finite x, else a NaN, which stays in any sum.
inline float Spread(float x) { return x - x; }
inline float Spread(const Vec2& v) { return Spread(v.x) + Spread(v.y); }

// The box of everything the shape tests can reach from this body in one
// step of `dt` (see the header); false when it is not finite.
bool ReachOf(const PairTestBody& c, float dt, Reach& out) {
  const Vec2& p = c.position;
  const Vec2& v = c.velocity;
  // Any value not finite makes the tests' outcome hard to bound.
  if (Spread(c.centre) + Spread(c.halfExtents) + Spread(c.min) + Spread(c.max) + Spread(p) + Spread(v) != 0.0f) {
    return false;
  }
  const float hx = std::fabs(c.halfExtents.x);
  const float hy = std::fabs(c.halfExtents.y);
  const float travel = (std::fabs(v.x) + std::fabs(v.y)) * dt;
  float loX, hiX, loY, hiY;
  if (c.box) {
    loX = std::min(std::min(c.centre.x - hx, p.x - hx), std::min(c.min.x, c.max.x));
    hiX = std::max(std::max(c.centre.x + hx, p.x + hx), std::max(c.min.x, c.max.x));
    loY = std::min(std::min(c.centre.y - hy, p.y - hy), std::min(c.min.y, c.max.y));
    hiY = std::max(std::max(c.centre.y + hy, p.y + hy), std::max(c.min.y, c.max.y));
  } else {
    // The swept test pairs circles whose centres are at most the relative
    // travel plus the radii apart (a box: the centre within travel plus the
    // radius of the box). Its perpendicular distance comes from a
    // difference of squares, whose rounding can stretch that by a few parts
    // in ten thousand; the reach allows for half a percent.
    const float r = hx * 1.005f + travel * 0.005f;  // the travel itself is added below
    loX = c.centre.x - r;
    hiX = c.centre.x + r;
    loY = c.centre.y - r;
    hiY = c.centre.y + r;
  }
  // Room for the float rounding of the tests, which work at the scale of
  // the coordinates (a hundred and more of a float's steps there, so the
  // few roundings of this box itself take little of it).
  const float growX = travel * 1.001f + 1e-5f * (1.0f + std::max(std::fabs(loX), std::fabs(hiX)));
  const float growY = travel * 1.001f + 1e-5f * (1.0f + std::max(std::fabs(loY), std::fabs(hiY)));
  out.loX = loX - growX;
  out.hiX = hiX + growX;
  out.loY = loY - growY;
  out.hiY = hiY + growY;
  return Spread(out.loX) + Spread(out.hiX) + Spread(out.loY) + Spread(out.hiY) == 0.0f;
}

bool Overlap(const Reach& a, const Reach& b) {
  if (a.wild || b.wild) return true;
  return a.loX <= b.hiX && b.loX <= a.hiX && a.loY <= b.hiY && b.loY <= a.hiY;
}

bool OverlapY(const Item& a, const Item& b) { return a.loY <= b.hiY && b.loY <= a.hiY; }

// Whether the grid search tests bodies i and j and, if so, which it tests
// first: the one in the cell further right (then further up); in one cell
// the one earlier in the live list, which is the lower place. Cells that do
// not touch are never tested.
bool GridOrder(const Buffers& s, int32_t i, int32_t j, int32_t& first, int32_t& second) {
  const Listed& a = s.bodies[static_cast<size_t>(i)];
  const Listed& b = s.bodies[static_cast<size_t>(j)];
  bool iFirst;
  if (a.gridX == b.gridX && a.gridY == b.gridY) {
    iFirst = i < j;
  } else {
    if (std::abs(a.gridX - b.gridX) > 1 || std::abs(a.gridY - b.gridY) > 1) return false;
    iFirst = a.gridX != b.gridX ? a.gridX > b.gridX : a.gridY > b.gridY;
  }
  first = iFirst ? i : j;
  second = iFirst ? j : i;
  return true;
}

// The shape of the body at a place.
inline const PairTestBody& ShapeAt(const Buffers& s, int32_t place) {
  return s.table->shapes[static_cast<size_t>(s.bodies[static_cast<size_t>(place)].slot)];
}

// TestBoxBox of the queued pairs side by side, one pair per lane: the same
// float operations in the same order, with the branches turned into
// selections (a division left out where the velocity is zero is done and
// its lane not taken), so each lane answers as TestBoxBox does.
void TestQueuedBoxes(Buffers& s) {
  const int n = s.queued;
  s.queued = 0;
  if (n == 0) return;
#if defined(__SSE2__)
  // Each body's centre and half extents, and its position and velocity,
  // lanes past the count repeating the first pair.
  __m128 a[4], b[4], va[4], vb[4];
  for (int k = 0; k < 4; ++k) {
    const int q = k < n ? k : 0;
    const PairTestBody& A = ShapeAt(s, s.queuedFirst[q]);
    const PairTestBody& B = ShapeAt(s, s.queuedSecond[q]);
    a[k] = _mm_loadu_ps(&A.centre.x);  // centre, half extents
    b[k] = _mm_loadu_ps(&B.centre.x);
    va[k] = _mm_loadu_ps(&A.position.x);  // position, velocity
    vb[k] = _mm_loadu_ps(&B.position.x);
  }
  _MM_TRANSPOSE4_PS(a[0], a[1], a[2], a[3]);
  _MM_TRANSPOSE4_PS(b[0], b[1], b[2], b[3]);
  _MM_TRANSPOSE4_PS(va[0], va[1], va[2], va[3]);
  _MM_TRANSPOSE4_PS(vb[0], vb[1], vb[2], vb[3]);
  const __m128 aCx = a[0], aCy = a[1], aHx = a[2], aHy = a[3];
  const __m128 bCx = b[0], bCy = b[1], bHx = b[2], bHy = b[3];
  const __m128 aPx = va[0], aPy = va[1], aVx = va[2], aVy = va[3];
  const __m128 bPx = vb[0], bPy = vb[1], bVx = vb[2], bVy = vb[3];
  const __m128 zero = _mm_setzero_ps();
  const __m128 sign = _mm_set1_ps(-0.0f);
  const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
  const auto sel = [](__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
  };

  const __m128 hx = _mm_add_ps(aHx, bHx);
  const __m128 hy = _mm_add_ps(aHy, bHy);
  const __m128 dx = _mm_sub_ps(bCx, aCx);
  const __m128 dy = _mm_sub_ps(bCy, aCy);
  const __m128 ox = _mm_sub_ps(hx, _mm_andnot_ps(sign, dx));
  const __m128 oy = _mm_sub_ps(hy, _mm_andnot_ps(sign, dy));
  const __m128 overlap = _mm_and_ps(_mm_cmpgt_ps(ox, zero), _mm_cmpgt_ps(oy, zero));

  const __m128 vx = _mm_sub_ps(aVx, bVx);
  const __m128 vy = _mm_sub_ps(aVy, bVy);
  const __m128 aLeft = _mm_sub_ps(aPx, aHx), aRight = _mm_add_ps(aPx, aHx);
  const __m128 aBottom = _mm_sub_ps(aPy, aHy), aTop = _mm_add_ps(aPy, aHy);
  const __m128 bLeft = _mm_sub_ps(bPx, bHx), bRight = _mm_add_ps(bPx, bHx);
  const __m128 bBottom = _mm_sub_ps(bPy, bHy), bTop = _mm_add_ps(bPy, bHy);
  const __m128 rightward = _mm_cmpgt_ps(vx, zero);
  const __m128 upward = _mm_cmpgt_ps(vy, zero);
  const __m128 entryX = sel(rightward, _mm_sub_ps(bLeft, aRight), _mm_sub_ps(bRight, aLeft));
  const __m128 exitX = sel(rightward, _mm_sub_ps(bRight, aLeft), _mm_sub_ps(bLeft, aRight));
  const __m128 entryY = sel(upward, _mm_sub_ps(bBottom, aTop), _mm_sub_ps(bTop, aBottom));
  const __m128 exitY = sel(upward, _mm_sub_ps(bTop, aBottom), _mm_sub_ps(bBottom, aTop));
  const __m128 movesX = _mm_cmpneq_ps(vx, zero);
  const __m128 movesY = _mm_cmpneq_ps(vy, zero);
  const __m128 minusInf = _mm_xor_ps(inf, sign);
  const __m128 tEntryX = sel(movesX, _mm_div_ps(entryX, vx), minusInf);
  const __m128 tExitX = sel(movesX, _mm_div_ps(exitX, vx), inf);
  const __m128 tEntryY = sel(movesY, _mm_div_ps(entryY, vy), minusInf);
  const __m128 tExitY = sel(movesY, _mm_div_ps(exitY, vy), inf);
  // std::max(tEntryX, tEntryY) and std::min(tExitX, tExitY).
  const __m128 entry = _mm_max_ps(tEntryY, tEntryX);
  const __m128 exit = _mm_min_ps(tExitY, tExitX);
  const __m128 dt = _mm_set1_ps(s.dt);
  __m128 passes = _mm_cmple_ps(entry, exit);
  passes = _mm_andnot_ps(_mm_and_ps(_mm_cmplt_ps(tEntryX, zero), _mm_cmplt_ps(tEntryY, zero)), passes);
  passes = _mm_and_ps(passes, _mm_and_ps(_mm_cmple_ps(tEntryX, dt), _mm_cmple_ps(tEntryY, dt)));
  const __m128 apart = sel(_mm_cmpgt_ps(tEntryX, tEntryY), _mm_cmplt_ps(oy, zero), _mm_cmplt_ps(ox, zero));
  passes = _mm_andnot_ps(apart, passes);
  const unsigned hit = static_cast<unsigned>(_mm_movemask_ps(_mm_or_ps(overlap, passes))) & ((1u << n) - 1);
  for (int k = 0; k < n; ++k) {
    if (hit & (1u << k)) s.hits.emplace_back(s.queuedFirst[k], s.queuedSecond[k]);
  }
#else
  for (int k = 0; k < n; ++k) {
    const PairTestBody& A = ShapeAt(s, s.queuedFirst[k]);
    const PairTestBody& B = ShapeAt(s, s.queuedSecond[k]);
    if (TestBoxBox(A, B, s.dt)) s.hits.emplace_back(s.queuedFirst[k], s.queuedSecond[k]);
  }
#endif
}

// The swept-circle test of TestCircleCircle and TestCircleBox on the queued
// pairs side by side, with its own operations (square roots and divisions
// are the same IEEE operations in SSE lanes); branches become masks.
void TestQueuedSwept(Buffers& s) {
  const int n = s.swept;
  s.swept = 0;
  if (n == 0) return;
#if defined(__SSE2__)
  float vx[4], vy[4], dxs[4], dys[4], rs[4], early[4];
  for (int k = 0; k < 4; ++k) {
    const int q = k < n ? k : 0;
    vx[k] = s.sweptVx[q];
    vy[k] = s.sweptVy[q];
    dxs[k] = s.sweptDx[q];
    dys[k] = s.sweptDy[q];
    rs[k] = s.sweptR[q];
    early[k] = s.sweptEarly[q] ? 1.0f : 0.0f;
  }
  const __m128 zero = _mm_setzero_ps();
  const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
  const __m128 v_x = _mm_loadu_ps(vx), v_y = _mm_loadu_ps(vy);
  const __m128 d_x = _mm_loadu_ps(dxs), d_y = _mm_loadu_ps(dys);
  const __m128 R = _mm_loadu_ps(rs);
  const __m128 earlyHits = _mm_cmpneq_ps(_mm_loadu_ps(early), zero);
  const __m128 dt = _mm_set1_ps(s.dt);
  // s = |v|, u = v / s: at rest or not finite, no direction.
  const __m128 speed = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(v_x, v_x), _mm_mul_ps(v_y, v_y)));
  __m128 passes = _mm_and_ps(_mm_cmpgt_ps(speed, zero), _mm_cmplt_ps(speed, inf));
  const __m128 ux = _mm_div_ps(v_x, speed), uy = _mm_div_ps(v_y, speed);
  const __m128 dist = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(d_x, d_x), _mm_mul_ps(d_y, d_y)));
  const __m128 p = _mm_add_ps(_mm_mul_ps(d_x, ux), _mm_mul_ps(d_y, uy));
  const __m128 q = _mm_sub_ps(_mm_mul_ps(dist, dist), _mm_mul_ps(p, p));
  passes = _mm_andnot_ps(_mm_and_ps(_mm_cmplt_ps(p, zero), _mm_cmpgt_ps(dist, R)), passes);
  const __m128 R2 = _mm_mul_ps(R, R);
  passes = _mm_and_ps(passes, _mm_cmple_ps(q, R2));
  const __m128 h = _mm_sqrt_ps(_mm_sub_ps(R2, q));
  const __m128 t1 = _mm_div_ps(_mm_sub_ps(p, h), speed);
  const __m128 t2 = _mm_div_ps(_mm_add_ps(p, h), speed);
  const __m128 t1Hits = _mm_and_ps(_mm_cmple_ps(t1, dt), _mm_or_ps(earlyHits, _mm_cmpge_ps(t1, zero)));
  const __m128 t2Hits = _mm_and_ps(_mm_cmpge_ps(t2, zero), _mm_cmple_ps(t2, dt));
  const __m128 later = _mm_cmpgt_ps(t2, t1);
  const __m128 hits = _mm_or_ps(_mm_and_ps(later, t1Hits), _mm_andnot_ps(later, t2Hits));
  const unsigned hit = static_cast<unsigned>(_mm_movemask_ps(_mm_and_ps(passes, hits))) & ((1u << n) - 1);
  for (int k = 0; k < n; ++k) {
    if (hit & (1u << k)) s.hits.emplace_back(s.sweptFirst[k], s.sweptSecond[k]);
  }
#else
  for (int k = 0; k < n; ++k) {
    const PairTestBody& A = ShapeAt(s, s.sweptFirst[k]);
    const PairTestBody& B = ShapeAt(s, s.sweptSecond[k]);
    if (TestCollisionPair(A, B, s.dt)) s.hits.emplace_back(s.sweptFirst[k], s.sweptSecond[k]);
  }
#endif
}

// The shape test of a pair the grid would test, first the body it tests
// first; it waits to be tested with three other pairs of its kind.
inline void TestPair(Buffers& s, int32_t first, int32_t second) {
  ++s.stats.candidates;
  const PairTestBody& A = ShapeAt(s, first);
  const PairTestBody& B = ShapeAt(s, second);
  if (A.box && B.box) {
    s.queuedFirst[s.queued] = first;
    s.queuedSecond[s.queued] = second;
    if (++s.queued == 4) TestQueuedBoxes(s);
    return;
  }
  // TestCircleCircle (A, B) or TestCircleBox (the circle, the box), up to
  // their swept test.
  const int k = s.swept;
  s.sweptFirst[k] = first;
  s.sweptSecond[k] = second;
  if (!A.box && !B.box) {
    const Vec2 v = B.velocity - A.velocity;
    const Vec2 d = A.centre - B.centre;
    s.sweptVx[k] = v.x;
    s.sweptVy[k] = v.y;
    s.sweptDx[k] = d.x;
    s.sweptDy[k] = d.y;
    s.sweptR[k] = A.halfExtents.x + B.halfExtents.x;
    s.sweptEarly[k] = false;
  } else {
    const PairTestBody& circle = A.box ? B : A;
    const PairTestBody& box = A.box ? A : B;
    const Vec2 p = circle.position;
    const Vec2 nearest(std::min(std::max(p.x, box.min.x), box.max.x), std::min(std::max(p.y, box.min.y), box.max.y));
    const Vec2 v = box.velocity - circle.velocity;
    const Vec2 d = circle.centre - nearest;
    s.sweptVx[k] = v.x;
    s.sweptVy[k] = v.y;
    s.sweptDx[k] = d.x;
    s.sweptDy[k] = d.y;
    s.sweptR[k] = circle.halfExtents.x;
    s.sweptEarly[k] = true;
  }
  if (++s.swept == 4) TestQueuedSwept(s);
}

void Consider(Buffers& s, int32_t i, int32_t j) {
  if (s.bodies[static_cast<size_t>(i)].isStatic && s.bodies[static_cast<size_t>(j)].isStatic) return;
  int32_t first = 0, second = 0;
  if (!GridOrder(s, i, j, first, second)) return;
  TestPair(s, first, second);
}

// The same for two sorted items, k and m, from what the items carry.
void ConsiderItems(Buffers& s, int32_t k, int32_t m) {
  const Item& a = s.sorted[static_cast<size_t>(k)];
  const Item& b = s.sorted[static_cast<size_t>(m)];
  if (a.isStatic && b.isStatic) return;
  bool aFirst;
  if (a.gridX == b.gridX && a.gridY == b.gridY) {
    aFirst = a.body < b.body;
  } else {
    if (std::abs(a.gridX - b.gridX) > 1 || std::abs(a.gridY - b.gridY) > 1) return;
    aFirst = a.gridX != b.gridX ? a.gridX > b.gridX : a.gridY > b.gridY;
  }
  TestPair(s, aFirst ? a.body : b.body, aFirst ? b.body : a.body);
}

// Items of one strip by their left edge. Most are in place from the last
// search, so each one out of place is found its place by halving and the
// ones between are moved up in one go; a strip that needs more moves than
// a few per item is sorted outright.
void SortByLeftEdge(Item* first, Item* last) {
  const auto before = [](float x, const Item& item) { return x < item.loX; };
  int64_t moved = 0;
  const int64_t budget = 8 * (last - first) + 64;
  for (Item* i = first + 1; i < last; ++i) {
    if (!(i->loX < (i - 1)->loX)) continue;
    const Item item = *i;
    Item* at = std::upper_bound(first, i, item.loX, before);
    moved += i - at;
    if (moved > budget) {
      std::sort(first, last, [](const Item& x, const Item& y) { return x.loX < y.loX; });
      return;
    }
    std::memmove(static_cast<void*>(at + 1), static_cast<const void*>(at), static_cast<size_t>(i - at) * sizeof(Item));
    *at = item;
  }
}

// floor(x) for |x| below 2^62, without the library call.
int64_t Floor(double x) {
  const int64_t i = static_cast<int64_t>(x);
  return static_cast<double>(i) > x ? i - 1 : i;
}

// Pass 2: every body that is not big in its strip, the strips in order and
// each by left edge.
void FillStrips(Buffers& s) {
  const int32_t count = static_cast<int32_t>(s.bodies.size());
  // A body more than half as high again as the middle height (of a
  // sample) is big. The strips are a little higher than the highest of the
  // others, so a box overlaps only boxes of its own strip and the two
  // beside it; the height is kept from search to search while it serves,
  // so bodies keep their strips.
  s.heights.clear();
  const int32_t step = std::max<int32_t>(1, count / 64);
  for (int32_t i = 0; i < count; i += step) {
    const Reach& r = s.reach[static_cast<size_t>(i)];
    if (!r.wild) s.heights.push_back(r.hiY - r.loY);
  }
  float limit = std::numeric_limits<float>::infinity();
  if (!s.heights.empty()) {
    auto middle = s.heights.begin() + static_cast<std::ptrdiff_t>(s.heights.size() / 2);
    std::nth_element(s.heights.begin(), middle, s.heights.end());
    limit = 1.5f * *middle;
  }
  float highest = 0.0f;
  s.bigBodies.clear();
  for (int32_t i = 0; i < count; ++i) {
    Reach& r = s.reach[static_cast<size_t>(i)];
    const float height = r.hiY - r.loY;
    r.big = r.wild || !(height <= limit);
    if (r.big) {
      s.bigBodies.push_back(i);
    } else {
      highest = std::max(highest, height);
    }
  }
  const double needed = std::max(static_cast<double>(highest) * 1.01, 1e-6);
  if (!(s.stripHeight >= needed && s.stripHeight <= needed * 1.25)) s.stripHeight = needed * 1.1;
  const double height = s.stripHeight;
  const double perHeight = 1.0 / height;
  s.stats.stripHeightMilli = static_cast<int32_t>(std::min(height * 1000.0, 2e9));

  // The items in the last search's order, each in the strip of its centre.
  // A body too far out for the strips' numbers is big too.
  s.items.resize(s.ordered.size());
  s.itemStrips.resize(s.ordered.size());
  size_t total = 0;
  int64_t lowest = std::numeric_limits<int64_t>::max(), topmost = std::numeric_limits<int64_t>::min();
  bool ordered = true;  // the strips never go down along the carried order
  for (const int32_t i : s.ordered) {
    Reach& r = s.reach[static_cast<size_t>(i)];
    if (r.big) continue;
    const double centre = (0.5 * r.loY + 0.5 * r.hiY) * perHeight;
    if (!(std::fabs(centre) < 1e15)) {
      r.big = true;
      s.bigBodies.push_back(i);
      continue;
    }
    const int64_t strip = Floor(centre);
    ordered = ordered && strip >= topmost;
    lowest = std::min(lowest, strip);
    topmost = std::max(topmost, strip);
    const Listed& body = s.bodies[static_cast<size_t>(i)];
    // Field by field: a copy of a whole item built just before would wait
    // for the stores it is made of.
    Item& item = s.items[total];
    item.loX = r.loX;
    item.hiX = r.hiX;
    item.loY = r.loY;
    item.hiY = r.hiY;
    item.body = i;
    item.gridX = body.gridX;
    item.gridY = body.gridY;
    item.isStatic = body.isStatic;
    s.itemStrips[total++] = strip;
  }
  s.stats.bigBodies = static_cast<int32_t>(s.bigBodies.size());
  s.items.resize(total);
  s.itemStrips.resize(total);
  s.sorted.resize(total);
  s.strips.clear();
  if (total == 0) return;

  // By strip, keeping that order within each: already so when no body
  // changed strips since the last search (the order carried over is by
  // strip); else counted into place when the strips are few enough, else
  // sorted.
  const uint64_t range = static_cast<uint64_t>(topmost - lowest) + 1;
  if (ordered) {
    s.sorted.swap(s.items);
    for (size_t k = 0; k < total; ++k) {
      const int64_t strip = s.itemStrips[k];
      if (s.strips.empty() || s.strips.back().index != strip) {
        s.strips.push_back(Strip{strip, static_cast<int32_t>(k), static_cast<int32_t>(k), 0.0f});
      }
      s.strips.back().end = static_cast<int32_t>(k) + 1;
    }
  } else if (range <= 4 * total + 64) {
    s.counts.assign(range + 1, 0);
    for (const int64_t strip : s.itemStrips) ++s.counts[static_cast<size_t>(strip - lowest) + 1];
    s.strips.resize(std::min<size_t>(range, total));
    size_t used = 0;
    for (size_t b = 0; b < range; ++b) {
      s.counts[b + 1] += s.counts[b];
      if (s.counts[b + 1] > s.counts[b]) {
        Strip& strip = s.strips[used++];
        strip.index = lowest + static_cast<int64_t>(b);
        strip.begin = s.counts[b];
        strip.end = s.counts[b + 1];
        strip.widest = 0.0f;
      }
    }
    s.strips.resize(used);
    for (size_t k = 0; k < total; ++k) {
      s.sorted[static_cast<size_t>(s.counts[static_cast<size_t>(s.itemStrips[k] - lowest)]++)] = s.items[k];
    }
  } else {
    std::vector<int32_t>& rank = s.counts;
    rank.resize(total);
    for (size_t k = 0; k < total; ++k) rank[k] = static_cast<int32_t>(k);
    std::stable_sort(rank.begin(), rank.end(), [&](int32_t x, int32_t y) {
      return s.itemStrips[static_cast<size_t>(x)] < s.itemStrips[static_cast<size_t>(y)];
    });
    for (size_t k = 0; k < total; ++k) {
      s.sorted[k] = s.items[static_cast<size_t>(rank[k])];
      const int64_t strip = s.itemStrips[static_cast<size_t>(rank[k])];
      if (s.strips.empty() || s.strips.back().index != strip) {
        s.strips.push_back(Strip{strip, static_cast<int32_t>(k), static_cast<int32_t>(k), 0.0f});
      }
      s.strips.back().end = static_cast<int32_t>(k) + 1;
    }
  }

  for (Strip& strip : s.strips) {
    Item* first = s.sorted.data() + strip.begin;
    Item* last = s.sorted.data() + strip.end;
    SortByLeftEdge(first, last);
    for (const Item* it = first; it < last; ++it) strip.widest = std::max(strip.widest, it->hiX - it->loX);
  }

}

// Pass 3.
void FindHits(Buffers& s) {
  const Item* items = s.sorted.data();
  for (size_t k = 0; k < s.strips.size(); ++k) {
    const Strip& strip = s.strips[k];
    // Within the strip.
    for (int32_t i = strip.begin; i < strip.end; ++i) {
      const Item& a = items[i];
      for (int32_t j = i + 1; j < strip.end && items[j].loX <= a.hiX; ++j) {
        if (OverlapY(a, items[j])) ConsiderItems(s, i, j);
      }
    }
    // With the strip above: the two runs merged by left edge, each box
    // against the boxes of the other run that start before it ends.
    if (k + 1 == s.strips.size() || s.strips[k + 1].index != strip.index + 1) continue;
    const Strip& above = s.strips[k + 1];
    int32_t i = strip.begin, j = above.begin;
    while (i < strip.end && j < above.end) {
      if (items[i].loX <= items[j].loX) {
        const Item& a = items[i];
        for (int32_t m = j; m < above.end && items[m].loX <= a.hiX; ++m) {
          if (OverlapY(a, items[m])) ConsiderItems(s, i, m);
        }
        ++i;
      } else {
        const Item& b = items[j];
        for (int32_t m = i; m < strip.end && items[m].loX <= b.hiX; ++m) {
          if (OverlapY(b, items[m])) ConsiderItems(s, j, m);
        }
        ++j;
      }
    }
  }

  // Big bodies: against the others in the strips their box can reach, from
  // the first box that could be wide enough to reach back; then each other.
  const double height = s.stripHeight;
  const double perHeight = 1.0 / height;
  const auto byIndex = [](const Strip& strip, int64_t index) { return strip.index < index; };
  const auto byLeft = [](const Item& item, double x) { return item.loX < x; };
  for (const int32_t i : s.bigBodies) {
    const Reach& a = s.reach[static_cast<size_t>(i)];
    if (a.wild) {
      for (const Item* it = items; it < items + s.sorted.size(); ++it) Consider(s, i, it->body);
      continue;
    }
    const double bottom = (a.loY - 0.5 * height) * perHeight;
    const double top = (a.hiY + 0.5 * height) * perHeight;
    const int64_t first = Floor(std::min(std::max(bottom, -1e16), 1e16));
    const int64_t last = Floor(std::min(std::max(top, -1e16), 1e16));
    const Item box{a.loX, a.hiX, a.loY, a.hiY, i, 0, 0, false};
    for (auto strip = std::lower_bound(s.strips.begin(), s.strips.end(), first, byIndex);
         strip != s.strips.end() && strip->index <= last; ++strip) {
      // Any box that reaches a's left edge starts at most the strip's widest
      // box before it (the margin covers the rounding of both).
      const double from = static_cast<double>(a.loX) - strip->widest * (1.0 + 1e-6) - 1e-6 * (1.0 + std::fabs(a.loX));
      const Item* it = std::lower_bound(items + strip->begin, items + strip->end, from, byLeft);
      for (; it < items + strip->end && it->loX <= a.hiX; ++it) {
        if (it->hiX >= a.loX && OverlapY(box, *it)) Consider(s, i, it->body);
      }
    }
  }
  for (size_t k = 0; k < s.bigBodies.size(); ++k) {
    for (size_t m = k + 1; m < s.bigBodies.size(); ++m) {
      const int32_t i = s.bigBodies[k];
      const int32_t j = s.bigBodies[m];
      if (Overlap(s.reach[static_cast<size_t>(i)], s.reach[static_cast<size_t>(j)])) Consider(s, i, j);
    }
  }
  TestQueuedBoxes(s);
  TestQueuedSwept(s);
}

// The hits by their first body, in the order they were found.
void IndexHits(Buffers& s) {
  const size_t count = s.bodies.size();
  s.hitStart.assign(count + 1, 0);
  for (const auto& hit : s.hits) ++s.hitStart[static_cast<size_t>(hit.first)];
  int32_t sum = 0;
  for (size_t i = 0; i <= count; ++i) {
    sum += s.hitStart[i];
    s.hitStart[i] = sum;  // for now the end of body i's hits
  }
  s.hitSecond.resize(s.hits.size());
  for (size_t k = s.hits.size(); k-- > 0;) {
    s.hitSecond[static_cast<size_t>(--s.hitStart[static_cast<size_t>(s.hits[k].first)])] = s.hits[k].second;
  }
  // Each end has counted back to its start, and the last start is the total.
}

// The slot of a record's object: the hint when it still names the object,
// else the object's own (-1 when it has none).
int32_t SlotOfRecord(const BodyTable& table, int32_t hint, const GameObject* object) {
  if (hint >= 0 && hint < table.Capacity() && table.objects[static_cast<size_t>(hint)] == object) return hint;
  return table.FindSlot(*object);
}

// The place of a slot in this search, or -1.
int32_t PlaceOf(const Buffers& s, int32_t slot) {
  return slot >= 0 && static_cast<size_t>(slot) < s.placeOfSlot.size() ? s.placeOfSlot[static_cast<size_t>(slot)] : -1;
}

// The last search's order brought to this search's places: the bodies that
// are still listed, in that order, then the new ones.
void CarryOrder(Buffers& s) {
  const size_t count = s.bodies.size();
  if (s.sameBodies && s.order.size() == count) {
    for (int32_t& slot : s.order) slot = s.placeOfSlot[static_cast<size_t>(slot)];
    s.ordered.swap(s.order);
    return;
  }
  s.ordered.clear();
  s.taken.assign(count, 0);
  for (const int32_t slot : s.order) {
    const int32_t place = PlaceOf(s, slot);
    if (place < 0 || s.taken[static_cast<size_t>(place)]) continue;
    s.taken[static_cast<size_t>(place)] = 1;
    s.ordered.push_back(place);
  }
  for (size_t i = 0; i < count; ++i) {
    if (!s.taken[i]) s.ordered.push_back(static_cast<int32_t>(i));
  }
}

// Keeps this search's order for the next, by slot.
void KeepOrder(Buffers& s) {
  s.order.clear();
  for (const Item& it : s.sorted) s.order.push_back(s.bodies[static_cast<size_t>(it.body)].slot);
  for (const int32_t i : s.bigBodies) s.order.push_back(s.bodies[static_cast<size_t>(i)].slot);
  s.previous.resize(s.bodies.size());
  for (size_t i = 0; i < s.bodies.size(); ++i) s.previous[i] = s.bodies[i].slot;
}

constexpr int32_t kErased = 0;  // the state of a record pass 4 erased

// Pass 1; false when a body is listed twice (the grid tests it twice;
// that is left to the grid).
bool ListBodies(Buffers& s, const BodyTable& table, const CollisionGrid& grid, bool oneCell) {
  const std::vector<int32_t>& live = table.order;
  const size_t n = live.size();
  bool same = true;
  s.bodies.resize(n);
  s.table = &table;
  s.reach.resize(n);
  s.placeOfSlot.assign(static_cast<size_t>(table.Capacity()), -1);
  int32_t place = 0;
  const float dt = std::fabs(s.dt);
  for (size_t i = 0; i < n; ++i) {
    const int32_t slot = live[i];
    const size_t t = static_cast<size_t>(slot);
    const uint32_t flags = table.flags[t];
    // Objects without a body, a collider or a transform take no part.
    if (!(flags & BodyTable::kTakesPart)) continue;
    if (s.placeOfSlot[t] >= 0) return false;
    s.placeOfSlot[t] = place;
    Listed& body = s.bodies[static_cast<size_t>(place)];
    body.slot = slot;
    body.isStatic = (flags & BodyTable::kStatic) != 0;
    const PairTestBody& shape = table.shapes[t];
    if (!oneCell) {
      int32_t x = 0, y = 0;
      grid.CellOf(shape.position, x, y);
      body.gridX = static_cast<int16_t>(x);  // the grid has at most 2048 columns and rows
      body.gridY = static_cast<int16_t>(y);
    } else {
      body.gridX = body.gridY = 0;
    }
    Reach& reach = s.reach[static_cast<size_t>(place)];
    reach.wild = !ReachOf(shape, dt, reach);
    same = same && static_cast<size_t>(place) < s.previous.size() && s.previous[static_cast<size_t>(place)] == slot;
    ++place;
  }
  s.bodies.resize(static_cast<size_t>(place));
  s.reach.resize(static_cast<size_t>(place));
  s.sameBodies = same && s.previous.size() == static_cast<size_t>(place);
  return true;
}

}  // namespace

const PairSearchStats& LastPairSearchStats() { return Scratch().stats; }

bool SearchPairsWithSweep() {
  if (!FactoryInstance || !PhysicsWorldInstance) {
    SearchPairsWithGrid();
    return false;
  }
  PhysicsWorldInstance->bodies.Gather(FactoryInstance->liveObjects);
  return SearchPairsWithSweep(PhysicsWorldInstance->bodies);
}

bool SearchPairsWithSweep(const BodyTable& table) {
  if (!FactoryInstance) return false;
  Buffers& s = Scratch();
  s.stats = PairSearchStats{};
  s.dt = GameTime.dt;
  if (!std::isfinite(s.dt)) {
    s.stats.usedGrid = true;
    SearchPairsWithGrid();
    return false;
  }
  const CollisionGrid grid(CameraState.viewWidth, CameraState.viewWidth, false);
  const bool oneCell = grid.Columns() == 1 && grid.Rows() == 1;
  if (!ListBodies(s, table, grid, oneCell)) {
    s.previous.clear();
    s.order.clear();
    s.stats.usedGrid = true;
    SearchPairsWithGrid();
    return false;
  }
  const int32_t count = static_cast<int32_t>(s.bodies.size());
  s.stats.bodies = count;

  // Passes 2 and 3.
  CarryOrder(s);
  FillStrips(s);
  s.hits.clear();
  FindHits(s);
  KeepOrder(s);
  s.stats.hits = static_cast<int32_t>(s.hits.size());
  IndexHits(s);

  // Pass 4: the records the grid tests this time are those whose two
  // objects are listed under the numbers of their key, not both static,
  // with A the one the grid tests first.
  std::vector<CollisionPairEntry>& entries = CollisionPairMap.MutableEntries();
  size_t erased = 0;
  size_t firstErased = 0;
  for (size_t k = 0; k < entries.size(); ++k) {
    CollisionPairEntry& e = entries[k];
    // (Written only when changed, so a map that stays the same is only read.)
    const int32_t sa = SlotOfRecord(table, e.bodyA, e.record.objectA);
    const int32_t sb = SlotOfRecord(table, e.bodyB, e.record.objectB);
    if (e.bodyA != sa) e.bodyA = sa;
    if (e.bodyB != sb) e.bodyB = sb;
    const int32_t ia = PlaceOf(s, sa);
    const int32_t ib = PlaceOf(s, sb);
    if (ia < 0 || ib < 0) continue;
    const Listed& a = s.bodies[static_cast<size_t>(ia)];
    const Listed& b = s.bodies[static_cast<size_t>(ib)];
    // An object renumbered since: the key no longer names the pair, and the
    // grid never finds this record again.
    if (table.numbers[static_cast<size_t>(sa)] != e.numberA || table.numbers[static_cast<size_t>(sb)] != e.numberB) continue;
    if (a.isStatic && b.isStatic) continue;
    int32_t first = 0, second = 0;
    if (!GridOrder(s, ia, ib, first, second) || first != ia) continue;
    bool hit = false;
    for (int32_t h = s.hitStart[static_cast<size_t>(ia)]; h < s.hitStart[static_cast<size_t>(ia) + 1]; ++h) {
      if (s.hitSecond[static_cast<size_t>(h)] == ib) {
        s.hitSecond[static_cast<size_t>(h)] = -1;
        hit = true;
        break;
      }
    }
    if (hit) {
      if (e.record.state != Collision2D::kContinuing) e.record.state = Collision2D::kContinuing;
    } else if (e.record.state == Collision2D::kEnded) {
      e.record.state = kErased;
      if (erased++ == 0) firstErased = k;
    } else {
      e.record.state = Collision2D::kEnded;
    }
  }

  // Pass 5: a hit no record took is a pair without one (a record of the
  // same key would have been tested above).
  s.added.clear();
  for (int32_t i = 0; i < count; ++i) {
    for (int32_t h = s.hitStart[static_cast<size_t>(i)]; h < s.hitStart[static_cast<size_t>(i) + 1]; ++h) {
      const int32_t j = s.hitSecond[static_cast<size_t>(h)];
      if (j < 0) continue;
      CollisionPairEntry e;
      const size_t si = static_cast<size_t>(s.bodies[static_cast<size_t>(i)].slot);
      const size_t sj = static_cast<size_t>(s.bodies[static_cast<size_t>(j)].slot);
      e.numberA = table.numbers[si];
      e.numberB = table.numbers[sj];
      e.record.state = Collision2D::kNew;
      e.record.objectA = table.objects[si];
      e.record.objectB = table.objects[sj];
      e.bodyA = s.bodies[static_cast<size_t>(i)].slot;
      e.bodyB = s.bodies[static_cast<size_t>(j)].slot;
      s.added.push_back(e);
    }
  }
  // In place: the erased dropped from the first of them on, then the new
  // records merged in from the back (keys the map did not hold, so never
  // equal to one kept), moving only what lies after the first of them.
  if (erased > 0) {
    entries.erase(std::remove_if(entries.begin() + static_cast<std::ptrdiff_t>(firstErased), entries.end(),
                                 [](const CollisionPairEntry& e) { return e.record.state == kErased; }),
                  entries.end());
  }
  if (!s.added.empty()) {
    std::sort(s.added.begin(), s.added.end(),
              [](const CollisionPairEntry& x, const CollisionPairEntry& y) { return EntryBefore(x, y); });
    size_t kept = entries.size();
    size_t left = s.added.size();
    entries.resize(kept + left);
    for (size_t w = entries.size(); left > 0;) {
      if (kept > 0 && EntryBefore(s.added[left - 1], entries[kept - 1])) {
        entries[--w] = entries[--kept];
      } else {
        entries[--w] = s.added[--left];
      }
    }
  }

  return true;
}
