// "Level19.txt", rooms of the old keep: the level of the room camera. Its
// four markers bound the whole keep and two room volumes side by side hold
// the view in the room the player is in (walking through the arch at x = 0
// cuts to the next). The first room climbs over ledges; in the second a dip
// in the floor hides a save point under cover tiles that turn see-through
// while the player is down there.
#include "level_layout.h"

namespace {

// The enemies of the keep: a path hunter in the second room, past the dip,
// on the floor's nodes.
const layout::EnemyPlacements kEnemies = {
    {"EnemyHunter", 20, -3, {}},
};

layout::Frame Level19Frame() {
  layout::Frame f;
  f.left = -30, f.right = 30, f.bottom = -8, f.top = 10;
  f.entranceX = -28, f.exitX = 28;
  f.backdrop = "BackdropKeep.png";
  f.rooms = true;
  return f;
}

}  // namespace

MW_LEVEL("Level19.txt", 0, [](LevelKit& kit) {
  const layout::Frame f = Level19Frame();
  layout::Base(kit, "Level19.txt", f);
  kit.Place("RoomMarker", -30, 0).Tag("Left");
  kit.Place("RoomMarker", 30, 0).Tag("Right");
  kit.Place("RoomMarker", 0, 10).Tag("Top");
  kit.Place("RoomMarker", 0, -8).Tag("Bottom");
  // Each room 30 x 18: wider and higher than the 25 x 14 view.
  kit.Place("Room", -15, 1).Scale(30, 18);
  kit.Place("Room", 15, 1).Scale(30, 18);
  // The first room: over two ledges and down again.
  layout::Ground(kit, f, -30, -16, -3.5f);
  layout::Ground(kit, f, -16, -11, -1.5f);
  layout::Ground(kit, f, -11, -6, 0.5f);
  layout::Checkpoint(kit, -8.5f, 0.5f);
  kit.Place("Torch", -0.8f, -2.5f);
  kit.Place("Torch", 0.8f, -2.5f);
  layout::Block(kit, -1.5f, 1.5f, 4, 10, f.terrainTint);  // the arch over the way through
  // The second room: a dip in the floor under cover tiles, and a save point
  // in it; the tiles clear while the player is down there.
  layout::Ground(kit, f, -6, 7, -3.5f);
  layout::Ground(kit, f, 7, 13, -5.5f);
  layout::Ground(kit, f, 13, 30, -3.5f);
  for (int i = 0; i < 3; ++i) kit.Place("SecretTile", 8 + 2.0f * i, -4.5f);
  kit.Place("SecretArea", 10, -4.5f).Scale(6, 2);
  kit.Place("SavePoint", 11.5f, -4.5f);
  layout::Checkpoint(kit, 17, -3.5f);
  kit.Place("ElementAura", 22, -1);
  layout::PlaceEnemies(kit, kEnemies);
  layout::PathChain(kit, {{14, -2.5f}, {19, -2.5f}, {24, -2.5f}, {28, -2.5f}}, 1);
});

MW_LEVEL("Level19.txt", 900, [](LevelKit&) { layout::WriteScenePath("Level19.txt"); });
