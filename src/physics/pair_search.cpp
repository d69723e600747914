#include "physics/pair_search.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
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
  bool big;              // spans too many strips: paired by a scan
  double lo[2], hi[2];
};

struct Item {
  float loX, hiX, loY, hiY;  // the reach box, rounded outwards
  int32_t entry;
  int32_t firstStrip;
  int32_t strip;
};

struct Tested {
  CollisionPairMapType::iterator node;
  Collision2D* record;
  int32_t first, second;  // entries
  int32_t order;          // place in the map's flat list
};

// A tested record under its first object: the second object and where the
// record is in the tested list.
struct TestedLink {
  int32_t second;
  int32_t tested;
};

// Everything kept between searches so a running scene does not allocate.
struct Buffers {
  std::vector<Entry> entries;
  std::vector<int32_t> bigEntries;
  std::vector<double> sizes;
  std::vector<Item> items;
  std::vector<Item> sorted;
  std::vector<int32_t> bucketStart;
  std::vector<std::pair<const Entry*, const Entry*>> hits;
  std::vector<Tested> tested;
  std::vector<int32_t> adjStart, adjFill;
  std::vector<TestedLink> adj;
  std::vector<char> testedHit;  // by place in the tested list
  std::vector<int32_t> erased;               // places in the map's flat list, rising
  std::vector<CollisionPairEntry> inserted;  // records this search added
  std::vector<CollisionPairEntry> merged;
  uint64_t search = 0;
  PairSearchStats stats;
};

Buffers& Scratch() {
  static Buffers buffers;
  return buffers;
}

// The box of everything the shape tests can reach from this body in one
// step of `dt` (see the file comment); false when it is not finite.
bool ReachOf(const GameObject& o, double dt, double lo[2], double hi[2]) {
  const Collider2D& c = *o.collider;
  const Vec2& p = o.transform->position;
  const Vec2& v = o.rigidBody->velocity;
  // Any value not finite makes the tests' outcome hard to bound.
  for (const Vec2* w : {&c.centre, &c.halfExtents, &c.min, &c.max, &p, &v}) {
    if (!std::isfinite(w->x) || !std::isfinite(w->y)) return false;
  }
  const double hx = std::fabs(static_cast<double>(c.halfExtents.x));
  const double hy = std::fabs(static_cast<double>(c.halfExtents.y));
  if (c.IsBox()) {
    lo[0] = std::min({c.centre.x - hx, p.x - hx, static_cast<double>(c.min.x), static_cast<double>(c.max.x)});
    hi[0] = std::max({c.centre.x + hx, p.x + hx, static_cast<double>(c.min.x), static_cast<double>(c.max.x)});
    lo[1] = std::min({c.centre.y - hy, p.y - hy, static_cast<double>(c.min.y), static_cast<double>(c.max.y)});
    hi[1] = std::max({c.centre.y + hy, p.y + hy, static_cast<double>(c.min.y), static_cast<double>(c.max.y)});
  }
  const double travel = (std::fabs(static_cast<double>(v.x)) + std::fabs(static_cast<double>(v.y))) * dt;
  if (!c.IsBox()) {
    // The swept test pairs circles whose centres are at most the relative
    // travel plus the radii apart (a box: the centre within travel plus the
    // radius of the box). Its perpendicular distance comes from a
    // difference of squares, whose rounding can stretch that by a few parts
    // in ten thousand; the reach allows for half a percent.
    const double r = hx * 1.005 + travel * 0.005;  // the travel itself is added below
    lo[0] = c.centre.x - r;
    hi[0] = c.centre.x + r;
    lo[1] = c.centre.y - r;
    hi[1] = c.centre.y + r;
  }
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

// The tested records by the entry of their first object (counted into
// place), so a hit finds its record among its first object's few.
void IndexTested(Buffers& s) {
  s.adjStart.assign(s.entries.size() + 1, 0);
  for (const Tested& t : s.tested) ++s.adjStart[static_cast<size_t>(t.first) + 1];
  for (size_t i = 0; i < s.entries.size(); ++i) s.adjStart[i + 1] += s.adjStart[i];
  s.adjFill.assign(s.adjStart.begin(), s.adjStart.end() - 1);
  s.adj.resize(s.tested.size());
  for (size_t i = 0; i < s.tested.size(); ++i) {
    const Tested& t = s.tested[i];
    s.adj[static_cast<size_t>(s.adjFill[static_cast<size_t>(t.first)]++)] =
        TestedLink{t.second, static_cast<int32_t>(i)};
  }
}

// The place in the tested list of the record of (first, second), or -1.
int32_t FindTested(const Buffers& s, int32_t first, int32_t second) {
  for (int32_t k = s.adjStart[static_cast<size_t>(first)]; k < s.adjStart[static_cast<size_t>(first) + 1]; ++k) {
    if (s.adj[static_cast<size_t>(k)].second == second) return s.adj[static_cast<size_t>(k)].tested;
  }
  return -1;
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
  if (TestCollisionPair(*first->object, *second->object)) s.hits.emplace_back(first, second);
}

// The next float below or above f, as std::nextafter gives it, by stepping
// the bits: a float's bits, taken as a sign and a magnitude, count its
// values in order. f is no NaN, and an infinity only ever steps back
// towards the finite value it was rounded from.
float NextFloat(float f, bool up) {
  if (f == 0.0f) return up ? std::numeric_limits<float>::denorm_min() : -std::numeric_limits<float>::denorm_min();
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  const bool away = (f > 0.0f) == up;  // the magnitude grows
  bits = away ? bits + 1 : bits - 1;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

float Down(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) > v) f = NextFloat(f, false);
  return f;
}
float Up(double v) {
  float f = static_cast<float>(v);
  if (static_cast<double>(f) < v) f = NextFloat(f, true);
  return f;
}

