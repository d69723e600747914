// The scene's path graph: node positions linked to their neighbours, and the
// node positions by number, read from the scene's path-finding file at every
// scene load, before any behaviour of the new scene starts.
//
// File: Resources/Scenes/AIPathFind/<scene name up to its first ".txt">AI.txt.
// An empty line arms the reader; the next line is a node line
// ("Node      :{x: 12.5, y: -4} ID:3"), the lines after it are its
// neighbours ("Neighbour :{x: 8, y: -4}"), each a link from the node. Lines
// end in CR LF; a line read without its "\r" reads the same.
//
// The editor's side: the AStarNode objects of a scene link themselves into
// EditorPathGraph and number themselves in EditorPathNodeIds as they start;
// WritePathfindingData writes that graph as the current scene's path file.
// Both are emptied at every scene load and by the editor's "Clear Map", so a
// file never gets another scene's nodes.
//
// Owns: PathGraph, PathNodeIds, EditorPathGraph, EditorPathNodeIds.
// Called by: the scene load (through the installed loader), the enemies'
// path search, the path-following platforms, the node markers, the editor
// and the level tool (the writer).
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <set>
#include <string>

#include "core/vec2.h"

// Positions are compared exactly, ordered by y first, then x.
struct PathOrder {
  bool operator()(const Vec2& a, const Vec2& b) const { return a.y < b.y || (a.y == b.y && a.x < b.x); }
};
using PathNeighbours = std::set<Vec2, PathOrder>;
using PathGraphMap = std::map<Vec2, PathNeighbours, PathOrder>;
using PathNodeIdMap = std::map<float, Vec2>;
using EditorPathNodeIdMap = std::map<Vec2, float, PathOrder>;

// Position -> its neighbours. A node without neighbour lines is no key.
PathGraphMap& PathGraph();
// Node number (the text after "ID:") -> position; a number read twice keeps
// the position read last. Empty: the scene has no path data.
PathNodeIdMap& PathNodeIds();

// Counts the refills of PathGraph (every read below), so a search that lays
// the graph out for itself knows when to lay it out again. Code that changes
// PathGraph in another way calls NotePathGraphChanged.
uint64_t PathGraphRevision();
void NotePathGraphChanged();

// "<Resources folder>/Resources/Scenes/AIPathFind/<name>AI.txt" for a scene file.
std::string PathfindingFilePath(const std::string& sceneFile);

// Empties both containers and reads a path file into them. A node or
// neighbour line without "{" and two numbers is reported and skipped (a
// skipped node line takes its neighbours with it); a node whose "ID:" is no
// finite number is reported and keeps its links without a number.
void ReadPathfindingData(std::istream& in, const std::string& path);
// The scene load's path reader: empties both containers, then reads the
// scene's path file when there is one (no file: both stay empty).
void LoadPathfindingFile(const std::string& sceneFile);

// The graph the scene's node markers build, and their numbers by position.
PathGraphMap& EditorPathGraph();
EditorPathNodeIdMap& EditorPathNodeIds();
// Empties both (a scene load, the editor's "Clear Map").
void ClearEditorPathGraph();

// A path-file number: the shortest text that reads back as the same float,
// never in exponent form (the reader would take "1e-05" for 1 and -5) and
// independent of the locale: 12.5, -4, 0.00001, 1234567.
std::string FormatPathNumber(float value);
// The file's bytes for a graph: for each node in (y, x) order, CR LF,
// "Node      :{x: X, y: Y} ID:N", then per neighbour CR LF and
// "Neighbour :{x: X, y: Y}", then CR LF. A node without a number gets 0
// (and keeps it in `ids`). Positions that are not finite cannot be read
// back: they are reported and left out.
std::string PathfindingText(const PathGraphMap& graph, EditorPathNodeIdMap& ids);
// Prints "Pathfinding data write" and writes EditorPathGraph as the path
// file of CurrentSceneFile (its folder made when missing), whole or not at
// all. False, reported, when it cannot be written.
bool WritePathfindingData();
