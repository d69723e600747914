// A level of rooms for the room camera: "Level19.txt" holds its four markers
// (the whole level) and two room volumes side by side. Standing in a room
// holds the view inside it; walking through the arch at x = 0 cuts to the
// next room.
#include <string>

#include "level_kit.h"

bool HoldsRooms(const std::string& scene) { return scene == "Level19.txt"; }

MW_LEVEL("Level19.txt", 80, [](LevelKit& kit) {
  kit.Place("RoomMarker", -30, 0).Tag("Left");
  kit.Place("RoomMarker", 30, 0).Tag("Right");
  kit.Place("RoomMarker", 0, 10).Tag("Top");
  kit.Place("RoomMarker", 0, -8).Tag("Bottom");
  // Each room 30 x 18: wider and higher than the 25 x 14 view.
  kit.Place("Room", -15, 1).Scale(30, 18);
  kit.Place("Room", 15, 1).Scale(30, 18);
  // The arch between the rooms, and a step up in the second one.
  kit.Place("Torch", -0.8f, -2.5f);
  kit.Place("Torch", 0.8f, -2.5f);
  kit.Place("Floor", 10, -1.5f).Scale(5, 1);
});
