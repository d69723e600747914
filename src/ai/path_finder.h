// Path search over a scene's path graph: A* between the graph nodes nearest
// two points, returning the positions from the start node to the goal node.
//
// Two searches give the same answer, node for node:
//   FindPathDescribed  the plain form: open, closed and came-from maps keyed
//                      by position; each step scans the whole open map for
//                      the least f (the first in (y, x) order among equals).
//                      O(V^2); kept as the reference the fast form must equal.
//   PathIndex          the fast form: the graph laid out once as arrays (the
//                      positions in (y, x) order, each node's links as
//                      numbers with their lengths), searched with a 4-ary
//                      heap ordered by (f, y, x) that holds each open node
//                      once (a lowered cost moves its entry up); closed nodes
//                      never reopen, a neighbour's cost is replaced only by a
//                      strictly lower one. Per-search state is marked with
//                      the search's number, so a search touches only the
//                      nodes it meets.
// Both share one float distance (PathDistance) and add every expanded
// position that is no key yet to the graph, with no neighbours, so it can be
// found as a nearest node afterwards (the index keeps itself in step).
//
// FindPath(from, to) searches the scene's PathGraph through an index that is
// rebuilt whenever the reader has refilled the graph.
//
// Calls: nothing outside the graph. Called by: ClosestNodePlayer, the path
// hunters, the benchmark and its tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "core/vec2.h"
#include "scene/path_graph.h"

using PathList = std::deque<Vec2>;

struct PathSearchStats {
  size_t expanded = 0;  // nodes taken off the open set and expanded
};

// |b - a| in single precision, the one distance both searches use.
float PathDistance(const Vec2& a, const Vec2& b);

// The key of `graph` nearest to `point`; among equal distances the first in
// (y, x) order. (0, 0) when the graph is empty or no key is nearer than the
// largest float.
Vec2 FindNearestPathNode(const PathGraphMap& graph, const Vec2& point);
Vec2 FindNearestPathNodeDescribed(const PathGraphMap& graph, const Vec2& point);
Vec2 FindNearestPathNode(const Vec2& point);  // on PathGraph()

// A graph laid out for searching. It keeps a pointer to the graph, which
// must outlive it and change only through its searches while it is in use.
class PathIndex {
 public:
  explicit PathIndex(PathGraphMap& graph);
  // Start node to goal node, both ends included; {goal} when both points
  // are nearest to one node; empty when the graph is empty or the goal
  // cannot be reached.
  PathList FindPath(const Vec2& from, const Vec2& to, PathSearchStats* stats = nullptr);
  // The key nearest to `point`, as FindNearestPathNode finds it.
  Vec2 Nearest(const Vec2& point) const;
  size_t KeyCount() const { return keyCount_; }

 private:
  void Rebuild();
  int32_t NearestIndex(const Vec2& point) const;
  int32_t IndexOf(const Vec2& p) const;  // -1 when the position is not held
  void Push(int32_t node);               // onto the open set, with its f
  void Lower(int32_t node);              // its f went down: move it up the open set
  uint64_t Pop();                        // the least entry off the open set
  void SiftUp(size_t hole, uint64_t entry);

  // A link: the node it leads to and its length, PathDistance of the two
  // positions, worked out once when the index is laid out.
  struct Link {
    int32_t node;
    float length;
  };
  // A node's state in the current search, valid only while `mark` is this
  // search's open or closed mark.
  struct State {
    uint32_t mark;
    float g, f;
    float h;         // PathDistance to the goal, worked out when first met
    int32_t parent;  // -1: none
    int32_t place;   // where its entry stands in the open set while open
  };
  PathGraphMap* graph_;
  bool stale_ = false;               // the graph gained a key the arrays lack
  // Every key and every neighbour, in (y, x) order.
  std::vector<Vec2> positions_;
  std::vector<uint8_t> isKey_;       // a key of the graph (a neighbour only, otherwise)
  std::vector<int32_t> firstLink_;   // node i's links: links_[firstLink_[i] .. firstLink_[i + 1])
  std::vector<Link> links_;          // in set order
  std::vector<State> state_;
  // The open set: a 4-ary min-heap of (the bits of f) << 32 | node, one
  // entry per open node (a lowered cost moves its entry up). For costs of 0
  // or more the float bits order as the floats do, and node numbers run in
  // (y, x) order, so one integer comparison orders entries by (f, y, x).
  std::vector<uint64_t> open_;
  size_t keyCount_ = 0;
  uint32_t openMark_ = 0;            // this search's marks: open, and open + 1 for closed
};

// The same searches on a graph: the fast one through an index built for
// this one call, the described one on the maps.
PathList FindPath(PathGraphMap& graph, const Vec2& from, const Vec2& to, PathSearchStats* stats = nullptr);
PathList FindPathDescribed(PathGraphMap& graph, const Vec2& from, const Vec2& to, PathSearchStats* stats = nullptr);
// On the scene's PathGraph, through an index kept while the graph is unchanged.
PathList FindPath(const Vec2& from, const Vec2& to);
