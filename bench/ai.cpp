// Path search: our heap A* (ours/...), the described search it must equal
// (described/..., an O(V^2) scan of the open set) and Boost Graph's
// astar_search (boost/...) on the same graphs, each query the same work: the
// nearest nodes to the two points, the search, the list of positions.
//
// Graphs: seeded N x N grids (N 16 to 256) with a fifth of the cells
// missing, 4- and 8-way, queried corner to corner, between seeded random
// pairs, and toward a goal on an island of its own (the whole reachable part
// is searched); and the shipped path files, between random pairs. Each side
// lays its graph out once outside the timed loop (ours/build/... and
// boost/build/... time that apart) and finds the nearest nodes over its own
// arrays by the same rule. Counters: nodes expanded per query. Before timing, every case
// checks that our lists equal the described ones and that Boost's path cost
// equals ours within rounding.
#include <benchmark/benchmark.h>

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/path_finder.h"
#include "scene/path_graph.h"

namespace {

using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, float>>;
using Vertex = boost::graph_traits<BoostGraph>::vertex_descriptor;

struct Query {
  Vec2 from, to;
};

// One graph with its queries and Boost's copy of it.
struct Case {
  PathGraphMap graph;
  std::vector<Query> queries;
  std::vector<Vec2> positions;  // vertex i of the Boost graph, in key order
  std::vector<uint8_t> isKey;   // positions[i] is a key of the graph
  BoostGraph boost;
  std::unique_ptr<PathIndex> index;  // ours, laid out once like Boost's graph
  bool checked = false;
  std::string problem;  // what the check found wrong ("" when nothing)
};

PathGraphMap Grid(int n, bool eightWay, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> chance(0.0f, 1.0f);
  std::vector<char> hole(static_cast<size_t>(n) * n);
  for (char& h : hole) h = chance(rng) < 0.2f;
  hole.front() = hole.back() = 0;  // the corners stand
  PathGraphMap graph;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (hole[static_cast<size_t>(y) * n + x]) continue;
      PathNeighbours& links = graph[Vec2(static_cast<float>(x), static_cast<float>(y))];
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || (!eightWay && dx != 0 && dy != 0)) continue;
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= n || ny >= n || hole[static_cast<size_t>(ny) * n + nx]) continue;
          links.insert(Vec2(static_cast<float>(nx), static_cast<float>(ny)));
        }
      }
    }
  }
  return graph;
}

void BuildBoost(Case& c) {
  c.positions.clear();
  for (const auto& entry : c.graph) c.positions.push_back(entry.first);
  for (const auto& entry : c.graph) {
    for (const Vec2& nb : entry.second) {
      if (!c.graph.count(nb)) c.positions.push_back(nb);  // a neighbour that is no key
    }
  }
  std::sort(c.positions.begin(), c.positions.end(), PathOrder());
  c.positions.erase(std::unique(c.positions.begin(), c.positions.end()), c.positions.end());
  c.isKey.assign(c.positions.size(), 0);
  for (size_t i = 0; i < c.positions.size(); ++i) c.isKey[i] = c.graph.count(c.positions[i]) ? 1 : 0;
  c.boost = BoostGraph(c.positions.size());
  auto index = [&c](const Vec2& p) {
    return static_cast<Vertex>(std::lower_bound(c.positions.begin(), c.positions.end(), p, PathOrder()) -
                               c.positions.begin());
  };
  for (const auto& [node, links] : c.graph) {
    const Vertex from = index(node);
    for (const Vec2& nb : links) boost::add_edge(from, index(nb), PathDistance(nb, node), c.boost);
  }
}

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
 public:
  GoalVisitor(Vertex goal, size_t* expanded) : goal_(goal), expanded_(expanded) {}
  void examine_vertex(Vertex v, const BoostGraph&) {
    ++*expanded_;
    if (v == goal_) throw FoundGoal();
  }

 private:
  Vertex goal_;
  size_t* expanded_;
};

class Heuristic : public boost::astar_heuristic<BoostGraph, float> {
 public:
  Heuristic(const std::vector<Vec2>& positions, Vec2 goal) : positions_(&positions), goal_(goal) {}
  float operator()(Vertex v) const { return PathDistance(goal_, (*positions_)[v]); }

