#include "gameplay/level/switches/door_trigger.h"

#include "gameplay/level/scene_manager.h"

void TriggerLogic::OnTriggerEnter(GameObject* other) {
  if (!other || !owner || other->m_Name != "Player" || owner->m_TagString == "In") return;
  SceneManager* sequence = other->GetComponent<SceneManager>();
  if (!sequence || sequence->goOn) return;
  sequence->goOn = true;
  sequence->previousLevel = sequence->levelKey;
  sequence->levelKey = owner->m_TagString;
}
