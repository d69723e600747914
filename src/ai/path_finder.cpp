#include "ai/path_finder.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

// Both searches must compute the very same floats: no fused multiply-adds
// (GCC keeps them apart in its ISO mode, which the build uses).
#ifdef __clang__
#pragma STDC FP_CONTRACT OFF
#endif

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

// --- the index and its heap search ---------------------------------------------------

namespace {
bool SamePosition(const Vec2& a, const Vec2& b) { return !PathOrder()(a, b) && !PathOrder()(b, a); }
}  // namespace

PathIndex::PathIndex(PathGraphMap& graph) : graph_(&graph) { Rebuild(); }

void PathIndex::Rebuild() {
  stale_ = false;
  // Every position the search can meet, in (y, x) order, once each.
  positions_.clear();
  positions_.reserve(graph_->size());
  for (const auto& [node, links] : *graph_) {
    positions_.push_back(node);
    for (const Vec2& nb : links) positions_.push_back(nb);
  }
  std::sort(positions_.begin(), positions_.end(), PathOrder());
  positions_.erase(std::unique(positions_.begin(), positions_.end(), SamePosition), positions_.end());
  const size_t n = positions_.size();
  isKey_.assign(n, 0);
  firstLink_.assign(n + 1, 0);
  // Keys come in the same order as the positions: walk both together.
  size_t at = 0;
  for (const auto& [node, links] : *graph_) {
    while (!SamePosition(positions_[at], node)) ++at;
    isKey_[at] = 1;
    firstLink_[at + 1] = static_cast<int32_t>(links.size());
  }
  for (size_t i = 0; i < n; ++i) firstLink_[i + 1] += firstLink_[i];
  links_.resize(static_cast<size_t>(firstLink_[n]));
  at = 0;
  for (const auto& [node, links] : *graph_) {
    while (!SamePosition(positions_[at], node)) ++at;
    size_t out = static_cast<size_t>(firstLink_[at]);
    for (const Vec2& nb : links) {
      const int32_t to = IndexOf(nb);
      links_[out++] = Link{to, PathDistance(positions_[static_cast<size_t>(to)], positions_[at])};
    }
  }
  state_.assign(n, State{0u, 0.0f, 0.0f, 0.0f, -1, 0});
  keyCount_ = graph_->size();
  openMark_ = 0;
}

int32_t PathIndex::IndexOf(const Vec2& p) const {
  auto it = std::lower_bound(positions_.begin(), positions_.end(), p, PathOrder());
  return it != positions_.end() && SamePosition(*it, p) ? static_cast<int32_t>(it - positions_.begin()) : -1;
}

int32_t PathIndex::NearestIndex(const Vec2& point) const {
  // As FindNearestPathNode: the root only where the square is below the best's.
  int32_t answer = -1;
  float best = kLargest;
  float bestSquare = INFINITY;
  const size_t n = positions_.size();
  for (size_t i = 0; i < n; ++i) {
    if (!isKey_[i]) continue;
    const float dx = point.x - positions_[i].x;
    const float dy = point.y - positions_[i].y;
    const float xx = dx * dx;
    const float yy = dy * dy;
    const float square = xx + yy;
    if (!(square < bestSquare)) continue;
    const float d = std::sqrt(square);
    if (d < best) {
      best = d;
      bestSquare = square;
      answer = static_cast<int32_t>(i);
    }
  }
  return answer;
}

Vec2 PathIndex::Nearest(const Vec2& point) const {
  const int32_t i = NearestIndex(point);
  return i < 0 ? Vec2() : positions_[static_cast<size_t>(i)];
}

namespace {
uint32_t FloatBits(float f) {
  uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}
// Costs are sums of distances: never below 0 (a -0 reads as 0).
uint64_t Entry(float f, int32_t node) {
  return (static_cast<uint64_t>(FloatBits(f + 0.0f)) << 32) | static_cast<uint32_t>(node);
}
int32_t NodeOf(uint64_t entry) { return static_cast<int32_t>(entry & 0xffffffffu); }
}  // namespace

void PathIndex::SiftUp(size_t hole, uint64_t entry) {
  uint64_t* const h = open_.data();
  State* const state = state_.data();
  while (hole > 0) {
    const size_t up = (hole - 1) / 4;
    if (!(entry < h[up])) break;
    h[hole] = h[up];
    state[NodeOf(h[hole])].place = static_cast<int32_t>(hole);
    hole = up;
  }
  h[hole] = entry;
  state[NodeOf(entry)].place = static_cast<int32_t>(hole);
}

void PathIndex::Push(int32_t node) {
  open_.push_back(0);
  SiftUp(open_.size() - 1, Entry(state_[static_cast<size_t>(node)].f, node));
}

void PathIndex::Lower(int32_t node) {
  const State& st = state_[static_cast<size_t>(node)];
  SiftUp(static_cast<size_t>(st.place), Entry(st.f, node));
}

