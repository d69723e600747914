// The boss rooms and the enemies' own levels:
//   "miniboss1.txt"          the chase: a camera move shows the second stage
//                            dropping in (the wall ahead breaks open), then its
//                            laser follows the player along a long run to the door
//   "minibosslaserball.txt"  the third stage walks over the arena; five switches
//                            under cover each cost it a hit point, its balls drop
//                            through the open gaps, a barrier holds the exit
//   "minibossArena.txt"      the boss with its head over a bed of spikes and
//                            breakable blocks; a barrier holds the exit
//   "BossArena.txt"          the first stage's room: hidden blockades shut it
//                            and the boss drops in when the player walks in
//   "KindsArena.txt"         one enemy of every kind, for the tests
// Floors' tops are at y = -3.5 throughout. Path files are written from each
// scene's AStarNode objects by the game's own path writer.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "core/factory.h"
#include "core/globals.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "level_kit.h"
#include "level_layout.h"

namespace {

// An object the base layout of the scene placed: the first of that prefab
// (and tag, when given). The tool stops when it is missing.
Placed Existing(const std::string& prefab, const std::string& tag = "") {
  for (GameObject* object : FactoryInstance->liveObjects) {
    if (object->m_Name == prefab && (tag.empty() || object->m_TagString == tag)) return Placed(object);
  }
  std::cerr << "make_levels: the base layout has no " << prefab << " " << tag << "\n";
  std::exit(1);
}

void MoveTo(Placed placed, float x, float y) {
  placed->transform->position = Vec2(x, y);
  placed->SyncBounds();
}

// The arenas' camera box ends just under the floor (y = -5), so the view
// (11.25 high) sits over the fight instead of half under the floor.
void CameraOverTheFloor() {
  Existing("CamBound").Scale(60, 20);
  MoveTo(Existing("CamBound"), 0, 5);
}

// A block the boss or the charger breaks for good.
Placed BreakableBlock(LevelKit& kit, float x, float y) {
  return kit.Place("BreakingWall", x, y).Scale(1, 1).Param("BreakingBehaviour", "WillRespawn", 0);
}

}  // namespace

// --- the chase -------------------------------------------------------------------------

// The floor runs on to x = 80 and the exit door waits at x = 75. Walking into
// the camera trigger at x = -4 glides the camera up to where the boss drops in
// at (-10, 18) and sinks to (-10, 1), just over the player's head (its prefab
// sinks 17 at 4 per second); half a second into the hold the wall at x = 0
// breaks open, and the hold ends before the boss has sunk all the way. From then on the laser over the boss follows the player's
// x: low walls to jump on the way slow the player down, and a checkpoint half
// way makes the boss's home follow.
MW_LEVEL("miniboss1.txt", 70, [](LevelKit& kit) {
  kit.Place("Backdrop", 25, 2).Scale(112, 34).Line("SpriteRenderer", "frameX: 0.5");
  Existing("Floor").Scale(110, 1);
  MoveTo(Existing("Floor"), 25, -4);
  Existing("CamBound").Scale(110, 24);
  MoveTo(Existing("CamBound"), 25, 7);  // bottom at y = -5, just under the floor
  MoveTo(Existing("Door", "minibosslaserball.txt"), 75, -2);
  // The checkpoint stands right of where the boss waits: a player coming back
  // to life behind it would run into its laser at once.
  MoveTo(Existing("CheckPoint"), -6, -2.5f);
  kit.Place("CamTrigger", -4, -2)
      .Param("CamActionTrigger", "Target PosX", -10)
      .Param("CamActionTrigger", "Target PosY", 9)
      .Param("CamActionTrigger", "Stay Delay", 2.5f)
      .Param("CamActionTrigger", "Lerp SpeedChange Bool", 1)
      .Param("CamActionTrigger", "New LerpSpeed", 14);
  kit.Place("BreakingWall", 0, -2).Name("BreakTrigger").Param("BreakingBehaviour", "WillRespawn", 0);
  for (const float x : {14.0f, 28.0f, 46.0f, 60.0f}) kit.Place("Floor", x, -3).Scale(1, 1);  // top at -2.5
  kit.Place("CheckPoint", 36, -2.5f);
});

