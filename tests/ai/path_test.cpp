// Path finding: the writer's bytes and numbers, the editor's graph from the
// node markers, the search's edge cases, the heap search against the
// described one on thousands of seeded graphs, and the movers that walk it.
#include <filesystem>
#include <random>
#include <sstream>

#include "ai/path_finder.h"
#include "ai/path_nodes.h"
#include "ai_support.h"
#include "core/globals.h"
#include "gameplay/level/drone/drone_timer.h"
#include "render/sprite_renderer.h"
#include "scene/path_graph.h"

namespace ai_test {
namespace {

void ReadText(const std::string& text) {
  std::istringstream in(text);
  ReadPathfindingData(in, "TestAI.txt");
}

TEST(PathFile, TheWriterWritesNodesAndNeighboursInPositionOrderWithCrLf) {
  PathGraphMap graph;
  graph[Vec2(12.5f, -4)] = {Vec2(8, -4), Vec2(20, -2)};
  EditorPathNodeIdMap ids{{Vec2(12.5f, -4), 3.0f}};
  EXPECT_EQ(PathfindingText(graph, ids),
            "\r\nNode      :{x: 12.5, y: -4} ID:3\r\nNeighbour :{x: 8, y: -4}\r\nNeighbour :{x: 20, y: -2}\r\n");

  // A node without a number is written with 0 (and gets it); keys go in (y, x) order.
  graph[Vec2(1, -9)] = {Vec2(12.5f, -4)};
  EXPECT_EQ(PathfindingText(graph, ids),
            "\r\nNode      :{x: 1, y: -9} ID:0\r\nNeighbour :{x: 12.5, y: -4}\r\n"
            "\r\nNode      :{x: 12.5, y: -4} ID:3\r\nNeighbour :{x: 8, y: -4}\r\nNeighbour :{x: 20, y: -2}\r\n");
  EXPECT_EQ(ids.at(Vec2(1, -9)), 0.0f);
}

// Every float goes out without an exponent and reads back as itself.
TEST(PathFile, NumbersReadBackUnchanged) {
  const float values[] = {0.1f, 1e-5f, -1e-5f, 1234567.0f, 16777216.0f, 1.0f / 3.0f, -2.5e-30f, 3.4e38f, -0.0f};
  PathGraphMap graph;
  EditorPathNodeIdMap ids;
  for (size_t i = 0; i < std::size(values); ++i) {
    const std::string text = FormatPathNumber(values[i]);
    EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
    const Vec2 node(values[i], static_cast<float>(i));
    graph[node].insert(Vec2(static_cast<float>(i), values[i]));
    ids[node] = values[(i + 1) % std::size(values)];
  }
  ReadText(PathfindingText(graph, ids));
  EXPECT_EQ(PathGraph(), graph);
  EXPECT_EQ(PathNodeIds().size(), std::size(values));
  for (const auto& [number, position] : PathNodeIds()) EXPECT_EQ(ids.at(position), number);
}

// The scene's path file is written whole for the current scene, in its
// folder (made when missing); a write that cannot be done is reported and
// leaves what was there.
TEST_F(EnemyGame, WritingGoesToTheCurrentScenesFileOrIsReported) {
  std::filesystem::remove_all(data.Path("Resources/Scenes/AIPathFind"));
  ClearEditorPathGraph();
  EditorPathGraph()[Vec2(1, 2)] = {Vec2(3, 4)};
  EditorPathNodeIds()[Vec2(1, 2)] = 7;
  CurrentSceneFile = "Cave.txt.bak";
  ASSERT_TRUE(WritePathfindingData());
  EXPECT_EQ(data.Read("Resources/Scenes/AIPathFind/CaveAI.txt"),
            "\r\nNode      :{x: 1, y: 2} ID:7\r\nNeighbour :{x: 3, y: 4}\r\n");

  std::filesystem::create_directories(data.Path("Resources/Scenes/AIPathFind/BlockedAI.txt"));
  CurrentSceneFile = "Blocked.txt";
  LogWindow::Instance().Clear();
  EXPECT_FALSE(WritePathfindingData());
  EXPECT_TRUE(LogHas("BlockedAI.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(data.Path("Resources/Scenes/AIPathFind/BlockedAI.txt")));
  ClearEditorPathGraph();
}

// The editor's graph starts empty at every scene load; the scene's node
// markers link themselves both ways as they start, and what they make is
// byte for byte the shipped path file. Unknown links and number 0 add nothing.
TEST_F(EnemyGame, NodeMarkersRebuildTheShippedPathFiles) {
  for (const char* scene : {"EnemyArena.txt", "Level16.txt"}) {
    SCOPED_TRACE(scene);
    EditorPathGraph()[Vec2(99, 99)] = {Vec2(98, 98)};
    ASSERT_TRUE(FactoryInstance->LoadScene(scene, false));
    EXPECT_TRUE(EditorPathGraph().empty());
    EXPECT_TRUE(EditorPathNodeIds().empty());
    EXPECT_FALSE(PathGraph().empty());
    RunFrames(1);
    const std::string name = std::string(scene).substr(0, std::string(scene).find(".txt"));
    EXPECT_EQ(PathfindingText(EditorPathGraph(), EditorPathNodeIds()),
              data.Read("Resources/Scenes/AIPathFind/" + name + "AI.txt"));
    for (const auto& [node, links] : EditorPathGraph()) {
      for (const Vec2& other : links) EXPECT_TRUE(EditorPathGraph().at(other).count(node));
    }
  }

  ClearScene();
  ClearEditorPathGraph();
  auto node = [&](Vec2 at, float id, float link) {
    GameObject* o = Bare("AStarNode", "AStarNode", at);
    auto* marker = AttachBehaviour<AStarNode>(o);
    marker->SetParameter("ID", id);
    marker->SetParameter("NID1", link);
  };
  node(Vec2(0, 0), 1, 2);
  node(Vec2(5, 0), 2, 0);
  node(Vec2(9, 0), 2, 42);  // a second number 2: links go to the first; 42 is nobody
  node(Vec2(0, 5), 0, 1);   // unnumbered, linked to 1
  RunFrames(1);
  EXPECT_EQ(EditorPathGraph().at(Vec2(0, 0)), (PathNeighbours{Vec2(5, 0), Vec2(0, 5)}));
  EXPECT_EQ(EditorPathGraph().at(Vec2(5, 0)), (PathNeighbours{Vec2(0, 0)}));
  EXPECT_EQ(EditorPathGraph().count(Vec2(9, 0)), 0u);
  EXPECT_EQ(EditorPathNodeIds().size(), 3u);
  EXPECT_EQ(EditorPathNodeIds().count(Vec2(0, 5)), 0u);
  ClearEditorPathGraph();
}

// --- the search -------------------------------------------------------------------------

// Both searches on copies of one graph; the lists and the graphs after agree.
PathList BothAgree(PathGraphMap& graph, Vec2 from, Vec2 to) {
  PathGraphMap described = graph;
  const PathList expected = FindPathDescribed(described, from, to);
  const PathList found = FindPath(graph, from, to);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(graph, described);
  return found;
}

TEST(PathSearch, EdgeCasesOfTheGraph) {
  PathGraphMap graph;
  EXPECT_TRUE(BothAgree(graph, Vec2(0, 0), Vec2(5, 5)).empty());

  // Two nodes as near as each other: the first in (y, x) order.
  graph[Vec2(1, 0)] = {Vec2(-1, 0)};
  graph[Vec2(-1, 0)] = {Vec2(1, 0)};
  graph[Vec2(0, -1)] = {};
  EXPECT_EQ(FindNearestPathNode(graph, Vec2(0, 0)), Vec2(0, -1));
  EXPECT_EQ(FindNearestPathNode(graph, Vec2(0, 0.5f)), Vec2(-1, 0));
  EXPECT_EQ(FindNearestPathNodeDescribed(graph, Vec2(0, 0.5f)), Vec2(-1, 0));
  // Both points nearest to one node: that node alone.
  EXPECT_EQ(BothAgree(graph, Vec2(0.9f, 0), Vec2(1.1f, 0.2f)), (PathList{Vec2(1, 0)}));

  // A search that expands a position that is no key makes it one (with no
  // links), so it can be chosen as a nearest node: B = (0, 1) lies on the
  // way from A to D, ties D on f and comes first in (y, x) order.
  PathGraphMap oneWay;
  oneWay[Vec2(0, 0)] = {Vec2(0, 1), Vec2(0, 5)};
  oneWay[Vec2(0, 5)] = {Vec2(0, 0)};
  ASSERT_EQ(FindNearestPathNode(oneWay, Vec2(0, 1.2f)), Vec2(0, 0));
  EXPECT_EQ(BothAgree(oneWay, Vec2(0, -1), Vec2(0, 6)), (PathList{Vec2(0, 0), Vec2(0, 5)}));
  ASSERT_EQ(oneWay.count(Vec2(0, 1)), 1u);
  EXPECT_TRUE(oneWay.at(Vec2(0, 1)).empty());
  EXPECT_EQ(FindNearestPathNode(oneWay, Vec2(0, 1.2f)), Vec2(0, 1));
  // A lists B, B lists nothing: a way there, none back.
  EXPECT_EQ(BothAgree(oneWay, Vec2(0, -1), Vec2(0, 1.2f)), (PathList{Vec2(0, 0), Vec2(0, 1)}));
  EXPECT_TRUE(BothAgree(oneWay, Vec2(0, 1.2f), Vec2(0, -1)).empty());

  // Two routes of one length: the one whose last step reached the goal first
  // keeps it; an equal cost does not replace.
  PathGraphMap diamond;
  diamond[Vec2(0, 0)] = {Vec2(1, 1), Vec2(1, -1)};
  diamond[Vec2(1, 1)] = {Vec2(2, 0)};
  diamond[Vec2(1, -1)] = {Vec2(2, 0)};
  diamond[Vec2(2, 0)] = {};
  EXPECT_EQ(BothAgree(diamond, Vec2(0, 0), Vec2(2, 0)), (PathList{Vec2(0, 0), Vec2(1, -1), Vec2(2, 0)}));
}

// A lattice graph of up to `n` nodes with coordinates in [-range, range]:
// ties everywhere, one-way and self links, nodes with no links.
PathGraphMap RandomGraph(std::mt19937& rng, int n, int range) {
  std::uniform_int_distribution<int> coord(-range, range);
  std::uniform_int_distribution<int> pick(0, n - 1);
  std::vector<Vec2> points;
  for (int i = 0; i < n; ++i) points.push_back(Vec2(static_cast<float>(coord(rng)), static_cast<float>(coord(rng))));
  PathGraphMap graph;
  std::uniform_real_distribution<float> chance(0.0f, 1.0f);
  for (int i = 0; i < n; ++i) {
    const float roll = chance(rng);
    if (roll < 0.1f) continue;  // only met as a neighbour, or not at all
    PathNeighbours& links = graph[points[i]];
    const int degree = static_cast<int>(chance(rng) * 4);
    for (int k = 0; k < degree; ++k) {
      const Vec2 other = points[pick(rng)];
      links.insert(other);
      if (chance(rng) < 0.6f) graph[other].insert(points[i]);  // mostly two-way
    }
    if (roll > 0.95f) links.insert(points[i]);  // a self link
  }
  return graph;
}

// An n x n grid with about a fifth of its cells missing, 4- or 8-way.
PathGraphMap Grid(std::mt19937& rng, int n, bool eightWay) {
  std::uniform_real_distribution<float> chance(0.0f, 1.0f);
  std::vector<char> hole(static_cast<size_t>(n * n));
  for (char& h : hole) h = chance(rng) < 0.2f;
  PathGraphMap graph;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      if (hole[static_cast<size_t>(y * n + x)]) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if ((dx == 0 && dy == 0) || (!eightWay && dx != 0 && dy != 0)) continue;
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= n || ny >= n || hole[static_cast<size_t>(ny * n + nx)]) continue;
          graph[Vec2(static_cast<float>(x), static_cast<float>(y))].insert(
              Vec2(static_cast<float>(nx), static_cast<float>(ny)));
        }
      }
    }
  }
  return graph;
}

