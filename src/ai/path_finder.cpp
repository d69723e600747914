#include "ai/path_finder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

// Both searches must compute the very same floats: no fused multiply-adds.
#pragma STDC FP_CONTRACT OFF

namespace {
constexpr float kLargest = FLT_MAX;  // a cost not yet known
}  // namespace

float PathDistance(const Vec2& a, const Vec2& b) {
  const float dx = b.x - a.x;
  const float dy = b.y - a.y;
  const float xx = dx * dx;
  const float yy = dy * dy;
  return std::sqrt(xx + yy);
}

// --- nearest node ---------------------------------------------------------------------

Vec2 FindNearestPathNodeDescribed(const PathGraphMap& graph, const Vec2& point) {
  Vec2 answer;
  float best = kLargest;
  for (const auto& entry : graph) {
    const float d = PathDistance(entry.first, point);
    if (d < best) {
      best = d;
      answer = entry.first;
    }
  }
  return answer;
}

Vec2 FindNearestPathNode(const PathGraphMap& graph, const Vec2& point) {
  // The square root is taken only when the squared distance is below the
  // best one's: a larger square cannot have a smaller root, and the roots
  // themselves are compared, so the answer is the described one exactly.
  Vec2 answer;
  float best = kLargest;
  float bestSquare = INFINITY;
  for (const auto& entry : graph) {
    const float dx = point.x - entry.first.x;
    const float dy = point.y - entry.first.y;
    const float xx = dx * dx;
    const float yy = dy * dy;
    const float square = xx + yy;
    if (!(square < bestSquare)) continue;
    const float d = std::sqrt(square);
    if (d < best) {
      best = d;
      bestSquare = square;
      answer = entry.first;
    }
  }
  return answer;
}

Vec2 FindNearestPathNode(const Vec2& point) { return FindNearestPathNode(PathGraph(), point); }

// --- the described search -------------------------------------------------------------

PathList FindPathDescribed(PathGraphMap& graph, const Vec2& from, const Vec2& to, PathSearchStats* stats) {
  if (graph.empty()) return {};
  const Vec2 start = FindNearestPathNodeDescribed(graph, from);
  const Vec2 goal = FindNearestPathNodeDescribed(graph, to);
  if (start == goal) return {goal};
  struct Cost {
    float g = kLargest;
    float f = kLargest;
  };
  std::map<Vec2, Cost, PathOrder> open, closed;
  std::map<Vec2, Vec2, PathOrder> cameFrom;
  open[start] = Cost{0.0f, PathDistance(start, goal)};
  while (!open.empty()) {
    auto current = open.begin();
    for (auto it = std::next(open.begin()); it != open.end(); ++it) {
      if (it->second.f < current->second.f) current = it;
    }
    const Vec2 at = current->first;
    if (at == goal) {
      PathList path{goal};
      for (auto back = cameFrom.find(path.front()); back != cameFrom.end(); back = cameFrom.find(path.front())) {
        path.push_front(back->second);
      }
      return path;
    }
    const Cost done = current->second;
    closed[at] = done;
    open.erase(current);
    if (stats) ++stats->expanded;
    for (const Vec2& nb : graph[at]) {
      if (closed.count(nb)) continue;
      Cost& cost = open[nb];  // made on first use with the largest float twice
      const float tentative = done.g + PathDistance(nb, at);
      if (!(cost.g <= tentative)) {
        cameFrom[nb] = at;
        cost.g = tentative;
        cost.f = tentative + PathDistance(goal, nb);
      }
    }
  }
  return {};
}

// --- the heap search ------------------------------------------------------------------

namespace {

enum : uint8_t { kOpen = 1, kClosed = 2 };

struct SearchNode {
  Vec2 position;   // as first met (a -0 stays -0, as the graph's maps keep it)
  float g;
  float f;
  int32_t parent;  // -1: none
  uint8_t state;
};

struct HeapEntry {
  float f, y, x;
  int32_t node;
};

// Min-heap order: the least (f, y, x) on top, as the described scan picks.
struct LaterFirst {
  bool operator()(const HeapEntry& a, const HeapEntry& b) const {
    if (a.f != b.f) return a.f > b.f;
    if (a.y != b.y) return a.y > b.y;
    return a.x > b.x;
  }
};

// Open-addressing index from position to node number. Positions equal as
// floats are one key (0 and -0 alike). A slot is in use when its stamp is
// the current query's, so a new query starts without clearing the table.
class PositionIndex {
 public:
  void NewQuery() {
    if (++stamp_ == 0) {  // the stamps wrapped: clear them once
      std::fill(stamps_.begin(), stamps_.end(), 0u);
      stamp_ = 1;
    }
    count_ = 0;
    if (slots_.empty()) Resize(1024);
  }
  // The node number of `p`, or -1 with `slot` where it would go.
  int32_t Find(const Vec2& p, uint64_t key, size_t& slot) const {
    size_t i = Hash(key) & mask_;
    while (stamps_[i] == stamp_) {
      if (keys_[i] == key) return slots_[i];
      i = (i + 1) & mask_;
    }
    slot = i;
    return -1;
  }
  void Insert(size_t slot, uint64_t key, int32_t node) {
    stamps_[slot] = stamp_;
    keys_[slot] = key;
    slots_[slot] = node;
    if (++count_ * 2 > slots_.size()) Grow();
  }
  static uint64_t Key(const Vec2& p) {
    const float x = p.x == 0.0f ? 0.0f : p.x;
    const float y = p.y == 0.0f ? 0.0f : p.y;
    uint32_t xb, yb;
    std::memcpy(&xb, &x, 4);
    std::memcpy(&yb, &y, 4);
    return (static_cast<uint64_t>(xb) << 32) | yb;
  }

