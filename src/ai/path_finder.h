// Path search over a scene's path graph: A* between the graph nodes nearest
// two points, returning the positions from the start node to the goal node.
//
// Two searches give the same answer, node for node:
//   FindPathDescribed  the plain form: open, closed and came-from maps keyed
//                      by position; each step scans the whole open map for
//                      the least f (the first in (y, x) order among equals).
//                      O(V^2); kept as the reference the fast form must equal.
//   FindPath           a binary heap ordered by (f, y, x) with a hashed index
//                      of the positions met; stale heap entries are skipped,
//                      closed nodes never reopen, a neighbour's cost is
//                      replaced only by a strictly lower one.
// Both share one float distance (PathDistance) and add every expanded
// position that is no key yet to the graph, with no neighbours, so it can be
// found as a nearest node afterwards.
//
// Calls: nothing outside the graph. Called by: ClosestNodePlayer, the path
// hunters, the benchmark and its tests.
#pragma once

#include <cstddef>
#include <deque>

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

// Start node to goal node, both ends included; {goal} when both points are
// nearest to one node; empty when the graph is empty or the goal cannot be
// reached.
PathList FindPath(PathGraphMap& graph, const Vec2& from, const Vec2& to, PathSearchStats* stats = nullptr);
PathList FindPathDescribed(PathGraphMap& graph, const Vec2& from, const Vec2& to, PathSearchStats* stats = nullptr);
PathList FindPath(const Vec2& from, const Vec2& to);  // on PathGraph()
