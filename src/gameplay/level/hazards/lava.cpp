/*
 * Arms on anything entering and kills in the stay callback, so a player already inside dies when
 * some other object enters.
 */
#include "gameplay/level/hazards/lava.h"

#include "gameplay/level/level_object_support.h"
#include "gameplay/player/player_health.h"

void Lava::OnTriggerEnter(GameObject* other) {
  if (other) armed = true;  // whatever it is
}

void Lava::OnTriggerStay(GameObject* other) {
  if (!armed || !other || other->m_TagString != "PLAYER") return;
  PlayerHealth* health = HealthOfPlayer(other);
  if (!health) return;
  armed = false;
  health->isDead = true;
}
