// The title scene, and the plain layout of the boss arenas and the end
// screen (the other levels are laid out by level_*.cpp):
// the player (with its SceneManager), the fade screen, the entrance door
// tagged "In", the exit door tagged with the next level's key (none in the
// last level), the camera region (none in a level of rooms) and a floor to
// stand on.
#include <string>
#include <vector>

#include "gameplay/level/scene_manager.h"
#include "level_kit.h"
#include "level_layout.h"

namespace {

// The level sequence the game walks, as its level manager holds it.
const std::vector<std::string>& kSequence = SceneManager::LevelSequence();

// Floor top at y = -3.5; doors are 3 high and stand on it.
constexpr float kDoorY = -2.0f;
constexpr float kEntranceX = -20.0f;
constexpr float kExitX = 20.0f;

void PlainLevel(LevelKit& kit, const std::string& nextKey, const std::string& scene) {
  kit.Place("Floor", 0, -4).Scale(60.0f, 1);
  kit.Place("CamBound", 0, 0).Scale(60.0f, 30);
  // The entrance opens to the right: the player is put on its right edge.
  kit.Place("Door", kEntranceX, kDoorY).Tag("In").Line("SpriteRenderer", "m_FlipX: 1");
  // The last level ends on the end screen, which leads back to the title.
  if (scene != "LevelWin.txt") kit.Place("Door", kExitX, kDoorY).Tag(nextKey);
  // Clear of the entrance door: leaving a door's zone locks the player's input.
  kit.Place("Player", kEntranceX + 2, -3);
  kit.Place("Transition", 0, 0);
}

const bool kLevelsRegistered = [] {
  for (size_t i = 0; i < kSequence.size(); ++i) {
    const std::string scene = kSequence[i];
    if (layout::LaidOutOnItsOwn(scene)) continue;  // level_*.cpp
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
