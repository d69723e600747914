// TriggerLogic: a transit door of the level sequence. Its tag says what it
// is: "Door" an exit that opens (clip 0 and the "TransitDoor" animation,
// "flippedTransitDoor" when the sprite is flipped, once) and hands over;
// "In" the entrance, drawn closed, that never hands over; any other tag (the
// key of the level it leads to) an exit that hands over without opening.
// The hand-over: when the object named "Player" enters and the player's
// SceneManager is not already going on, the door sets `goOn`, moves the
// manager's `levelKey` into `previousLevel` and puts its own tag in
// `levelKey`. The player leaving any door's zone locks its input until the
// level sequence frees it. "HasPlayedOpen" is the level sequence's to read
// and set. A player without a SceneManager skips the hand-over (said once).
//
// Holds a handle to the player found at Start (found again when gone).
// Calls: the owner's SpriteRenderer, AudioSource and Animator, the player's
// SceneManager and PlayerController. Called by: the frame (Start), the
// contacts.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class PlayerController;
class SceneManager;

class TriggerLogic : public MonoBehaviour {
  MW_BEHAVIOUR(TriggerLogic)

 public:
  TriggerLogic() : MonoBehaviour("MonoBehaviour") { SetParameter("HasPlayedOpen", 0.0f); }
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;
  void OnTriggerExit(GameObject* other) override;

  ObjectHandle player;  // the object tagged "PLAYER"
  bool opened = false;

 private:
  GameObject* Player();
  bool reportedNoManager_ = false;
  bool reportedImage_ = false;
  bool reportedNoAnimation_ = false;
};
