/*
 * Both contact callbacks filter for the player and raise its pending hit, but only trigger entries
 * go on to the latch and the statistics.
 */
#include "gameplay/level/hazards/trap_dmg_behaviour.h"

#include "gameplay/dda/dda_stats.h"
#include "gameplay/player/player_controller.h"

uint8_t TrapHitLatch = 0;

namespace {
PlayerController* PlayerOf(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return nullptr;
  return other->GetComponent<PlayerController>();
}
}  // namespace

void TrapDmgBehaviour::OnCollisionEnter(GameObject* other) {
  if (PlayerController* player = PlayerOf(other)) player->hitPending = true;
}

void TrapDmgBehaviour::OnTriggerEnter(GameObject* other) {
  PlayerController* player = PlayerOf(other);
  if (!player) return;
  player->hitPending = true;  // the player's own code ignores it while invulnerable
  if (player->isInvulnerable) return;
  if (TrapHitLatch) {
    TrapHitLatch = 0;
    return;
  }
  // Set before the kind of trap is known, so a trap matching none of the names below still uses up
  // the counted turn.
  TrapHitLatch = 1;
  if (owner->m_Name == "SawBlade") {
    ++DdaCounters.SawbladeDamage;
  } else if (owner->m_Name == "MovingBall") {
    ++DdaCounters.BallDamage;
  } else if (owner->m_TagString == "SPIKE") {
    ++DdaCounters.SpikeDamage;
  }
}