uint64_t PathIndex::Pop() {
  const uint64_t top = open_.front();
  const uint64_t last = open_.back();
  open_.pop_back();
  const size_t size = open_.size();
  if (size == 0) return top;
  uint64_t* const h = open_.data();
  State* const state = state_.data();
  size_t hole = 0;
  for (;;) {
    const size_t child = hole * 4 + 1;
    if (child >= size) break;
    size_t least = child;
    if (child + 4 <= size) {
      // All four children: the least of them without branching (the
      // comparisons are coin tosses a predictor cannot learn).
      const size_t a = child + static_cast<size_t>(h[child + 1] < h[child]);
      const size_t b = child + 2 + static_cast<size_t>(h[child + 3] < h[child + 2]);
      const size_t pick = 0 - static_cast<size_t>(h[b] < h[a]);
      least = (a & ~pick) | (b & pick);
    } else {
      for (size_t k = child + 1; k < size; ++k) least = h[k] < h[least] ? k : least;
    }
    if (!(h[least] < last)) break;
    h[hole] = h[least];
    state[NodeOf(h[hole])].place = static_cast<int32_t>(hole);
    hole = least;
  }
  h[hole] = last;
  state[NodeOf(last)].place = static_cast<int32_t>(hole);
  return top;
}

PathList PathIndex::FindPath(const Vec2& from, const Vec2& to, PathSearchStats* stats) {
  if (stale_) Rebuild();
  if (keyCount_ == 0) return {};
  // A point with no key nearer than the largest float gets (0, 0), as the
  // described search has it (coordinates near the float limit only).
  const int32_t nearStart = NearestIndex(from);
  const int32_t nearGoal = NearestIndex(to);
  const Vec2 startAt = nearStart < 0 ? Vec2() : positions_[static_cast<size_t>(nearStart)];
  const Vec2 goalAt = nearGoal < 0 ? Vec2() : positions_[static_cast<size_t>(nearGoal)];
  if (startAt == goalAt) return {goalAt};
  const int32_t start = nearStart >= 0 ? nearStart : IndexOf(startAt);
  const int32_t goal = nearGoal >= 0 ? nearGoal : IndexOf(goalAt);
  if (start < 0) {
    // A start the graph does not hold: expanded, it becomes a key with no links.
    graph_->emplace(startAt, PathNeighbours());
    if (stats) ++stats->expanded;
    stale_ = true;
    return {};
  }

  openMark_ += 2;
  if (openMark_ < 2) {  // the marks wrapped: clear them once
    for (State& st : state_) st.mark = 0;
    openMark_ = 2;
  }
  const uint32_t open = openMark_, closed = openMark_ + 1;
  open_.clear();
  State* const state = state_.data();
  const Vec2* const positions = positions_.data();
  const int32_t* const firstLink = firstLink_.data();
  const Link* const links = links_.data();
  {
    State& s = state[start];
    s.mark = open;
    s.g = 0.0f;
    s.h = PathDistance(positions[start], goalAt);
    s.f = s.h;  // 0 + h
    s.parent = -1;
    Push(start);
  }
  while (!open_.empty()) {
    const int32_t node = NodeOf(Pop());
    State& current = state[node];
    if (node == goal) {
      PathList path{goalAt};
      for (int32_t back = current.parent; back >= 0; back = state[back].parent) path.push_front(positions[back]);
      return path;
    }
    current.mark = closed;
    if (stats) ++stats->expanded;
    if (!isKey_[static_cast<size_t>(node)]) {
      // Expanded though no key: it becomes one, with no links, as the described search makes it.
      graph_->emplace(positions[node], PathNeighbours());
      isKey_[static_cast<size_t>(node)] = 1;
      ++keyCount_;
    }
    const float g = current.g;
    for (int32_t k = firstLink[node]; k < firstLink[node + 1]; ++k) {
      const Link link = links[k];
      State& there = state[link.node];
      const float tentative = g + link.length;
      if (there.mark != open) {
        if (there.mark == closed) continue;
        // First met: open at the largest cost, then (nearly always) bettered at once.
        there.mark = open;
        there.h = PathDistance(goalAt, positions[link.node]);
        there.parent = -1;
        if (!(kLargest <= tentative)) {
          there.parent = node;
          there.g = tentative;
          there.f = tentative + there.h;
        } else {
          there.g = kLargest;
          there.f = kLargest;
        }
        Push(link.node);
      } else if (!(there.g <= tentative)) {
        there.parent = node;
        there.g = tentative;
        there.f = tentative + there.h;
        Lower(link.node);
      }
    }
  }
  return {};
}

PathList FindPath(PathGraphMap& graph, const Vec2& from, const Vec2& to, PathSearchStats* stats) {
  PathIndex index(graph);
  return index.FindPath(from, to, stats);
}

PathList FindPath(const Vec2& from, const Vec2& to) {
  static std::unique_ptr<PathIndex> index;
  static uint64_t builtAt = 0;
  PathGraphMap& graph = PathGraph();
  // Rebuilt after the reader refilled the graph (or anything else changed its keys).
  if (!index || builtAt != PathGraphRevision() || index->KeyCount() != graph.size()) {
    index = std::make_unique<PathIndex>(graph);
    builtAt = PathGraphRevision();
  }
  return index->FindPath(from, to);
}
