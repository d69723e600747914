// RoomCollider: a trigger volume whose box, rounded down, becomes the room
// camera's room when the player enters it: once on entry and once more on
// the first overlapping step after it, then again after each exit and
// re-entry. Its box is its collider's current bounds.
//
// Calls: the room camera (CameraBehavour on the first "GameController"),
// the owner's collider. Called by: the physics step's trigger callbacks.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "gameplay/report_once.h"

class CameraBehavour;

class RoomCollider : public MonoBehaviour {
  MW_BEHAVIOUR(RoomCollider)

 public:
  RoomCollider() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;
  void OnTriggerStay(GameObject* other) override;
  void OnTriggerExit(GameObject* other) override;

  bool entered = false;
  bool stayed = false;
  ObjectHandle roomCamera;  // the "GameController" that carries the room camera

 private:
  void ApplyRoom();
  ReportOnce missing_;
};
