// The scene path graph: the reader's rules on the file format, what a bad
// line costs, and the refill at every scene load.
#include <sstream>

#include "scene/path_graph.h"
#include "scene/scene_file.h"
#include "scene_support.h"

namespace scene_test {
namespace {

void ReadPath(const std::string& text) {
  std::istringstream in(text);
  ReadPathfindingData(in, "TestAI.txt");
}

PathNeighbours Links(float x, float y) {
  auto it = PathGraph().find(Vec2(x, y));
  return it == PathGraph().end() ? PathNeighbours{} : it->second;
}

TEST_F(StoreTest, PathFileNodesNeighboursAndNumbers) {
  // The file as the editor writes it: CR LF, a leading empty line, blocks
  // separated by one empty line.
  ReadPath(
      "\r\nNode      :{x: 12.5, y: -4} ID:3\r\nNeighbour :{x: 8, y: -4}\r\nNeighbour :{x: 20, y: -2}\r\n"
      "\r\nNode      :{x: 8, y: -4} ID:1\r\nNeighbour :{x: 12.5, y: -4}\r\n"
      "\r\nNode      :{x: 30, y: 1} ID:7\r\n"             // no neighbours: a number, no graph key
      "\r\nNode      :{x: 40, y: 1}\r\nNeighbour :{x: 30, y: 1}\r\n"  // no number
      "\r\nNode      :{x: 50, y: 2} ID:3\r\n");            // number 3 again: the last position wins
  EXPECT_EQ(PathGraph().size(), 3u);
  EXPECT_EQ(Links(12.5f, -4.0f), (PathNeighbours{Vec2(8, -4), Vec2(20, -2)}));
  EXPECT_EQ(Links(8.0f, -4.0f), (PathNeighbours{Vec2(12.5f, -4)}));
  EXPECT_EQ(Links(40.0f, 1.0f), (PathNeighbours{Vec2(30, 1)}));
  EXPECT_EQ(PathGraph().count(Vec2(30, 1)), 0u);
  ASSERT_EQ(PathNodeIds().size(), 3u);
  EXPECT_EQ(PathNodeIds()[3.0f], Vec2(50, 2));
  EXPECT_EQ(PathNodeIds()[1.0f], Vec2(8, -4));
  EXPECT_EQ(PathNodeIds()[7.0f], Vec2(30, 1));
  // Keys run in (y, x) order.
  EXPECT_EQ(PathGraph().begin()->first, Vec2(8, -4));
  EXPECT_TRUE(LogWindow::Instance().Text().empty()) << LogWindow::Instance().Text();

  // Line feeds alone read the same; a second read starts empty.
  ReadPath("\nNode      :{x: 1, y: 2} ID:4\nNeighbour :{x: 3, y: 4}\n");
  EXPECT_EQ(PathGraph().size(), 1u);
  EXPECT_EQ(Links(1, 2), (PathNeighbours{Vec2(3, 4)}));
  ASSERT_EQ(PathNodeIds().size(), 1u);
  EXPECT_EQ(PathNodeIds()[4.0f], Vec2(1, 2));
}

TEST_F(StoreTest, PathFileBadLinesAreReportedAndSkipped) {
  ReadPath(
      "Neighbour :{x: 5, y: 5}\r\n"                           // before any node: belongs to (0, 0)
      "\r\nNode      : no braces ID:9\r\nNeighbour :{x: 1, y: 1}\r\n"  // node skipped with its links
      "\r\nNode      :{x: 2, y: 2} ID:oops\r\nNeighbour :{x: 3}\r\nNeighbour :{x: 4, y: 4}\r\n"
      "\r\nNode      :{x: 6, y: 6} ID:nan\r\n"
      "\r\nNode      :{x: 1e-05, y: 7} ID:8\r\n");             // no exponents: the numbers 1 and -05
  EXPECT_EQ(Links(0, 0), (PathNeighbours{Vec2(5, 5)}));
  EXPECT_EQ(Links(2, 2), (PathNeighbours{Vec2(4, 4)}));
  EXPECT_EQ(PathGraph().size(), 2u);
  ASSERT_EQ(PathNodeIds().size(), 1u);
  EXPECT_EQ(PathNodeIds()[8.0f], Vec2(1, -5));
  const std::string log = LogWindow::Instance().Text();
  EXPECT_TRUE(LogHas("TestAI.txt, line 3")) << log;  // the node line without braces
  EXPECT_TRUE(LogHas("TestAI.txt, line 6")) << log;  // "ID:oops"
  EXPECT_TRUE(LogHas("TestAI.txt, line 7")) << log;  // one number
  EXPECT_TRUE(LogHas("TestAI.txt, line 10")) << log;  // "ID:nan"
  EXPECT_FALSE(LogHas("line 4")) << log;              // the skipped node's link says nothing more
}

TEST_F(StoreTest, EverySceneLoadRefillsThePathGraph) {
  SetPathfindingLoader(&LoadPathfindingFile);
  std::filesystem::create_directories(root_ + "/Resources/Scenes/AIPathFind");
  Write("Resources/Scenes/Arena.txt", "Scene:\n");
  Write("Resources/Scenes/Plain.txt", "Scene:\n");
  Write("Resources/Scenes/AIPathFind/ArenaAI.txt", "\r\nNode      :{x: 1, y: 2} ID:5\r\nNeighbour :{x: 3, y: 2}\r\n");
  EXPECT_EQ(PathfindingFilePath("Arena.txt"), root_ + "/Resources/Scenes/AIPathFind/ArenaAI.txt");

  ASSERT_TRUE(F().LoadScene("Arena.txt", false));
  EXPECT_EQ(PathNodeIds().size(), 1u);
  EXPECT_EQ(PathGraph().size(), 1u);
  ASSERT_TRUE(F().LoadScene("Plain.txt", false));  // no path file: both empty
  EXPECT_TRUE(PathNodeIds().empty());
  EXPECT_TRUE(PathGraph().empty());
  ASSERT_TRUE(F().LoadScene("Arena.txt", true));  // a deferred load changes the data at the request
  EXPECT_EQ(PathNodeIds().size(), 1u);
  SetPathfindingLoader(nullptr);
}

}  // namespace
}  // namespace scene_test
