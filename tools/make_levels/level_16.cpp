// "Level16.txt", the drone course: a time trial. The start pad by the
// entrance releases the ball, which flies after the player over the course
// (a hurdle, a lava pit, a raised run, a second pit) to the end pad, which
// pays out a powerup when the run stayed under the pad's time. Two display
// drones hover over the start and show the run's seconds, the units drone
// flying the level's path after the player. The music is the time trial's.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the course is against the clock

layout::Frame Level16Frame() {
  layout::Frame f;
  f.left = -24, f.right = 66;
  f.exitX = 64;
  f.backdrop = "BackdropShaft.png";
  f.backdropTint = {0.85f, 1.0f, 0.9f};
  f.terrainTint = {0.8f, 0.9f, 0.85f};
  return f;
}

}  // namespace

MW_LEVEL("Level16.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level16Frame();
  layout::Base(kit, "Level16.txt", f);
  layout::Ground(kit, f, -24, 16, -3.5f);
  kit.Place("DroneStart", -6, -2.5f);
  kit.Place("DroneBall", -9, -1.5f);
  kit.Place("MainDrone", -5, 3);
  kit.Place("LeftDrone", -6, 3);
  layout::Block(kit, 4, 5, -3.5f, -2.5f, f.terrainTint);  // the hurdle
  layout::Checkpoint(kit, 10, -3.5f);
  layout::LavaPit(kit, 16, 19, -8);
  layout::Ground(kit, f, 19, 40, -3.5f);
  layout::Block(kit, 26, 32, -3.5f, -1.5f, f.terrainTint);  // the raised run
  layout::Checkpoint(kit, 36, -3.5f);
  layout::LavaPit(kit, 40, 43, -8);
  layout::Ground(kit, f, 43, 66, -3.5f);
  kit.Place("DroneEnd", 50, -2.5f);
  layout::Checkpoint(kit, 56, -3.5f);
  kit.Place("Torch", -14, -2.5f);
  kit.Place("Torch", 22, -2.5f);
  layout::PlaceEnemies(kit, kEnemies);
  // The drones' way: down from where they hover into the start pad, back
  // toward the entrance, and along the course over the floor to the end pad.
  layout::PathNode(kit, -5, 3, 1, {});
  layout::PathNode(kit, -6, -2.5f, 2, {1});
  layout::PathNode(kit, -12, -2.5f, 3, {2});
  layout::PathNode(kit, -18, -2.5f, 4, {3});
  layout::PathNode(kit, 0, -2.5f, 5, {2});
  const float course[][2] = {{6, -1}, {12, -2.5f}, {17.5f, -1}, {23, -2.5f}, {29, -0.5f},
                             {35, -2.5f}, {41.5f, -1}, {46, -2.5f}, {50, -2.5f}, {56, -2.5f}};
  int id = 5;
  for (const auto& point : course) {
    layout::PathNode(kit, point[0], point[1], id + 1, {id});
    ++id;
  }
});

MW_LEVEL("Level16.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level16.txt"); });
