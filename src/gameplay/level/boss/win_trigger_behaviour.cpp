/*
 * Answers a player's entry by instantiating the popup; contacts with other tags are ignored.
 */
#include "gameplay/level/boss/win_trigger_behaviour.h"

#include "gameplay/level/level_object_support.h"

void WinTriggerBehaviour::OnTriggerEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  InstantiateOrReport("WinPopUp", "WinTriggerBehaviour", reportedPrefab_);
}
