// The player's pieces of the shipped levels: a "CheckPoint" by the entrance
// of every level of the sequence (the respawn needs one), the "GameController"
// (the time-slow skill and its meter) wherever the base layout has none, and
// the player's test arena: a floor, a ledge, a checkpoint and the player, with
// no "GameController", so a test sets the time scale itself.
#include <string>
#include <vector>

#include "gameplay/level/scene_manager.h"
#include "level_kit.h"
#include "level_layout.h"

namespace {

// The level sequence the game walks, as its level manager holds it.
const std::vector<std::string>& kSequence = SceneManager::LevelSequence();

// The floor's top is y = -3.5; the checkpoint (2 high) stands on it, a few
// steps right of the entrance door at x = -20.
constexpr float kCheckpointX = -16.0f;
constexpr float kCheckpointY = -2.5f;

const bool kPlayerPiecesRegistered = [] {
  for (const std::string& scene : kSequence) {
    if (layout::LaidOutOnItsOwn(scene)) continue;  // level_*.cpp place their own
    RegisterLevelPiece(scene, 50, [scene](LevelKit& kit) {
      kit.Place("CheckPoint", kCheckpointX, kCheckpointY);
      kit.Place("GameController", 0, 0);
    });
  }
  return true;
}();

}  // namespace

MW_LEVEL("PlayerArena.txt", 50, [](LevelKit& kit) {
  kit.Place("Floor", 0, -4).Scale(40, 1);
  // A ledge: top at y = -0.5, from x = 8 to x = 12.
  kit.Place("Floor", 10, -1).Scale(4, 1);
  kit.Place("CamBound", 0, 0).Scale(40, 30);
  kit.Place("CheckPoint", -5, kCheckpointY);
  kit.Place("Player", 0, -3);
});
