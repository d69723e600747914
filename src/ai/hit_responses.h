// What a hit box ("HITBOXTOENEMY") does to an enemy, by the response its
// current state names: damage, knockback, a state to switch to, and the
// length of the hurt state that follows.
//
// Called by: AIIntel::ApplyHitResponse.
#pragma once

#include <map>
#include <string>

struct HitResponse {
  std::string nextState;        // "" for none
  int damageFactor = 0;         // x the box's damage multiplier; 0: no damage, no flash
  float knockbackFactor = 0.0f; // x the box's knockback; 0: no push
  float hurtTimeFactor = 0.0f;  // x the box's hurt-time factor = the "AI_HURT" duration; 0: unchanged
};

// "DefaultResponse", "Invulnerable", "WhileAttack", "WhileHurt", "WhileStaticIdle".
const std::map<std::string, HitResponse>& HitResponseTable();
// The named response; a name the table lacks means "DefaultResponse".
const HitResponse& FindHitResponse(const std::string& name);
