// Switches, gates, secrets and doors in their test arena: three light gates
// with a switch of each colour before them, a secret area's cover tiles over
// an alcove, a save point, a door that opens and the entrance door. The
// level tool writes gates and tiles first in every scene.
#include "level_kit.h"

MW_LEVEL("SwitchArena.txt", 40, [](LevelKit& kit) {
  const struct {
    float gateX, switchX;
    int colour;
  } pairs[] = {{6, 2, 1}, {12, 9, 2}, {18, 15, 3}};
  for (const auto& p : pairs) {
    const float colour = static_cast<float>(p.colour);
    kit.Place("LightGate", p.gateX, -0.5f).Scale(1, 6).Param("ZoneUnlockables", "Tag", colour);
    kit.Place("LightSwitch", p.switchX, -3).Param("ZoneUnlocker", "Unlock", colour);
  }
  for (int i = 0; i < 3; ++i) kit.Place("SecretTile", 22.0f + 2.0f * i, -2.5f);
  kit.Place("SecretArea", 24, -2);
  kit.Place("SavePoint", -20, -2.5f);
  kit.Place("Door", 28, -2).Tag("Door");
  kit.Place("Door", -29, -2).Tag("In").Line("SpriteRenderer", "m_FlipX: 1");
});
