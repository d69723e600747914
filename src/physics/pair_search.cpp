#include "physics/pair_search.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

namespace {

struct Entry {
  GameObject* object;
  int32_t live;          // index in the live list
  int32_t gridX, gridY;  // the grid search's cell
  bool isStatic;
  bool wild;             // box not finite: paired with everyone
  bool big;              // spans too many hash cells: paired by a scan
  double lo[2], hi[2];
  int64_t cellLo[2], cellHi[2];
};

struct Item {
  int64_t cx, cy;
  int32_t entry;
};

struct Slot {
  const GameObject* key;
  int32_t entry;
};

// Everything kept between searches so a running scene does not allocate.
struct Buffers {
  std::vector<Entry> entries;
  std::vector<Slot> slots;  // object -> entry, open addressing
  std::vector<int32_t> bigEntries;
  std::vector<double> sizes;
  std::vector<Item> items;
  std::vector<Item> sorted;
  std::vector<int32_t> bucketStart;
  std::vector<std::pair<GameObject*, GameObject*>> hits;
  std::vector<CollisionPairMapType::iterator> tested;
  uint64_t search = 0;
  PairSearchStats stats;
};

Buffers& Scratch() {
  static Buffers buffers;
  return buffers;
}

size_t HashPointer(const GameObject* p) {
  uint64_t x = reinterpret_cast<uintptr_t>(p);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  return static_cast<size_t>(x);
}

size_t HashCell(int64_t x, int64_t y) {
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ULL ^ (static_cast<uint64_t>(y) + 0x632BE59BD9B4E019ULL) *
                                                                        0xC2B2AE3D27D4EB4FULL;
  h ^= h >> 29;
  return static_cast<size_t>(h);
}

// Returns false when the object is in the live list twice.
bool InsertSlot(Buffers& s, const GameObject* object, int32_t entry) {
  const size_t mask = s.slots.size() - 1;
  for (size_t i = HashPointer(object) & mask;; i = (i + 1) & mask) {
    if (!s.slots[i].key) {
      s.slots[i] = Slot{object, entry};
      return true;
    }
    if (s.slots[i].key == object) return false;
  }
}

int32_t FindSlot(const Buffers& s, const GameObject* object) {
  const size_t mask = s.slots.size() - 1;
  for (size_t i = HashPointer(object) & mask;; i = (i + 1) & mask) {
    if (!s.slots[i].key) return -1;
    if (s.slots[i].key == object) return s.slots[i].entry;
  }
}

size_t PowerOfTwoAtLeast(size_t n) {
  size_t p = 16;
  while (p < n) p <<= 1;
  return p;
}

// The box of everything the shape tests can reach from this body in one
// step of `dt` (see the file comment); false when it is not finite.
bool ReachOf(const GameObject& o, double dt, double lo[2], double hi[2]) {
  const Collider2D& c = *o.collider;
  const Vec2& p = o.transform->position;
  const Vec2& v = o.rigidBody->velocity;
  const double hx = std::fabs(static_cast<double>(c.halfExtents.x));
  const double hy = std::fabs(static_cast<double>(c.halfExtents.y));
  if (c.IsBox()) {
    lo[0] = std::min({c.centre.x - hx, p.x - hx, static_cast<double>(c.min.x), static_cast<double>(c.max.x)});
    hi[0] = std::max({c.centre.x + hx, p.x + hx, static_cast<double>(c.min.x), static_cast<double>(c.max.x)});
    lo[1] = std::min({c.centre.y - hy, p.y - hy, static_cast<double>(c.min.y), static_cast<double>(c.max.y)});
    hi[1] = std::max({c.centre.y + hy, p.y + hy, static_cast<double>(c.min.y), static_cast<double>(c.max.y)});
  } else {
    // A circle reaches twice its radius from its centre (the swept test
    // pairs at distances up to travel + 2 * reach).
    const double r = 2.0 * hx;
    lo[0] = c.centre.x - r;
    hi[0] = c.centre.x + r;
    lo[1] = c.centre.y - r;
    hi[1] = c.centre.y + r;
  }
  const double travel = (std::fabs(static_cast<double>(v.x)) + std::fabs(static_cast<double>(v.y))) * dt;
  for (int k = 0; k < 2; ++k) {
    // Room for the float rounding of the tests, which work at the scale of
    // the coordinates.
    const double scale = 1.0 + std::max(std::fabs(lo[k]), std::fabs(hi[k]));
    const double grow = travel * 1.001 + 1e-5 * scale;
    lo[k] -= grow;
    hi[k] += grow;
    if (!std::isfinite(lo[k]) || !std::isfinite(hi[k])) return false;
  }
  return true;
}

bool Overlap(const Entry& a, const Entry& b) {
  if (a.wild || b.wild) return true;
  return a.lo[0] <= b.hi[0] && b.lo[0] <= a.hi[0] && a.lo[1] <= b.hi[1] && b.lo[1] <= a.hi[1];
}

// Whether the grid search tests this pair and, if so, which object it
// tests first: the one in the cell further right (then further up); in one
// cell the one earlier in the live list. Cells that do not touch are never
// tested.
bool GridOrder(const Entry& a, const Entry& b, const Entry*& first, const Entry*& second) {
  if (a.gridX == b.gridX && a.gridY == b.gridY) {
    first = a.live < b.live ? &a : &b;
  } else {
    if (std::abs(a.gridX - b.gridX) > 1 || std::abs(a.gridY - b.gridY) > 1) return false;
    const bool aFirst = a.gridX != b.gridX ? a.gridX > b.gridX : a.gridY > b.gridY;
    first = aFirst ? &a : &b;
  }
  second = first == &a ? &b : &a;
  return true;
}

void Consider(Buffers& s, const Entry& a, const Entry& b) {
  if (a.isStatic && b.isStatic) return;
  const Entry* first = nullptr;
  const Entry* second = nullptr;
  if (!GridOrder(a, b, first, second)) return;
  ++s.stats.candidates;
  if (TestCollisionPair(*first->object, *second->object)) s.hits.emplace_back(first->object, second->object);
}

int64_t CellIndex(double value, double cell) { return static_cast<int64_t>(std::floor(value / cell)); }

// The candidate pairs: bodies whose reach boxes overlap.
void FindCandidates(Buffers& s) {
  const int32_t count = static_cast<int32_t>(s.entries.size());
  s.bigEntries.clear();
  s.sizes.clear();
  for (const Entry& e : s.entries) {
    if (!e.wild) s.sizes.push_back(std::max(e.hi[0] - e.lo[0], e.hi[1] - e.lo[1]));
  }
  double cell = 1.0;
  if (!s.sizes.empty()) {
    auto middle = s.sizes.begin() + static_cast<std::ptrdiff_t>(s.sizes.size() / 2);
    std::nth_element(s.sizes.begin(), middle, s.sizes.end());
    cell = *middle;
  }
  if (!(cell > 1e-6)) cell = 1e-6;
  s.stats.cellSizeMilli = static_cast<int32_t>(std::min(cell * 1000.0, 2e9));

  // A body that would fill more than 16 cells is paired by a scan instead.
  constexpr double kMaxSpan = 4.0;
  s.items.clear();
  for (int32_t i = 0; i < count; ++i) {
    Entry& e = s.entries[i];
    e.big = false;
    if (e.wild) {
      s.bigEntries.push_back(i);
      continue;
    }
    const double spanX = (e.hi[0] - e.lo[0]) / cell, spanY = (e.hi[1] - e.lo[1]) / cell;
    const double far = std::max({std::fabs(e.lo[0]), std::fabs(e.hi[0]), std::fabs(e.lo[1]), std::fabs(e.hi[1])}) / cell;
    if (spanX > kMaxSpan || spanY > kMaxSpan || far > 1e15) {
      e.big = true;
      s.bigEntries.push_back(i);
      continue;
    }
    for (int k = 0; k < 2; ++k) {
      e.cellLo[k] = CellIndex(e.lo[k], cell);
      e.cellHi[k] = CellIndex(e.hi[k], cell);
    }
    for (int64_t x = e.cellLo[0]; x <= e.cellHi[0]; ++x) {
      for (int64_t y = e.cellLo[1]; y <= e.cellHi[1]; ++y) s.items.push_back(Item{x, y, i});
    }
  }

  // Items bucketed by cell hash (a counting sort; entry order kept).
  const size_t buckets = PowerOfTwoAtLeast(s.items.size() * 2);
  const size_t mask = buckets - 1;
  s.bucketStart.assign(buckets + 1, 0);
  for (const Item& it : s.items) ++s.bucketStart[(HashCell(it.cx, it.cy) & mask) + 1];
  for (size_t b = 0; b < buckets; ++b) s.bucketStart[b + 1] += s.bucketStart[b];
  s.sorted.resize(s.items.size());
  {
    // bucketStart[b] walks forward while filling; afterwards it is the end
    // of bucket b, i.e. the start of b + 1.
    for (const Item& it : s.items) s.sorted[static_cast<size_t>(s.bucketStart[HashCell(it.cx, it.cy) & mask]++)] = it;
  }
  int32_t begin = 0;
  for (size_t b = 0; b < buckets; ++b) {
    const int32_t end = s.bucketStart[b];
    for (int32_t i = begin; i < end; ++i) {
      const Item& ia = s.sorted[i];
      const Entry& a = s.entries[ia.entry];
      for (int32_t j = i + 1; j < end; ++j) {
        const Item& ib = s.sorted[j];
        if (ib.cx != ia.cx || ib.cy != ia.cy || ib.entry == ia.entry) continue;
        const Entry& e2 = s.entries[ib.entry];
        // Each pair once: in the cell holding the corner where both boxes start.
        if (std::max(a.cellLo[0], e2.cellLo[0]) != ia.cx || std::max(a.cellLo[1], e2.cellLo[1]) != ia.cy) continue;
        if (!Overlap(a, e2)) continue;
        Consider(s, a, e2);
      }
    }
    begin = end;
  }

  // Big and wild bodies against every other (each pair once).
  for (size_t k = 0; k < s.bigEntries.size(); ++k) {
    const Entry& a = s.entries[s.bigEntries[k]];
    for (int32_t j = 0; j < count; ++j) {
      const Entry& b = s.entries[j];
      if (&a == &b) continue;
      if ((b.big || b.wild) && j <= s.bigEntries[k]) continue;  // the pair's other turn
      if (!Overlap(a, b)) continue;
      Consider(s, a, b);
    }
  }
}

}  // namespace

