// ComboController: a combo tracker set up at Start (the time-slow skill of
// "GameController", the player's controller, its own sprite and three empty
// Combos records) that changes nothing during play. Combos is the record
// kind of its list and is not registered.
//
// Kept objects are handles. Calls: FindWithTag. Called by: the main loop.
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class Combos : public MonoBehaviour {
  MW_BEHAVIOUR(Combos)

 public:
  Combos() : MonoBehaviour("MonoBehaviour") {}
};

class ComboController : public MonoBehaviour {
  MW_BEHAVIOUR(ComboController)

 public:
  ComboController() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override {}

  ObjectHandle gameController;  // the object tagged "GameController"
  ObjectHandle player;          // the object tagged "PLAYER"
  std::vector<Combos> combos;

 private:
  bool reported_ = false;
};
