/*
 * Deactivates its owner when an object with the hit-box tag enters.
 */
#include "gameplay/level/platforms/destructables.h"

void Destructables::OnTriggerEnter(GameObject* other) {
  if (other && other->m_TagString == "HITBOXTOENEMY") owner->m_IsActive = 0;
}