 private:
  const std::vector<Vec2>* positions_;
  Vec2 goal_;
};

// The nearest key over Boost's vertex array, by the rule our index uses.
Vec2 BoostNearest(const Case& c, const Vec2& p) {
  Vec2 answer;
  float best = FLT_MAX, bestSquare = INFINITY;
  for (size_t i = 0; i < c.positions.size(); ++i) {
    if (!c.isKey[i]) continue;
    const float dx = p.x - c.positions[i].x, dy = p.y - c.positions[i].y;
    const float square = dx * dx + dy * dy;
    if (!(square < bestSquare)) continue;
    const float d = std::sqrt(square);
    if (d < best) {
      best = d;
      bestSquare = square;
      answer = c.positions[i];
    }
  }
  return answer;
}

// Boost's answer to one query, with its cost to the goal (infinite: none).
PathList BoostPath(const Case& c, const Query& q, size_t* expanded, float* cost) {
  if (c.graph.empty()) return {};
  const Vec2 start = BoostNearest(c, q.from);
  const Vec2 goal = BoostNearest(c, q.to);
  if (start == goal) {
    if (cost) *cost = 0.0f;
    return {goal};
  }
  auto index = [&c](const Vec2& p) {
    return static_cast<Vertex>(std::lower_bound(c.positions.begin(), c.positions.end(), p, PathOrder()) -
                               c.positions.begin());
  };
  const Vertex s = index(start), g = index(goal);
  const size_t n = boost::num_vertices(c.boost);
  std::vector<Vertex> predecessor(n);
  std::vector<float> distance(n), rank(n);
  std::vector<boost::default_color_type> colour(n);
  PathList path;
  try {
    boost::astar_search(c.boost, s, Heuristic(c.positions, goal),
                        boost::visitor(GoalVisitor(g, expanded))
                            .predecessor_map(predecessor.data())
                            .distance_map(distance.data())
                            .rank_map(rank.data())
                            .color_map(colour.data())
                            .distance_inf(INFINITY)
                            .distance_zero(0.0f));
  } catch (const FoundGoal&) {
    for (Vertex v = g; v != s; v = predecessor[v]) path.push_front(c.positions[v]);
    path.push_front(start);
    if (cost) *cost = distance[g];
    return path;
  }
  if (cost) *cost = INFINITY;
  return {};
}

float PathCost(const PathList& path) {
  float sum = 0.0f;
  for (size_t i = 1; i < path.size(); ++i) sum += PathDistance(path[i], path[i - 1]);
  return sum;
}

std::vector<Query> RandomPairs(const PathGraphMap& graph, uint32_t seed, int count) {
  float lo = INFINITY, hi = -INFINITY;
  for (const auto& entry : graph) {
    lo = std::min({lo, entry.first.x, entry.first.y});
    hi = std::max({hi, entry.first.x, entry.first.y});
  }
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> at(lo, hi);
  std::vector<Query> queries;
  for (int i = 0; i < count; ++i) queries.push_back({Vec2(at(rng), at(rng)), Vec2(at(rng), at(rng))});
  return queries;
}

std::shared_ptr<Case> MakeCase(PathGraphMap graph, std::vector<Query> queries) {
  auto c = std::make_shared<Case>();
  c->graph = std::move(graph);
  c->queries = std::move(queries);
  BuildBoost(*c);
  c->index = std::make_unique<PathIndex>(c->graph);
  return c;
}

// Our lists equal the described ones; Boost's cost equals ours within rounding.
std::string Check(Case& c) {
  for (const Query& q : c.queries) {
    PathGraphMap described = c.graph;
    const PathList ours = c.index->FindPath(q.from, q.to);
    if (ours != FindPathDescribed(described, q.from, q.to)) return "our path differs from the described one";
    float boostCost = 0.0f;
    size_t expanded = 0;
    const PathList theirs = BoostPath(c, q, &expanded, &boostCost);
    if (ours.empty() != theirs.empty()) return "Boost and ours disagree on whether there is a route";
    const float ourCost = PathCost(ours);
    if (!ours.empty() && std::fabs(ourCost - boostCost) > 1e-4f * std::max(1.0f, ourCost)) {
      return "Boost's cost " + std::to_string(boostCost) + " differs from ours " + std::to_string(ourCost);
    }
  }
  return "";
}