// --- the third stage ---------------------------------------------------------------------

namespace {
// Covers (top at y = -1.3, 0.2 over the player's head) with a switch under
// each, and the gaps between them.
const float kCovers[] = {-14.0f, -7.0f, 0.0f, 7.0f, 14.0f};
const float kGaps[] = {-10.5f, -3.5f, 3.5f, 10.5f};
}  // namespace

// The stage walks at y = 1 between the wall at x = -25 and the barrier at
// x = 18 (the room's right wall until the stage is beaten, then it opens to
// the exit) and kills a player it stands over in the open; under a cover its
// ray meets terrain first. Each switch is under a cover; the sprays on the
// covers shoot up at the stage while they run. In the ball phase the balls
// drop through the four gaps and rise again.
MW_LEVEL("minibosslaserball.txt", 70, [](LevelKit& kit) {
  kit.Place("Backdrop", 0, 2).Scale(62, 30).Line("SpriteRenderer", "frameX: 0.5");
  CameraOverTheFloor();
  kit.Place("Floor", -25, 5).Scale(1, 18);
  kit.Place("Floor", 25, 5).Scale(1, 18);
  for (const float x : kCovers) {
    kit.Place("Floor", x, -1.8f).Scale(3, 1);
    kit.Place("MinibossSwitch", x, -3);
    kit.Place("WaterSpray", x, -1.2f);
  }
  kit.Place("EnemyBossOneV3", 0, 1);
  kit.Place("MinibossLazer", 0, 2.5f);
  kit.Place("LazerBeam", 0.88f, 0.46f);
  kit.Place("BossBarrier", 18, 1.5f).Scale(1, 10);  // taller than a double jump reaches
  int id = 1;
  for (const float x : kGaps) {
    kit.Place("MovingBall", x, 4)
        .Name("BALLONE")
        .Param("PlatformPathFollow", "Speed", 0)
        .Param("PlatformPathFollow", "NODE_ID_1", static_cast<float>(id))
        .Param("PlatformPathFollow", "NODE_ID_2", static_cast<float>(id + 1));
    id += 2;
  }
  // Each ball's drop: a node over the gap and one under it.
  id = 1;
  for (const float x : kGaps) {
    layout::PathNode(kit, x, 4, id, {});
    layout::PathNode(kit, x, -2.9f, id + 1, {id});
    id += 2;
  }
});

MW_LEVEL("minibosslaserball.txt", 900, [](LevelKit&) { layout::WriteScenePath("minibosslaserball.txt"); });

// --- the boss with its head --------------------------------------------------------------

// The boss hovers at y = 0.5 with its head in its socket. The spike bed in the
// middle stands 0.6 over the floor, so a head coming down over its edge meets
// the spikes before the floor: a player waiting right beside the bed brings
// the boss over it, and steps away before the head drops. Breakable blocks
// hang on either side, high enough to walk under. The barrier before the exit opens once the boss is
// beaten, and the victory shows at the exit.
MW_LEVEL("minibossArena.txt", 70, [](LevelKit& kit) {
  kit.Place("Backdrop", 0, 2).Scale(62, 30).Line("SpriteRenderer", "frameX: 0.5");
  CameraOverTheFloor();
  for (const float x : {-1.0f, 0.0f, 1.0f}) kit.Place("Spikes", x, -3.2f);
  for (const float x : {-10.0f, -9.0f, 9.0f, 10.0f}) BreakableBlock(kit, x, -1.6f);  // the player walks under them
  kit.Place("EnemyBossOneV4", 0, 0.5f);
  kit.Place("AIBossOneBall", 0, 0.5f);
  kit.Place("BossBarrier", 17, 1.5f).Scale(1, 10);  // taller than a double jump reaches
  kit.Place("WinTrigger", 19, -2);
});