 private:
  static size_t Hash(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    return static_cast<size_t>(k);
  }
  void Resize(size_t n) {
    keys_.assign(n, 0);
    slots_.assign(n, -1);
    stamps_.assign(n, 0u);
    mask_ = n - 1;
  }
  void Grow() {
    std::vector<uint64_t> keys;
    std::vector<int32_t> slots;
    std::vector<uint32_t> stamps;
    keys.swap(keys_);
    slots.swap(slots_);
    stamps.swap(stamps_);
    Resize(keys.size() * 2);
    const uint32_t live = stamp_;
    stamp_ = 1;
    count_ = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      if (stamps[i] != live) continue;
      size_t slot = 0;
      Find(Vec2(), keys[i], slot);
      stamps_[slot] = stamp_;
      keys_[slot] = keys[i];
      slots_[slot] = slots[i];
      ++count_;
    }
  }
  std::vector<uint64_t> keys_;
  std::vector<int32_t> slots_;
  std::vector<uint32_t> stamps_;
  size_t mask_ = 0;
  size_t count_ = 0;
  uint32_t stamp_ = 0;
};

// The buffers of the last search, kept for the next one.
struct Scratch {
  PositionIndex index;
  std::vector<SearchNode> nodes;
  std::vector<HeapEntry> heap;
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

}  // namespace

PathList FindPath(PathGraphMap& graph, const Vec2& from, const Vec2& to, PathSearchStats* stats) {
  if (graph.empty()) return {};
  const Vec2 start = FindNearestPathNode(graph, from);
  const Vec2 goal = FindNearestPathNode(graph, to);
  if (start == goal) return {goal};

  Scratch& s = TheScratch();
  s.index.NewQuery();
  s.nodes.clear();
  s.heap.clear();
  auto push = [&s](int32_t node) {
    const SearchNode& n = s.nodes[static_cast<size_t>(node)];
    s.heap.push_back(HeapEntry{n.f, n.position.y, n.position.x, node});
    std::push_heap(s.heap.begin(), s.heap.end(), LaterFirst());
  };
  {
    size_t slot = 0;
    const uint64_t key = PositionIndex::Key(start);
    s.index.Find(start, key, slot);
    s.nodes.push_back(SearchNode{start, 0.0f, PathDistance(start, goal), -1, kOpen});
    s.index.Insert(slot, key, 0);
    push(0);
  }
  const uint64_t goalKey = PositionIndex::Key(goal);

  while (!s.heap.empty()) {
    std::pop_heap(s.heap.begin(), s.heap.end(), LaterFirst());
    const HeapEntry top = s.heap.back();
    s.heap.pop_back();
    SearchNode* current = &s.nodes[static_cast<size_t>(top.node)];
    if (current->state != kOpen || top.f != current->f) continue;  // stale: closed, or a lower cost came later
    if (PositionIndex::Key(current->position) == goalKey) {
      PathList path{goal};
      for (int32_t back = current->parent; back >= 0; back = s.nodes[static_cast<size_t>(back)].parent) {
        path.push_front(s.nodes[static_cast<size_t>(back)].position);
      }
      return path;
    }
    current->state = kClosed;
    if (stats) ++stats->expanded;
    const Vec2 at = current->position;
    const float g = current->g;
    const int32_t currentIndex = top.node;
    auto entry = graph.find(at);
    if (entry == graph.end()) entry = graph.emplace(at, PathNeighbours()).first;  // kept, as the described search keeps it
    for (const Vec2& nb : entry->second) {
      size_t slot = 0;
      const uint64_t key = PositionIndex::Key(nb);
      int32_t index = s.index.Find(nb, key, slot);
      const float tentative = g + PathDistance(nb, at);
      if (index < 0) {
        index = static_cast<int32_t>(s.nodes.size());
        s.nodes.push_back(SearchNode{nb, kLargest, kLargest, -1, kOpen});
        s.index.Insert(slot, key, index);
        SearchNode& fresh = s.nodes.back();
        if (!(fresh.g <= tentative)) {
          fresh.parent = currentIndex;
          fresh.g = tentative;
          fresh.f = tentative + PathDistance(goal, nb);
        }
        push(index);
        continue;
      }
      SearchNode& known = s.nodes[static_cast<size_t>(index)];
      if (known.state == kClosed) continue;
      if (!(known.g <= tentative)) {
        known.parent = currentIndex;
        known.g = tentative;
        known.f = tentative + PathDistance(goal, nb);
        push(index);
      }
    }
  }
  return {};
}

PathList FindPath(const Vec2& from, const Vec2& to) { return FindPath(PathGraph(), from, to); }
