// TextTriggerUIBehaviour: a zone that shows dialogue while the player stands
// in it.
//
// This form does what the level sequence needs: in "Level0.txt" the player
// standing in the zone asks its SceneManager to go on to the next level.
// The dialogue box grows here later.
#pragma once

#include "core/mono_behaviour.h"

class TextTriggerUIBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(TextTriggerUIBehaviour)

 public:
  TextTriggerUIBehaviour() : MonoBehaviour("TextTriggerUIBehaviour") {}
  void OnTriggerStay(GameObject* other) override;
};
