// TrapDmgBehaviour: contact damage of saw blades, moving balls and spikes.
// A collision with the player, or the player entering its trigger, raises
// the player's `hitPending` (the player takes the hit on its next update).
// Trigger hits also count for the difficulty statistics, through one latch
// shared by every contact trap: of two vulnerable hits in a row the first
// counts (by the trap's own object: "SawBlade", else "MovingBall", else the
// tag "SPIKE") and the second only clears the latch; hits while the player
// is invulnerable neither count nor touch it.
//
// Calls: the player's controller, DdaCounters. Called by: the contacts.
#pragma once

#include <cstdint>

#include "core/mono_behaviour.h"

// Shared by every contact trap; 0 at start-up, never reset by a scene change.
extern uint8_t TrapHitLatch;

class TrapDmgBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(TrapDmgBehaviour)

 public:
  TrapDmgBehaviour() : MonoBehaviour("MonoBehaviour") {}
  void OnCollisionEnter(GameObject* other) override;
  void OnTriggerEnter(GameObject* other) override;
};
