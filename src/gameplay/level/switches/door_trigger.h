// TriggerLogic: a door of the level sequence. Its tag is the level key of
// the level it leads to; the entrance door of a level is tagged "In".
//
// This form does the door's entry: when the object named "Player" enters an
// exit door while no transition is asked for, the door asks the player's
// SceneManager to go on. "HasPlayedOpen" (0 until the entrance door's closing
// sound has played) is the level sequence's to set.
#pragma once

#include "core/mono_behaviour.h"

class TriggerLogic : public MonoBehaviour {
  MW_BEHAVIOUR(TriggerLogic)

 public:
  TriggerLogic() : MonoBehaviour("TriggerLogic") { SetParameter("HasPlayedOpen", 0.0f); }
  void OnTriggerEnter(GameObject* other) override;
};
