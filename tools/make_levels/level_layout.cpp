/*
 * Turns the measurements of a level file into placed prefab instances, working out centres, sizes
 * and texture repeats from edges and floor tops. A level piece calls Base first for the frame,
 * then the terrain, hazard and enemy helpers; each adds to the factory's live list through the
 * kit. The helpers keep no state of their own, but Hint and WriteScenePath read that live list, so
 * they depend on what the scene has placed so far.
 */
#include "level_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/factory.h"
#include "core/globals.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "gameplay/level/scene_manager.h"
#include "render/sprite_renderer.h"
#include "scene/path_graph.h"

namespace layout {

namespace {

std::string Number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string Colour(const Tint& t, float a = 1) {
  return "m_Color: {r: " + Number(t.r) + ", g: " + Number(t.g) + ", b: " + Number(t.b) + ", a: " + Number(a) + "}";
}

std::string NextLevel(const std::string& scene) {
  const auto& levels = SceneManager::LevelSequence();
  const auto it = std::find(levels.begin(), levels.end(), scene);
  // A scene that is last in the sequence, or not in it, gives an empty string, which then becomes
  // the exit door's tag.
  return it == levels.end() || it + 1 == levels.end() ? std::string() : *(it + 1);
}

// The texture of a terrain block repeats once a world unit.
void RepeatPerUnit(Placed& placed) {
  // Reads the scale already set, so it must run after Scale. A block 10 wide gets columns 0.1; a
  // zero side keeps the prefab's value, which avoids a division by zero.
  GameObject* object = placed.Object();
  if (!object->spriteRenderer || !object->transform) return;
  const Vec2 scale = object->transform->scale;
  if (scale.x != 0.0f) object->spriteRenderer->columns = 1.0f / scale.x;
  if (scale.y != 0.0f) object->spriteRenderer->rows = 1.0f / scale.y;
}

}  // namespace

bool LaidOutOnItsOwn(const std::string& scene) {
  const auto& levels = SceneManager::LevelSequence();
  if (std::find(levels.begin(), levels.end(), scene) == levels.end()) return false;
  // These four get PlainLevel in levels.cpp. For any other level of the sequence that layout is
  // skipped, so a level file has to register the scene.
  return scene != "miniboss1.txt" && scene != "minibosslaserball.txt" && scene != "minibossArena.txt" &&
         scene != "LevelWin.txt";
}

// Lays no floor: the level file must put ground under both doors, the player and the first
// checkpoint.
void Base(LevelKit& kit, const std::string& scene, const Frame& f) {
  const float width = f.right - f.left, height = f.top - f.bottom;
  const float cx = (f.left + f.right) / 2, cy = (f.bottom + f.top) / 2;
  // The backdrop reaches a little past the region, so a camera shake never
  // shows the black behind it.
  const float repeatX = std::max(1.0f, std::round((width + 8) / ((height + 8) / f.backdropRepeatY * 16.0f / 9.0f)));
  // The frame values are one over the repeat counts. A region 86 by 28 grows to 94 by 36; two
  // repeats up make each image 18 high and 32 wide, 94 / 32 rounds to 3 across, so frameX is
  // 0.333333 and frameY 0.5.
  kit.Place("Backdrop", cx, cy)
      .Scale(width + 8, height + 8)
      .Line("SpriteRenderer", "frameX: " + Number(1.0f / repeatX))
      .Line("SpriteRenderer", "frameY: " + Number(1.0f / f.backdropRepeatY))
      .Line("SpriteRenderer", "m_Sprite: {fileID: 0, guid: " + f.backdrop + ", type: 0}")
      .Line("SpriteRenderer", Colour(f.backdropTint));
  if (!f.rooms) kit.Place("CamBound", cx, cy).Scale(width, height);
  // Walls at both ends, up through the top of the region.
  Block(kit, f.left - 2, f.left, f.bottom, f.top + 2, f.terrainTint);
  Block(kit, f.right, f.right + 2, f.bottom, f.top + 2, f.terrainTint);
  // The entrance opens to the right: the player is put on its right edge.
  kit.Place("Door", f.entranceX, f.entranceFloor + 1.5f).Tag("In").Line("SpriteRenderer", "m_FlipX: 1");
  kit.Place("Door", f.exitX, f.exitFloor + 1.5f).Tag(NextLevel(scene));
  kit.Place("GameController", 0, 0);
  // Clear of the entrance door: leaving a door's zone locks the player's input.
  kit.Place("Player", f.entranceX + 2, f.entranceFloor + 0.5f);
  Checkpoint(kit, f.entranceX + 4, f.entranceFloor);
  kit.Place("Transition", 0, 0);
  kit.Place("Music", 0, 0).Param("BGMPlayer", "NormalBGM", 1).Param("BGMPlayer", "CurrentIndex", 1);
}

Placed Block(LevelKit& kit, float x0, float x1, float y0, float y1, const Tint& tint) {
  Placed block = kit.Place("Floor", (x0 + x1) / 2, (y0 + y1) / 2).Scale(x1 - x0, y1 - y0);
  RepeatPerUnit(block);
  // A white tint writes no colour line, so the prefab's own colour stays.
  if (tint.r != 1 || tint.g != 1 || tint.b != 1) block.Line("SpriteRenderer", Colour(tint));
  return block;
}

Placed Ground(LevelKit& kit, const Frame& f, float x0, float x1, float top) {
  // Reaches two units below the region to hide the lower edge. With the bottom at -14, ground from
  // -24 to -6 topped at -3.5 is 18 by 12.5, centred on (-15, -9.75).
  return Block(kit, x0, x1, f.bottom - 2, top, f.terrainTint);
}

Placed Checkpoint(LevelKit& kit, float x, float floor) { return kit.Place("CheckPoint", x, floor + 1); }

Placed LavaPit(LevelKit& kit, float x0, float x1, float top) {
  // The lava's sprite fills its box; half a unit deep is enough to touch.
  Placed lava = kit.Place("Lava", (x0 + x1) / 2, top - 0.25f).Scale(x1 - x0, 0.5f);
  // One repeat per two units of width, never less than one: a pit 10 wide gets 5 repeats and
  // frameX 0.2.
  lava.Line("SpriteRenderer", "frameX: " + Number(1.0f / std::max(1.0f, (x1 - x0) / 2)));
  return lava;
}

void Hint(LevelKit& kit, float x, float floor, const std::string& dialogue, const std::string& times) {
  // One shared text box a level (the hints find the first).
  bool hasBox = false;
  // Counts only this scene's objects, because main empties the live list before each scene.
  for (GameObject* object : FactoryInstance->liveObjects) hasBox = hasBox || object->gameObjectName == "Textbox";
  if (!hasBox) kit.Place("Textbox", 0, -0.43f);
  kit.Place("Sign", x, floor + 0.75f).Line("SpriteText", "m_active: 0");
  kit.Place("TextTrigger", x, floor + 1.5f)
      .Line("SpriteText", "text: " + dialogue)
      .Line("SpriteText", "timesFile: " + times)
      .Line("SpriteText", "m_timed: 1");
}

void PlaceEnemies(LevelKit& kit, const EnemyPlacements& enemies) {
  for (const Enemy& enemy : enemies) {
    Placed placed = kit.Place(enemy.kind, enemy.x, enemy.y);
    // Scale overwrites, so the prefab's size is multiplied in here. Only x keeps the sign: -1.5 on
    // a 2 by 2 prefab gives -3 by 3, mirrored but upright.
    if (placed->transform) placed.Scale(placed->transform->scale.x * enemy.scale, placed->transform->scale.y * std::abs(enemy.scale));
    // The kind serves as prefab name and behaviour id alike; Param ends the tool if the prefab has
    // no behaviour of that name.
    for (const Param& p : enemy.params) placed.Param(enemy.kind, p.name, p.value);
  }
}

void FloorSpike(LevelKit& kit, float x, float offset) {
  // The height is fixed for a floor top at -3.5, so other floors don't suit it.
  kit.Place("EnemyRepeatableSpike", x, -3.1f)
      .Scale(0.8f, 0.8f)
      .Param("EnemyRepeatableSpike", "VectorDirX", 0)
      .Param("EnemyRepeatableSpike", "VectorDirY", 1)
      .Param("EnemyRepeatableSpike", "frontSpeed", 2)
      .Param("EnemyRepeatableSpike", "backSpeed", 2)
      .Param("EnemyRepeatableSpike", "StartMoveMaxTimer", 1)
      .Param("EnemyRepeatableSpike", "WhileMoveMaxTimer", 0.5f)
      .Param("EnemyRepeatableSpike", "EndMoveMaxTimer", 0.5f)
      .Param("EnemyRepeatableSpike", "OffSetTimer", offset);
}

void PathNode(LevelKit& kit, float x, float y, int id, const std::vector<int>& links) {
  Placed node = kit.Place("AStarNode", x, y);
  node.Param("AStarNode", "ID", static_cast<float>(id));
  // Link fields count from NID1; with no links the prefab's values stay.
  for (size_t i = 0; i < links.size(); ++i) node.Param("AStarNode", "NID" + std::to_string(i + 1), static_cast<float>(links[i]));
}

void PathChain(LevelKit& kit, const std::vector<std::pair<float, float>>& points, int firstId) {
  for (size_t i = 0; i < points.size(); ++i) {
    const int id = firstId + static_cast<int>(i);
    Placed node = kit.Place("AStarNode", points[i].first, points[i].second);
    node.Param("AStarNode", "ID", static_cast<float>(id));
    // The first node gets no link. Three points from id 5 give 5, 6 linked to 5, and 7 linked to
    // 6.
    if (i > 0) node.Param("AStarNode", "NID1", static_cast<float>(id - 1));
  }
}

// Needs the scene's nodes in the live list already, hence the order 900 of the pieces that call
// it.
void WriteScenePath(const std::string& scene) {
  ClearEditorPathGraph();
  for (GameObject* object : FactoryInstance->liveObjects) {
    auto it = object->behaviours.find("AStarNode");
    // Started by hand, since the tool's time scale of zero keeps objects from starting by
    // themselves.
    if (it != object->behaviours.end()) it->second->Start();
  }
  const std::string saved = CurrentSceneFile;
  // The writer takes no scene argument, so the current scene is switched for the call and put back
  // after it.
  CurrentSceneFile = scene;
  if (!WritePathfindingData()) std::exit(1);
  CurrentSceneFile = saved;
  ClearEditorPathGraph();
}

}  // namespace layout
