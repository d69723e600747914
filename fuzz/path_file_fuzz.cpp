// Path files: any bytes read without a crash, a leak or a hang; the graph
// read writes out and reads back the same, and both path searches find the
// same routes over it.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "ai/path_finder.h"
#include "core/log_window.h"
#include "scene/path_graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    std::cout.rdbuf(nullptr);  // diagnostics are the point of bad input, not of the run
    return true;
  }();
  (void)quiet;
  LogWindow::Instance().Clear();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  ReadPathfindingData(in, "fuzzAI.txt");
  const PathGraphMap graph = PathGraph();

  EditorPathNodeIdMap ids;
  for (const auto& [number, position] : PathNodeIds()) ids[position] = number;
  std::istringstream again(PathfindingText(graph, ids));
  ReadPathfindingData(again, "againAI.txt");
  if (PathGraph() != graph) std::abort();

  // The described search scans its whole open set per step: keep it small.
  if (graph.size() > 300) return 0;
  const Vec2 from = graph.empty() ? Vec2() : graph.begin()->first;
  const Vec2 to = graph.empty() ? Vec2() : graph.rbegin()->first;
  for (const auto& [a, b] : {std::pair<Vec2, Vec2>{from, to}, {to, from}, {Vec2(), to}}) {
    PathGraphMap ours = graph, described = graph;
    if (FindPath(ours, a, b) != FindPathDescribed(described, a, b) || ours != described) std::abort();
  }
  return 0;
}
