// The title scene and the 23 levels of the sequence as first plain levels:
// the player (with its SceneManager), the fade screen, the entrance door
// tagged "In", the exit door tagged with the next level's key (none in the
// last level), the camera region (none in a level of rooms) and a floor to
// stand on.
#include <string>
#include <vector>

#include "gameplay/level/scene_manager.h"
#include "level_kit.h"

namespace {

// The level sequence the game walks, as its level manager holds it.
const std::vector<std::string>& kSequence = SceneManager::LevelSequence();

// Floor top at y = -3.5; doors are 3 high and stand on it.
constexpr float kDoorY = -2.0f;
constexpr float kEntranceX = -20.0f;
constexpr float kExitX = 20.0f;

void PlainLevel(LevelKit& kit, const std::string& nextKey, const std::string& scene) {
  // The first level is the tutorial: its camera never follows, so the whole
  // room fits in one view (20 units across) from door to door.
  const bool tutorial = scene == "Level0.txt";
  const float entranceX = tutorial ? -9.0f : kEntranceX;
  const float exitX = tutorial ? 9.0f : kExitX;
  kit.Place("Floor", 0, -4).Scale(tutorial ? 21.0f : 60.0f, 1);
  // A level of rooms is the room camera's, and holds no camera region.
  if (!HoldsRooms(scene)) kit.Place("CamBound", 0, 0).Scale(tutorial ? 20.4f : 60.0f, 30);
  // The entrance opens to the right: the player is put on its right edge.
  kit.Place("Door", entranceX, kDoorY).Tag("In").Line("SpriteRenderer", "m_FlipX: 1");
  // The last level ends on the end screen, which leads back to the title.
  if (scene != "LevelWin.txt") kit.Place("Door", exitX, kDoorY).Tag(nextKey);
  if (scene == "Level20.txt") kit.Place("GameController", 0, 0);
  // Clear of the entrance door: leaving a door's zone locks the player's input.
  kit.Place("Player", entranceX + 2, -3);
  kit.Place("Transition", 0, 0);
}

const bool kLevelsRegistered = [] {
  for (size_t i = 0; i < kSequence.size(); ++i) {
    const std::string scene = kSequence[i];
    const std::string next = i + 1 < kSequence.size() ? kSequence[i + 1] : std::string();
    RegisterLevelPiece(scene, 0, [scene, next](LevelKit& kit) { PlainLevel(kit, next, scene); });
  }
  return true;
}();

}  // namespace

MW_LEVEL("Main_Menu.txt", 0, [](LevelKit& kit) {
  kit.Place("Floor", 0, -4).Scale(30, 1);
  kit.Place("Title", 0, 2);
});