// Each iteration runs every query of the case once, in order, so all three
// searches do the same work; "per_query" is the time of one query.
template <typename Search>
void RunQueries(benchmark::State& state, Case& c, Search search) {
  if (!c.checked) {
    c.problem = Check(c);
    c.checked = true;
  }
  if (!c.problem.empty()) {
    state.SkipWithError(c.problem.c_str());
    return;
  }
  size_t expanded = 0;
  for (auto _ : state) {
    for (const Query& q : c.queries) benchmark::DoNotOptimize(search(c, q, &expanded));
  }
  const double queries = static_cast<double>(c.queries.size());
  state.counters["per_query"] =
      benchmark::Counter(queries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["expanded"] =
      benchmark::Counter(static_cast<double>(expanded) / (queries * static_cast<double>(state.iterations())));
}

void Register(const std::string& name, const std::shared_ptr<Case>& c) {
  benchmark::RegisterBenchmark(("ours/" + name).c_str(), [c](benchmark::State& state) {
    RunQueries(state, *c, [](Case& k, const Query& q, size_t* expanded) {
      PathSearchStats stats;
      PathList path = k.index->FindPath(q.from, q.to, &stats);
      *expanded += stats.expanded;
      return path;
    });
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("described/" + name).c_str(), [c](benchmark::State& state) {
    RunQueries(state, *c, [](Case& k, const Query& q, size_t* expanded) {
      PathSearchStats stats;
      PathList path = FindPathDescribed(k.graph, q.from, q.to, &stats);
      *expanded += stats.expanded;
      return path;
    });
  })->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("boost/" + name).c_str(), [c](benchmark::State& state) {
    RunQueries(state, *c, [](Case& k, const Query& q, size_t* expanded) { return BoostPath(k, q, expanded, nullptr); });
  })->Unit(benchmark::kMicrosecond);
}

PathGraphMap ReadShipped(const std::string& file) {
  std::ifstream in(std::string(MARROWIN_SOURCE_DIR) + "/Resources/Scenes/AIPathFind/" + file, std::ios::binary);
  ReadPathfindingData(in, file);
  return PathGraph();
}

const bool kRegistered = [] {
  for (const bool eight : {false, true}) {
    const std::string way = eight ? "8way" : "4way";
    for (const int n : {16, 32, 64, 128, 256}) {
      const std::string size = std::to_string(n);
      const uint32_t seed = static_cast<uint32_t>(n * 31 + (eight ? 7 : 3));
      PathGraphMap grid = Grid(n, eight, seed);
      const float far = static_cast<float>(n - 1);
      Register("corner/" + way + "/" + size, MakeCase(grid, {{Vec2(0, 0), Vec2(far, far)}}));
      Register("random/" + way + "/" + size, MakeCase(grid, RandomPairs(grid, seed + 1, 16)));
      // A goal on an island of two nodes off the grid: nothing leads there.
      PathGraphMap island = grid;
      island[Vec2(far + 10, far + 10)] = {Vec2(far + 11, far + 10)};
      island[Vec2(far + 11, far + 10)] = {Vec2(far + 10, far + 10)};
      Register("unreachable/" + way + "/" + size, MakeCase(island, {{Vec2(0, 0), Vec2(far + 10, far + 10)}}));
      benchmark::RegisterBenchmark(("ours/build/" + way + "/" + size).c_str(), [grid](benchmark::State& state) {
        PathGraphMap g = grid;
        for (auto _ : state) benchmark::DoNotOptimize(PathIndex(g));
      })->Unit(benchmark::kMicrosecond);
      benchmark::RegisterBenchmark(("boost/build/" + way + "/" + size).c_str(), [grid](benchmark::State& state) {
        Case c;
        c.graph = grid;
        for (auto _ : state) {
          BuildBoost(c);
          benchmark::DoNotOptimize(c.boost);
        }
      })->Unit(benchmark::kMicrosecond);
    }
  }
  for (const char* file : {"EnemyArenaAI.txt", "Level16AI.txt"}) {
    PathGraphMap shipped = ReadShipped(file);
    Register(std::string("shipped/") + file, MakeCase(shipped, RandomPairs(shipped, 5, 64)));
  }
  return true;
}();

}  // namespace
