/*
 * Keeps two separate path graphs, one read from the scene's file for searches and one built by the
 * editor's markers, and converts between graph and text. A scene load empties both and then
 * refills the first from the file, if it exists; the write turns the second into text that the
 * same reader accepts. The revision counter moves with the clearing of the first graph, so a
 * caller can compare it with the value it saw last to tell whether its own layout is stale.
 */
#include "scene/path_graph.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "core/error_log.h"
#include "core/format.h"
#include "core/globals.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "scene/resource_folders.h"

// Built at the first call, so static initialisers in other source files can use it too.
PathGraphMap& PathGraph() {
  static PathGraphMap graph;
  return graph;
}

PathNodeIdMap& PathNodeIds() {
  static PathNodeIdMap ids;
  return ids;
}

namespace {
uint64_t& Revision() {
  static uint64_t revision = 0;
  return revision;
}
}  // namespace

uint64_t PathGraphRevision() { return Revision(); }
void NotePathGraphChanged() { ++Revision(); }

// "Cave.txt" gives "CaveAI.txt". A name without ".txt" is kept whole, because substr accepts npos
// as a length.
std::string PathfindingFilePath(const std::string& sceneFile) {
  const std::string name = sceneFile.substr(0, sceneFile.find(".txt"));
  return ResourcePath("Resources/Scenes/AIPathFind/" + name + "AI.txt");
}

namespace {
// The position a node or neighbour line names: its first two numbers after
// the first "{"; false (reported) when the line has no "{" or fewer numbers.
bool ReadLinePosition(const std::string& line, Vec2& out) {
  if (line.find('{') == std::string::npos) {
    ReportMalformed("a path line needs \"{x: ..., y: ...}\"; line skipped");
    return false;
  }
  const std::vector<std::string> numbers = ParseNumbers(line);
  float x = 0.0f, y = 0.0f;
  if (numbers.size() < 2 || !ReadFloat(numbers[0], x) || !ReadFloat(numbers[1], y)) {
    ReportMalformed("a path line needs two finite numbers after \"{\"; line skipped");
    return false;
  }
  out = Vec2(x, y);
  return true;
}
}  // namespace

// An empty line followed by "Node      :{x: 12.5, y: -4} ID:3" sets ids[3] to (12.5, -4); a
// following "Neighbour :{x: 8, y: -4}" then adds (8, -4) to the set under (12.5, -4). Links are
// one-way: the way back needs its own neighbour line under the other node.
void ReadPathfindingData(std::istream& in, const std::string& path) {
  PathGraphMap& graph = PathGraph();
  PathNodeIdMap& ids = PathNodeIds();
  graph.clear();
  ids.clear();
  NotePathGraphChanged();
  ReadScope scope(path);
  Vec2 current(0.0f, 0.0f);
  bool armed = false;
  bool nodeSkipped = false;  // the neighbours of a skipped node line go with it
  std::string line;
  int lineNumber = 0;
  while (NextLine(in, line, lineNumber)) {
    scope.SetLine(lineNumber);
    if (line.empty()) {
      armed = true;
      continue;
    }
    // Position decides the kind of line, not its first word: the first line after one or more
    // empty lines is the node.
    if (armed) {
      armed = false;
      Vec2 position;
      nodeSkipped = !ReadLinePosition(line, position);
      if (nodeSkipped) continue;
      current = position;
      const size_t id = line.find("ID:");
      if (id != std::string::npos) {
        float number = 0.0f;
        if (ReadFloat(line.substr(id + 3), number)) {
          ids[number] = current;
        } else {
          ReportMalformed("the node number after \"ID:\" is no finite number; the node keeps no number");
        }
      }
      continue;
    }
    if (nodeSkipped) continue;
    Vec2 neighbour;
    if (ReadLinePosition(line, neighbour)) graph[current].insert(neighbour);
  }
}

void LoadPathfindingFile(const std::string& sceneFile) {
  // Cleared before the file is opened, so a scene without a path file does not keep the previous
  // scene's graph.
  PathGraph().clear();
  PathNodeIds().clear();
  NotePathGraphChanged();
  // The new scene's node markers fill the editor's graph afresh as they start.
  ClearEditorPathGraph();
  const std::string path = PathfindingFilePath(sceneFile);
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  ReadPathfindingData(in, path);
}

// --- the editor's graph and the writer -------------------------------------------

PathGraphMap& EditorPathGraph() {
  static PathGraphMap graph;
  return graph;
}

EditorPathNodeIdMap& EditorPathNodeIds() {
  static EditorPathNodeIdMap ids;
  return ids;
}

void ClearEditorPathGraph() {
  EditorPathGraph().clear();
  EditorPathNodeIds().clear();
}

std::string FormatPathNumber(float value) {
  // The longest results, tiny negative values in fixed form, take about 50 characters, so 128 is
  // enough. to_chars writes no terminator; the end pointer gives the length.
  char text[128];
  const auto written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
  return std::string(text, written.ptr);
}

namespace {
bool Finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

std::string Braces(const Vec2& p) { return "{x: " + FormatPathNumber(p.x) + ", y: " + FormatPathNumber(p.y) + "}"; }
}  // namespace

std::string PathfindingText(const PathGraphMap& graph, EditorPathNodeIdMap& ids) {
  std::string text;
  for (const auto& [node, neighbours] : graph) {
    if (!Finite(node)) {
      ReportError("Path file: a node at a position that is not finite is left out");
      continue;
    }
    // The leading line break and the one closing the node before it together make the empty line
    // that arms the reader.
    text += "\r\nNode      :" + Braces(node) + " ID:" + FormatPathNumber(ids[node]);
    for (const Vec2& neighbour : neighbours) {
      if (!Finite(neighbour)) {
        ReportError("Path file: a link to a position that is not finite is left out");
        continue;
      }
      text += "\r\nNeighbour :" + Braces(neighbour);
    }
    text += "\r\n";
  }
  return text;
}

bool WritePathfindingData() {
  std::cout << "Pathfinding data write" << std::endl;
  const std::string path = PathfindingFilePath(CurrentSceneFile);
  std::error_code ec;
  // The error code overload keeps a failure from throwing; without the folder the write below
  // fails and returns false.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  const std::string text = PathfindingText(EditorPathGraph(), EditorPathNodeIds());
  return WriteFileAtomically(path, text);  // a failure is reported there and leaves the old file
}
