// SwitchLogic: a switch that opens a gate, here or in another scene; its tag
// names the scene the gate stands in.
//
// This form does the switch's first entry: the first time the player enters
// it, it starts the player's SceneManager's side trip to that scene.
#pragma once

#include "core/mono_behaviour.h"

class SwitchLogic : public MonoBehaviour {
  MW_BEHAVIOUR(SwitchLogic)

 public:
  SwitchLogic() : MonoBehaviour("SwitchLogic") {}
  void OnTriggerEnter(GameObject* other) override;

  bool entered = false;  // the player has been in once
};
