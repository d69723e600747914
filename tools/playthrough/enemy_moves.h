// Moves of the routes past the walking enemies: the player runs on until the
// enemy is close ahead and jumps over it.
#pragma once

#include <memory>
#include <string>

#include "autopilot.h"

namespace playthrough {

// Runs `h` until the n-th enemy of the name is within `within` ahead of the
// player (or gone, or behind), standing, then jumps over it, still running,
// and lands; `twice` jumps again in the air.
inline Route& HopOver(Route& r, const std::string& name, int nth, float within, bool twice = true, int h = 1) {
  r.Until(
      [name, nth, within, h](const View& v) {
        const Vec2 at = v.At(name, nth);
        return v.grounded && (at.x - v.pos.x) * static_cast<float>(h) < within;
      },
      h);
  r.Jump(h);
  if (twice) r.Until([](const View& v) { return v.vel.y < 2.0f; }, h).Jump(h);
  return r.Land(h);
}

// Runs right to x; whenever the player stands below `belowY` (knocked into a
// dip by an enemy's push), it jumps out again.
inline Route& RunToOutOfDips(Route& r, float x, float belowY) {
  auto pressed = std::make_shared<bool>(false);
  return r.Add([x, belowY, pressed](const View& v, Hold& hold) {
    if (v.pos.x >= x) return true;
    hold.h = 1;
    hold.jump = !*pressed && v.grounded && v.pos.y < belowY;
    *pressed = hold.jump;
    return false;
  });
}

}  // namespace playthrough
