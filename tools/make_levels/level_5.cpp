// "Level5.txt", the saw works (a time trial: the music stops here): saw blades
// running along the floor and a spiked ball rising and falling, each on its
// route of the level's path file; the difficulty adjusters slow them for a
// player who dies often. Two lava pits and a raised run in between.
#include "level_layout.h"

namespace {

const layout::EnemyPlacements kEnemies = {};  // none: the blades are the danger

layout::Frame Level5Frame() {
  layout::Frame f;
  f.left = -24, f.right = 70;
  f.exitX = 68;
  f.backdrop = "BackdropWorks.png";
  f.terrainTint = {0.9f, 0.8f, 0.7f};
  return f;
}

// The routes: node pairs the hazards shuttle between (their path file).
void HazardPath(LevelKit& kit) {
  const struct {
    float x, y;
    int id;
  } nodes[] = {{-8, -2.8f, 1}, {2, -2.8f, 2}, {16, -2.3f, 3}, {16, 5, 4}, {34, -0.8f, 5}, {42, -0.8f, 6},
               {54, -2.8f, 7}, {64, -2.8f, 8}};
  // Each second node links back to the one before: a pair a route walks.
  for (const auto& n : nodes) layout::PathNode(kit, n.x, n.y, n.id, n.id % 2 == 0 ? std::vector<int>{n.id - 1} : std::vector<int>{});
}

}  // namespace

MW_LEVEL("Level5.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level5Frame();
  layout::Base(kit, "Level5.txt", f);
  layout::Ground(kit, f, -24, 10, -3.5f);
  layout::Checkpoint(kit, -12, -3.5f);
  // The blades run a little slower than the player: jumped, they never
  // catch up again.
  kit.Place("SawBlade", -8, -2.8f)
      .Param("PlatformPathFollow", "Speed", 5.5f)
      .Param("PlatformPathFollow", "NODE_ID_1", 1)
      .Param("PlatformPathFollow", "NODE_ID_2", 2);
  layout::LavaPit(kit, 10, 13, -7);
  layout::Ground(kit, f, 13, 19, -3.5f);
  kit.Place("MovingBall", 16, 5)
      .Param("PlatformPathFollow", "Speed", 6)
      .Param("PlatformPathFollow", "NODE_ID_1", 3)
      .Param("PlatformPathFollow", "NODE_ID_2", 4);
  layout::LavaPit(kit, 19, 22, -7);
  layout::Ground(kit, f, 22, 28, -3.5f);
  layout::Checkpoint(kit, 24, -3.5f);
  // The raised run: up a step, a blade along it, down again.
  layout::Ground(kit, f, 28, 46, -1.5f);
  kit.Place("SawBlade", 34, -0.8f)
      .Param("PlatformPathFollow", "Speed", 5)
      .Param("PlatformPathFollow", "NODE_ID_1", 5)
      .Param("PlatformPathFollow", "NODE_ID_2", 6);
  layout::Ground(kit, f, 46, 70, -3.5f);
  layout::Checkpoint(kit, 50, -3.5f);
  kit.Place("SawBlade", 60, -2.8f)
      .Param("PlatformPathFollow", "Speed", 6)
      .Param("PlatformPathFollow", "NODE_ID_1", 7)
      .Param("PlatformPathFollow", "NODE_ID_2", 8);
  layout::PlaceEnemies(kit, kEnemies);
  HazardPath(kit);
});

MW_LEVEL("Level5.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level5.txt"); });
