// Moves of the routes past the walking enemies: the player runs on until the
// enemy is close ahead and clears it with a double jump.
#pragma once

#include <string>

#include "autopilot.h"

namespace playthrough {

// Runs `h` until the n-th enemy of the name is within `within` ahead of the
// player (or gone, or behind), standing, then double-jumps over it, still
// running, and lands.
inline Route& HopOver(Route& r, const std::string& name, int nth, float within, int h = 1) {
  r.Until(
      [name, nth, within, h](const View& v) {
        const Vec2 at = v.At(name, nth);
        return v.grounded && (at.x - v.pos.x) * static_cast<float>(h) < within;
      },
      h);
  r.Jump(h).Until([](const View& v) { return v.vel.y < 2.0f; }, h).Jump(h);
  return r.Land(h);
}

}  // namespace playthrough
