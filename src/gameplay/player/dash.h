// Dash and SkillDictionary: two registered skill behaviours that scene text
// may still name. They load, start and update without error and move
// nothing: the player's dash is SkillControllerV2's. Each keeps the player
// (the object tagged "PLAYER") by handle; nothing reads it.
//
// Calls: FindWithTag. Called by: the main loop.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class PlayerController;

class Dash : public MonoBehaviour {
  MW_BEHAVIOUR(Dash)

 public:
  Dash() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override {}
  // The kept player's controller, or null.
  PlayerController* Controller() const;

  ObjectHandle player;  // the object tagged "PLAYER" at Start
};

class SkillDictionary : public MonoBehaviour {
  MW_BEHAVIOUR(SkillDictionary)

 public:
  SkillDictionary() : MonoBehaviour("SkillDictionary") {}
  void Start() override;
  PlayerController* Controller() const;
  // The kept player's Dash, or null when it has none.
  Dash* PlayerDash() const;

  ObjectHandle player;  // the object tagged "PLAYER" at Start
};