// Queries in turn on one graph, through one index kept across them (each
// query may add keys the next one sees, the index keeping in step).
void QueriesAgree(PathGraphMap graph, std::mt19937& rng, int queries, float range, size_t& routes) {
  std::uniform_real_distribution<float> at(-range, range);
  PathGraphMap described = graph;
  PathIndex index(graph);
  for (int q = 0; q < queries; ++q) {
    const Vec2 from(at(rng), at(rng)), to(at(rng), at(rng));
    const PathList expected = FindPathDescribed(described, from, to);
    const PathList found = index.FindPath(from, to);
    EXPECT_EQ(found, expected);
    EXPECT_EQ(graph, described);
    if (found.size() > 1) ++routes;
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(PathSearch, TheHeapSearchFindsTheDescribedPathsOnThousandsOfGraphs) {
  std::mt19937 rng(20240611);
  size_t routes = 0;
  for (int g = 0; g < 3000 && !HasFailure(); ++g) {
    QueriesAgree(RandomGraph(rng, 2 + g % 40, 1 + g % 6), rng, 4, 8.0f, routes);
  }
  for (int g = 0; g < 60 && !HasFailure(); ++g) {
    const int n = 4 + g % 12;
    QueriesAgree(Grid(rng, n, g % 2 == 0), rng, 4, static_cast<float>(n), routes);
  }
  EXPECT_GT(routes, 3000u);  // most queries go somewhere: the lists compared are real routes
}

TEST_F(EnemyGame, TheHeapSearchFindsTheDescribedPathsOnTheShippedGraphs) {
  std::mt19937 rng(7);
  size_t routes = 0;
  for (const char* scene : {"EnemyArena.txt", "Level16.txt"}) {
    ASSERT_TRUE(FactoryInstance->LoadScene(scene, false));
    ASSERT_FALSE(PathGraph().empty()) << scene;
    QueriesAgree(PathGraph(), rng, 200, 30.0f, routes);
  }
  EXPECT_GT(routes, 300u);
}

// --- the movers ---------------------------------------------------------------------------

const char* const kLine =
    "\r\nNode      :{x: 0, y: 0} ID:1\r\nNeighbour :{x: 10, y: 0}\r\n"
    "\r\nNode      :{x: 10, y: 0} ID:2\r\nNeighbour :{x: 0, y: 0}\r\nNeighbour :{x: 20, y: 0}\r\n"
    "\r\nNode      :{x: 20, y: 0} ID:3\r\nNeighbour :{x: 10, y: 0}\r\n";

// "Start_Delay" 2: the first plan on frame 122 (1202 at a tenth); a player
// nearer than the next node makes it drop the path and plan again.
TEST_P(EnemyAtScale, TheNodeWalkerWaitsItsDelayThenPlansAndReplansAsThePlayerComes) {
  ReadText(kLine);
  Player(Vec2(20, 1));
  GameObject* walker = Bare("Seeker", "Untagged", Vec2(0, 0.5f));
  auto* mover = AttachBehaviour<ClosestNodePlayer>(walker);
  mover->SetParameter("Start_Delay", 2);
  const int planned = FrameWhen(Scaled(200, 1300), [&] { return !mover->path.empty(); });
  EXPECT_EQ(planned, Scaled(122, 1202));
  EXPECT_EQ(mover->path, (std::deque<Vec2>{Vec2(0, 0), Vec2(10, 0), Vec2(20, 0)}));

  RunFrames(Scaled(40, 400));  // past the first node, on the way to the second
  ASSERT_GE(mover->path.size(), 2u);
  hero->transform->position = walker->transform->position + Vec2(0.5f, 0);
  RunFrames(1);
  EXPECT_TRUE(mover->path.empty());
  hero->transform->position = Vec2(20, 1);
  RunFrames(1);
  EXPECT_EQ(mover->path.size(), 3u);  // planned afresh from the node nearest to it
}

// Over the pillar of the enemy arena: the shipped nodes lead the walker up
// and across it to the player on the other side.
TEST_F(EnemyGame, TheNodeWalkerGoesAroundTerrainToThePlayer) {
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\nStartScene: EnemyArena.txt\n");
  Stop();
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(PathNodeIds().size(), 14u);
  ClearScene();
  Terrain(Vec2(7, -2.5f), Vec2(1, 2));  // the pillar, top at y = -1.5
  Player(Vec2(12, -3));
  GameObject* walker = Bare("Seeker", "Untagged", Vec2(2, -2.5f));
  AttachBehaviour<ClosestNodePlayer>(walker);
  float highest = -10.0f;
  for (int n = 0; n < 420; ++n) {
    RunFrames(1);
    const Vec2 p = walker->transform->position;
    highest = std::max(highest, p.y);
    ASSERT_FALSE(p.x > 6.5f && p.x < 7.5f && p.y < -1.5f) << "through the pillar at frame " << n;
  }
  EXPECT_GT(highest, -1.5f);
  EXPECT_LT((walker->transform->position - hero->transform->position).Length(), 2.5f);
}

// Level16's drone display now has its way: the units drone flies down into
// the start pad and its clock starts.
TEST_F(EnemyGame, TheDroneDisplayOfLevel16Starts) {
  ASSERT_TRUE(FactoryInstance->LoadScene("Level16.txt", false));
  GameObject* drone = FindWithTag("MainDrone");
  ASSERT_NE(drone, nullptr);
  const MonoBehaviour* timer = drone->GetComponent<DroneTimer>();
  EXPECT_GT(FrameWhen(400, [&] { return timer->floatParameters.at("StartTimer") == 1.0f; }), 0);
}

}  // namespace
}  // namespace ai_test

namespace ai_test {
namespace {

// Nodes show only to the editor, and only while its windows are shown.
TEST_F(EnemyGame, PathNodesShowOnlyInTheEditorWithItsWindows) {
  GameObject* o = Bare("AStarNode", "AStarNode", Vec2(0, 0));
  AttachBehaviour<AStarNode>(o);
  ASSERT_NE(o->spriteRenderer, nullptr);
  const struct {
    unsigned char editor;
    bool windows;
    float alpha;
  } cases[] = {{0, true, 0.0f}, {1, true, 1.0f}, {1, false, 0.0f}, {0, false, 0.0f}};
  for (const auto& c : cases) {
    EditorModeFlag = c.editor;
    EditorUiVisible = c.windows;
    RunFrames(1);
    EXPECT_EQ(o->spriteRenderer->colour[3], c.alpha) << int(c.editor) << c.windows;
  }
  EditorModeFlag = 0;
  EditorUiVisible = true;
}

}  // namespace
}  // namespace ai_test
