#include "gameplay/level/switches/level_switch.h"

#include "gameplay/level/scene_manager.h"

void SwitchLogic::OnTriggerEnter(GameObject* other) {
  if (entered || !other || !owner || other->m_TagString != "PLAYER") return;
  SceneManager* sequence = other->GetComponent<SceneManager>();
  if (!sequence) return;
  entered = true;
  sequence->sideTripScene = owner->m_TagString;
  sequence->sideTrip = true;
}
