/*
 * Turns enter and exit contacts into one flag, with the parameters read once in Start.
 */
#include "gameplay/level/hazards/trigger_zone.h"

TriggerZone::TriggerZone() : MonoBehaviour("TriggerZone") {
  SetParameter("DetectPlayer", 1.0f);
  SetParameter("DetectAA", 1.0f);
}

void TriggerZone::Start() {
  detectAA = Param("DetectAA") == 1.0f;
  detectPlayer = Param("DetectPlayer") == 1.0f;
}

void TriggerZone::OnTriggerEnter(GameObject* other) {
  if (!other) return;
  // Player detection takes precedence: with both on, as by default, an "AA" entering changes
  // nothing, though its leaving still clears the flag.
  if (detectPlayer) {
    if (other->m_TagString == "PLAYER") triggered = true;
  } else if (detectAA && other->m_TagString == "AA") {
    triggered = false;
  }
}

void TriggerZone::OnTriggerExit(GameObject* other) {
  if (other && (other->m_TagString == "PLAYER" || other->m_TagString == "AA")) triggered = false;
}
