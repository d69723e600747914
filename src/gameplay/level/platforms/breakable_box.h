// BreakableBox: a box the player's attacks break. Its sheet
// "breakboxspritesheet.dds" holds five frames in a row, 0 whole and 4
// broken; a hit by a hit box tagged "HITBOXTOENEMY" runs frames 0 to 3 at
// the renderer's own pace, then the box stays on frame 4 for good, greyed,
// drawn behind, and passable.
//
// Calls: the owner's SpriteRenderer and Collider2D, the Factory's texture
// table. Called by: the frame (Start, Update), the contacts.
#pragma once

#include <string>

#include "core/mono_behaviour.h"

class BreakableBox : public MonoBehaviour {
  MW_BEHAVIOUR(BreakableBox)

 public:
  BreakableBox() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;

  std::string sheetName = "breakboxspritesheet.dds";
  bool isBreaking = false;  // the break animation runs

 private:
  bool reportedSheet_ = false;
};
