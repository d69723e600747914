// ZoneUnlocker: the switch of the coloured gates ("Unlock" 1 green, 2 blue,
// 3 red). At Start it takes every gate (objects tagged "ZoneUnlockables")
// whose colour, as the gate set it in its own Start, equals "Unlock"; so the
// gates must come before their switch in the scene. Struck by one of the
// player's attacks (a hit box tagged "HITBOXTOENEMY") it turns off and
// opens those gates; striking it again changes nothing.
//
// Owns: handles to the gates (the Factory owns them).
// Calls: the finds, the gates' ZoneUnlockables, the owner's SpriteRenderer.
// Called by: the frame (Start), the contacts.
#pragma once

#include <cstdint>
#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class ZoneUnlocker : public MonoBehaviour {
  MW_BEHAVIOUR(ZoneUnlocker)

 public:
  ZoneUnlocker() : MonoBehaviour("SkillUnlock") { SetParameter("Unlock", 0.0f); }
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;

  // Reads the colour from "Unlock" again and shows the switch.
  void Refresh();

  int32_t colour = 0;
  bool used = false;
  std::vector<ObjectHandle> candidates;  // every gate when Start ran
  std::vector<ObjectHandle> gates;       // the candidates of this switch's colour

 private:
  bool reportedImage_ = false;
};