// Items of one strip by their left edge. The live list is mostly in place
// from one search to the next, so an insertion sort usually has little to
// do; it hands over to a full sort when it would not.
void SortStrip(Item* first, Item* last) {
  int64_t moves = 0;
  const int64_t budget = 8 * (last - first) + 16;
  for (Item* i = first + 1; i < last; ++i) {
    const Item item = *i;
    Item* j = i;
    while (j > first && (j - 1)->loX > item.loX) {
      *j = *(j - 1);
      --j;
      if (++moves > budget) {
        *j = item;
        std::sort(first, last, [](const Item& a, const Item& b) { return a.loX < b.loX; });
        return;
      }
    }
    *j = item;
  }
}

// The candidate pairs: bodies whose reach boxes overlap. The world is cut
// into horizontal strips about one body high; each body goes in the strips
// its box spans, each strip is swept along x, and a pair counts only in the
// strip where the higher of the two boxes starts.
void FindCandidates(Buffers& s) {
  const int32_t count = static_cast<int32_t>(s.entries.size());
  s.bigEntries.clear();
  s.sizes.clear();
  for (const Entry& e : s.entries) {
    if (!e.wild) s.sizes.push_back(e.hi[1] - e.lo[1]);
  }
  double cell = 1.0;
  if (!s.sizes.empty()) {
    auto middle = s.sizes.begin() + static_cast<std::ptrdiff_t>(s.sizes.size() / 2);
    std::nth_element(s.sizes.begin(), middle, s.sizes.end());
    cell = *middle;
  }
  if (!(cell > 1e-6)) cell = 1e-6;
  s.stats.cellSizeMilli = static_cast<int32_t>(std::min(cell * 1000.0, 2e9));

  // A body more than four strips high is paired by a scan instead.
  constexpr double kMaxSpan = 4.0;
  s.items.clear();
  int64_t lowest = std::numeric_limits<int32_t>::max(), highest = std::numeric_limits<int32_t>::min();
  for (int32_t i = 0; i < count; ++i) {
    Entry& e = s.entries[i];
    e.big = false;
    if (e.wild) {
      s.bigEntries.push_back(i);
      continue;
    }
    const double far = std::max(std::fabs(e.lo[1]), std::fabs(e.hi[1])) / cell;
    if ((e.hi[1] - e.lo[1]) / cell > kMaxSpan || far > 1e9) {
      e.big = true;
      s.bigEntries.push_back(i);
      continue;
    }
    const int32_t first = static_cast<int32_t>(std::floor(e.lo[1] / cell));
    const int32_t last = static_cast<int32_t>(std::floor(e.hi[1] / cell));
    lowest = std::min<int64_t>(lowest, first);
    highest = std::max<int64_t>(highest, last);
    const Item item{Down(e.lo[0]), Up(e.hi[0]), Down(e.lo[1]), Up(e.hi[1]), i, first, 0};
    for (int32_t strip = first; strip <= last; ++strip) {
      s.items.push_back(item);
      s.items.back().strip = strip;
    }
  }

  if (!s.items.empty()) {
    // Strips in order: counted into place when the strips in use are few
    // enough, else sorted.
    const uint64_t range = static_cast<uint64_t>(highest - lowest) + 1;
    if (range <= 4 * s.items.size() + 64) {
      s.bucketStart.assign(range + 1, 0);
      for (const Item& it : s.items) ++s.bucketStart[static_cast<size_t>(it.strip - lowest) + 1];
      for (size_t b = 0; b < range; ++b) s.bucketStart[b + 1] += s.bucketStart[b];
      s.sorted.resize(s.items.size());
      for (const Item& it : s.items) s.sorted[static_cast<size_t>(s.bucketStart[static_cast<size_t>(it.strip - lowest)]++)] = it;
    } else {
      s.sorted = s.items;
      std::stable_sort(s.sorted.begin(), s.sorted.end(), [](const Item& a, const Item& b) { return a.strip < b.strip; });
    }
    const size_t total = s.sorted.size();
    for (size_t begin = 0; begin < total;) {
      size_t end = begin + 1;
      while (end < total && s.sorted[end].strip == s.sorted[begin].strip) ++end;
      Item* strip = s.sorted.data();
      SortStrip(strip + begin, strip + end);
      for (size_t i = begin; i < end; ++i) {
        const Item& a = strip[i];
        for (size_t j = i + 1; j < end; ++j) {
          const Item& b = strip[j];
          if (b.loX > a.hiX) break;
          if (a.loY > b.hiY || b.loY > a.hiY) continue;
          if (std::max(a.firstStrip, b.firstStrip) != a.strip) continue;
          Consider(s, s.entries[a.entry], s.entries[b.entry]);
        }
      }
      begin = end;
    }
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
  const bool oneCell = grid.Columns() == 1 && grid.Rows() == 1;

  const uint64_t search = ++s.search;
  s.entries.clear();
  for (size_t i = 0; i < live.size(); ++i) {
    GameObject* o = live[i];
    if (!o->rigidBody || !o->collider || !o->transform) continue;
    Entry e{};
    e.object = o;
    e.live = static_cast<int32_t>(i);
    if (oneCell) {
      e.gridX = e.gridY = 0;
    } else {
      grid.CellOf(*o, e.gridX, e.gridY);
    }
    e.isStatic = o->rigidBody->IsStatic();
    e.wild = !ReachOf(*o, std::fabs(dt), e.lo, e.hi);
    if (o->body.searchMark == search) {
      // An object listed twice is tested twice by the grid; leave it to the grid.
      s.stats.usedGrid = true;
      SearchPairsWithGrid();
      return;
    }
    o->body.searchMark = search;
    o->body.searchEntry = static_cast<int32_t>(s.entries.size());
    s.entries.push_back(e);
  }
  s.stats.bodies = static_cast<int32_t>(s.entries.size());

  // The records the grid would test this time; any of them the shape test
  // does not hit ages.
  s.tested.clear();
  const std::vector<CollisionPairEntry>& ordered = CollisionPairMap.Ordered();
  for (size_t k = 0; k < ordered.size(); ++k) {
    const CollisionPairEntry& record = ordered[k];
    if (record.objectA->body.searchMark != search || record.objectB->body.searchMark != search) continue;
    const int32_t ia = record.objectA->body.searchEntry;
    const int32_t ib = record.objectB->body.searchEntry;
    if (!(CollisionPairKey(*record.objectA, *record.objectB) == record.key)) {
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
    s.tested.push_back(Tested{record.node, record.record, ia, ib, static_cast<int32_t>(k)});
  }

  IndexTested(s);
  s.hits.clear();
  FindCandidates(s);
  s.stats.hits = static_cast<int32_t>(s.hits.size());

  s.inserted.clear();
  s.erased.clear();
  // A hit on a tested record is only marked here; the records are visited
  // once, in the walk over the tested list below.
  s.testedHit.assign(s.tested.size(), 0);
  for (const auto& [first, second] : s.hits) {
    const int32_t t = FindTested(s, static_cast<int32_t>(first - s.entries.data()),
                                 static_cast<int32_t>(second - s.entries.data()));
    if (t >= 0) {
      s.testedHit[static_cast<size_t>(t)] = 1;
      continue;
    }
    GameObject* a = first->object;
    GameObject* b = second->object;
    const CollisionPairKey key(*a, *b);
    auto it = CollisionPairMap.lower_bound(key);
    if (it == CollisionPairMap.end() || !(it->first == key)) {
      auto record = std::make_shared<Collision2D>();
      record->state = Collision2D::kNew;
      record->objectA = a;
      record->objectB = b;
      record->seenInSearch = search;
      Collision2D* made = record.get();
      const auto node = CollisionPairMap.emplace_hint(it, key, std::move(record));
      s.inserted.push_back(CollisionPairEntry{key, node, made, a, b});
    } else {
      it->second->state = Collision2D::kContinuing;
      it->second->seenInSearch = search;
    }
  }
  for (size_t i = 0; i < s.tested.size(); ++i) {
    const Tested& t = s.tested[i];
    Collision2D& record = *t.record;
    if (s.testedHit[i]) {
      record.state = Collision2D::kContinuing;
      record.seenInSearch = search;
      continue;
    }
    if (record.seenInSearch == search) continue;
    if (record.state == Collision2D::kEnded) {
      CollisionPairMap.erase(t.node);
      s.erased.push_back(t.order);  // the tested list runs in the flat list's order
    } else {
      record.state = Collision2D::kEnded;
    }
  }

  // The flat list of the map brought up to date without walking the tree:
  // what was there less what was erased, merged with what was added (keys
  // the map did not hold, so never equal to one kept).
  if (s.inserted.empty() && s.erased.empty()) return;  // the list is still the map's
  std::sort(s.inserted.begin(), s.inserted.end(),
            [](const CollisionPairEntry& x, const CollisionPairEntry& y) { return x.key < y.key; });
  s.merged.clear();
  s.merged.reserve(ordered.size() - s.erased.size() + s.inserted.size());
  size_t next = 0;
  size_t gone = 0;
  for (size_t k = 0; k < ordered.size(); ++k) {
    if (gone < s.erased.size() && static_cast<size_t>(s.erased[gone]) == k) {
      ++gone;
      continue;
    }
    while (next < s.inserted.size() && s.inserted[next].key < ordered[k].key) s.merged.push_back(s.inserted[next++]);
    s.merged.push_back(ordered[k]);
  }
  while (next < s.inserted.size()) s.merged.push_back(s.inserted[next++]);
  CollisionPairMap.AdoptOrdered(s.merged);
}