const PairSearchStats& LastPairSearchStats() { return Scratch().stats; }

void SearchPairsWithSweep() {
  if (!FactoryInstance) return;
  Buffers& s = Scratch();
  s.stats = PairSearchStats{};
  const double dt = GameTime.dt;
  if (!std::isfinite(dt)) {
    s.stats.usedGrid = true;
    SearchPairsWithGrid();
    return;
  }
  const CollisionGrid grid(CameraState.viewWidth, CameraState.viewWidth, false);
  const std::vector<GameObject*>& live = FactoryInstance->liveObjects;

  s.entries.clear();
  s.slots.assign(PowerOfTwoAtLeast(live.size() * 2), Slot{nullptr, -1});
  for (size_t i = 0; i < live.size(); ++i) {
    GameObject* o = live[i];
    if (!o->rigidBody || !o->collider || !o->transform) continue;
    Entry e{};
    e.object = o;
    e.live = static_cast<int32_t>(i);
    grid.CellOf(*o, e.gridX, e.gridY);
    e.isStatic = o->rigidBody->IsStatic();
    e.wild = !ReachOf(*o, std::fabs(dt), e.lo, e.hi);
    const int32_t index = static_cast<int32_t>(s.entries.size());
    s.entries.push_back(e);
    if (!InsertSlot(s, o, index)) {
      // An object listed twice is tested twice by the grid; leave it to the grid.
      s.stats.usedGrid = true;
      SearchPairsWithGrid();
      return;
    }
  }
  s.stats.bodies = static_cast<int32_t>(s.entries.size());

  // The records the grid would test this time; any of them the shape test
  // does not hit ages.
  s.tested.clear();
  for (auto it = CollisionPairMap.begin(); it != CollisionPairMap.end(); ++it) {
    const Collision2D& record = *it->second;
    const int32_t ia = FindSlot(s, record.objectA);
    const int32_t ib = FindSlot(s, record.objectB);
    if (ia < 0 || ib < 0) continue;
    if (!(CollisionPairKey(*record.objectA, *record.objectB) == it->first)) {
      // An object renumbered since its pair was recorded: the key no longer
      // names the objects, which only the grid handles as it always has.
      s.stats.usedGrid = true;
      SearchPairsWithGrid();
      return;
    }
    const Entry& a = s.entries[ia];
    const Entry& b = s.entries[ib];
    if (a.isStatic && b.isStatic) continue;
    const Entry* first = nullptr;
    const Entry* second = nullptr;
    if (!GridOrder(a, b, first, second) || first != &a) continue;
    s.tested.push_back(it);
  }

  s.hits.clear();
  FindCandidates(s);
  s.stats.hits = static_cast<int32_t>(s.hits.size());

  const uint64_t search = ++s.search;
  for (const auto& [a, b] : s.hits) {
    const CollisionPairKey key(*a, *b);
    auto it = CollisionPairMap.lower_bound(key);
    if (it == CollisionPairMap.end() || !(it->first == key)) {
      auto record = std::make_shared<Collision2D>();
      record->state = Collision2D::kNew;
      record->objectA = a;
      record->objectB = b;
      record->seenInSearch = search;
      CollisionPairMap.emplace_hint(it, key, std::move(record));
    } else {
      it->second->state = Collision2D::kContinuing;
      it->second->seenInSearch = search;
    }
  }
  for (auto it : s.tested) {
    Collision2D& record = *it->second;
    if (record.seenInSearch == search) continue;
    if (record.state == Collision2D::kEnded) {
      CollisionPairMap.erase(it);
    } else {
      record.state = Collision2D::kEnded;
    }
  }
}
