// ZoneUnlockables: a coloured light gate ("Tag" 1 green, 2 blue, 3 red) on
// an object tagged "ZoneUnlockables". Closed it shows the image of its
// colour and blocks; a switch of its colour opens it for good: the open
// image and a trigger collider the player walks through. A colour other
// than 1 to 3 shows no coloured image, but still opens.
//
// Calls: the owner's SpriteRenderer and Collider2D, the texture table.
// Called by: the frame (Start), the switch that opens it (Refresh).
#pragma once

#include <cstdint>

#include "core/mono_behaviour.h"

class ZoneUnlockables : public MonoBehaviour {
  MW_BEHAVIOUR(ZoneUnlockables)

 public:
  ZoneUnlockables() : MonoBehaviour("ZoneUnlockables") { SetParameter("Tag", 0.0f); }
  void Start() override { Refresh(); }

  // Reads the colour from "Tag" again and shows the gate's state.
  void Refresh();

  int32_t colour = 0;
  bool open = false;

 private:
  bool reportedImage_ = false;
};
