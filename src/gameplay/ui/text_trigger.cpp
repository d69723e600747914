#include "gameplay/ui/text_trigger.h"

#include "core/globals.h"
#include "gameplay/level/scene_manager.h"

void TextTriggerUIBehaviour::OnTriggerStay(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || CurrentSceneFile != "Level0.txt") return;
  if (SceneManager* sequence = other->GetComponent<SceneManager>()) sequence->transitionRequest = true;
}