// --- the first stage's room -------------------------------------------------------------

// The room between x = -12 and 20 is open until the player walks into the
// handler's volume at x = -4: then both blockades close it and the boss drops
// in 4 units above the volume.
MW_LEVEL("BossArena.txt", 0, [](LevelKit& kit) {
  kit.Place("Backdrop", 0, 5).Scale(64, 22).Line("SpriteRenderer", "frameX: 0.5");
  kit.Place("Floor", 0, -4).Scale(64, 1);
  kit.Place("Floor", -32.5f, 4).Scale(1, 16);
  kit.Place("Floor", 32.5f, 4).Scale(1, 16);
  kit.Place("CamBound", 0, 5).Scale(64, 20);  // bottom at y = -5, just under the floor
  kit.Place("CheckPoint", -26, -2.5f);
  kit.Place("Player", -28, -3);
  kit.Place("Blockade", -12, 1.5f).Scale(1, 10);  // taller than a double jump reaches
  kit.Place("Blockade", 20, 1.5f).Scale(1, 10);
  kit.Place("BossTrigger", -4, -1.5f);
});

// --- every kind --------------------------------------------------------------------------

// One of each of the fifteen kinds along a long floor, far enough apart that
// each meets the player only where the player stands; the nodes run along the
// floor for the hunters, and a ball hangs on its path for the third stage.
MW_LEVEL("KindsArena.txt", 0, [](LevelKit& kit) {
  kit.Place("Floor", 0, -4).Scale(200, 1);
  kit.Place("Floor", -100.5f, 4).Scale(1, 16);
  kit.Place("Floor", 100.5f, 4).Scale(1, 16);
  kit.Place("CamBound", 0, 0).Scale(200, 30);
  kit.Place("CheckPoint", -94, -2.5f);
  kit.Place("Player", -95, -3);
  const char* const walkers[] = {"EnemyRanger",     "EnemyMeleeBasic", "EnemyTurret",      "EnemyRepeatableSpike",
                                 "EnemyHunterV2",   "EnemyHunter",     "EnemyTeleporterHunter",
                                 "EnemyAIStaticLaserSpawner", "EnemyBoo", "EnemyJuggernaut", "EnemyGoomba"};
  float x = -84;
  for (const char* kind : walkers) {
    kit.Place(kind, x, kind == std::string("EnemyBoo") ? 1.0f : -3.0f);
    x += 10;
  }
  kit.Place("EnemyBossOneV2", 30, 18);
  kit.Place("EnemyBossOneV3", 50, 4);
  kit.Place("EnemyBossOne", 70, 2);
  kit.Place("EnemyBossOneV4", 88, 2);
  kit.Place("AIBossOneBall", 88, 2);
  kit.Place("Spikes", 88, -3.2f);
  kit.Place("MovingBall", 50, 0).Name("BALLONE").Param("PlatformPathFollow", "Speed", 0)
      .Param("PlatformPathFollow", "NODE_ID_1", 20).Param("PlatformPathFollow", "NODE_ID_2", 21);
  layout::PathChain(kit, {{-94, -2.5f}, {-80, -2.5f}, {-60, -2.5f}, {-45, -2.5f}, {-35, -2.5f},
                          {-20, -2.5f}, {0, -2.5f}, {20, -2.5f}, {40, -2.5f}, {60, -2.5f},
                          {80, -2.5f}, {95, -2.5f}},
                    1);
  layout::PathNode(kit, 50, 0, 20, {});
  layout::PathNode(kit, 50, -2.9f, 21, {20});
});

MW_LEVEL("KindsArena.txt", 900, [](LevelKit&) { layout::WriteScenePath("KindsArena.txt"); });
