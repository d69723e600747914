// The player's hit points as the HUD shows them: taking one point and tinting
// the health sprite by what is left. PlayerHealth keeps the values; these two
// functions are what every hurt (PlayerHealth::TakeHit) and every restore
// (PlayerHealth::UpdateTint after the level sequence, the respawn or a pick-up
// refill the points) run through.
//
// Calls: nothing but the renderer's fields. Called by: PlayerHealth.
#pragma once

#include <cstdint>

class SpriteRenderer;

// One hit: unless `noDamage`, `health` loses a point; at 0 or below it is
// held at 0 and `dead` is set, and the HUD frame column shows the new value.
// The tint is refreshed either way. A null HUD renderer is skipped.
void TakeHealthHit(int32_t& health, unsigned char& dead, bool noDamage, SpriteRenderer* hud);

// Above 1 point the HUD is white and opaque (g, b and alpha 1; red as it is);
// at 1 or less it is tinted red (g, b 0), keeping the alpha the low-health
// blink gives it. A null renderer is skipped.
void UpdateHealthTint(int32_t health, SpriteRenderer* hud);
