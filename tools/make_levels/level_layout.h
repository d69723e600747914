// The frame every level of the sequence is built on, and the terrain pieces
// the level files lay out with (level_*.cpp, one file per level).
//
// A level runs left to right: the entrance door at the left, the exit door
// (tagged with the next level's key) at the right, the player and the first
// checkpoint by the entrance, a backdrop of its own over the whole region the
// camera keeps to, walls at both ends, the time-slow controller, the fade
// screen and the music. Terrain is blocks of the "Floor" prefab, its texture
// repeated once a world unit.
//
// Each level file keeps its enemies in a list of their own (EnemyPlacements),
// so kinds that come later are added there; tools/levels.md is the table of
// what each level holds.
#pragma once

#include <string>
#include <vector>

#include "level_kit.h"

namespace layout {

// True for the levels laid out by the level files (the sequence's levels but
// the three boss arenas and the end screen, which keep the plain layout).
bool LaidOutOnItsOwn(const std::string& scene);

struct Tint {
  float r = 1, g = 1, b = 1;
};

struct Frame {
  // The region the camera keeps to (world units).
  float left = -24, right = 24, bottom = -14, top = 14;
  // Door bottoms stand on these floor tops.
  float entranceX = -21, entranceFloor = -3.5f;
  float exitX = 21, exitFloor = -3.5f;
  std::string backdrop = "Backdrop.png";
  Tint backdropTint, terrainTint;
  // How often the backdrop image repeats up the region; across, it repeats
  // as often as keeps the image's own shape (16:9).
  float backdropRepeatY = 2;
  bool rooms = false;  // the room camera's level: no camera region
};

// The frame above for `scene` (the exit door tagged with the next level).
void Base(LevelKit& kit, const std::string& scene, const Frame& frame);

// A block of terrain from x0 to x1 and from y0 (bottom) to y1 (top).
Placed Block(LevelKit& kit, float x0, float x1, float y0, float y1, const Tint& tint = Tint());
// Ground from x0 to x1 with its top at `top`, down to the frame's bottom.
Placed Ground(LevelKit& kit, const Frame& frame, float x0, float x1, float top);
// A checkpoint rune standing on a floor whose top is at `floor`.
Placed Checkpoint(LevelKit& kit, float x, float floor);
// Lava filling a pit from x0 to x1 up to `top`.
Placed LavaPit(LevelKit& kit, float x0, float x1, float top);
// A signpost's timed hint over a floor top (its own dialogue file and times).
void Hint(LevelKit& kit, float x, float floor, const std::string& dialogue, const std::string& times);

// An enemy of a level: its prefab, where it stands and the parameters of its
// state machine that differ from the prefab's.
struct Param {
  std::string name;
  float value;
};
struct Enemy {
  std::string kind;  // the prefab (the enemy kind's name)
  float x, y;
  std::vector<Param> params;
  float scale = 1;   // size (and facing: negative looks the other way)
};
using EnemyPlacements = std::vector<Enemy>;
void PlaceEnemies(LevelKit& kit, const EnemyPlacements& enemies);

// A spike punching up out of the floor (top at y = -3.5) at `x`, `offset`
// seconds after its fellows.
void FloorSpike(LevelKit& kit, float x, float offset);

// Path nodes in a chain, numbered from `firstId`, each linked to the one
// before; the scene's path file is written from them (WriteScenePath).
void PathNode(LevelKit& kit, float x, float y, int id, const std::vector<int>& links);
void PathChain(LevelKit& kit, const std::vector<std::pair<float, float>>& points, int firstId);
void WriteScenePath(const std::string& scene);

}  // namespace layout
