// ScrollingBG: a background that scrolls up for ever in four groups of
// pieces, by tag: "BG" at 2 units a second, "ELwall", "ELTrack" and "ELBG" at
// 4, each a fixed 1/60 of that a frame whatever the frame time or time
// scale. A piece that passes the top of the view (as it was at Start) by its
// group's margin goes one piece height below the group's lowest piece (never
// above y = 0), so each group loops.
//
// Owns: handles to the pieces found at Start. Calls: the finds, the camera
// record, the window size. Called by: the frame (Start, Update).
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class ScrollingBG : public MonoBehaviour {
  MW_BEHAVIOUR(ScrollingBG)

 public:
  ScrollingBG() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;

  // Moves one group up by speed x 1/60 and re-stacks the pieces that passed
  // the view top plus `margin`.
  void ScrollGroup(const std::vector<ObjectHandle>& group, float speed, float margin);

  std::vector<ObjectHandle> bg, elWall, elTrack, elBg;
  std::vector<GameObject*> passed;  // scratch: the pieces that passed this call
  float scrollSpeed = 5.0f;         // world units per second
  float viewTop = 0.0f;             // world y of the view's top edge at Start
};
