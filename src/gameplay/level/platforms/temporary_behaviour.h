// TemporaryBehaviour: a block that stays "TimeTillDisappear" seconds of
// scaled time (plus "HasDelay" x "DelayTime"), flashes to 0.8 grey every
// "FlashingFrequency" seconds during the second half of that stay, then
// disappears (invisible and passable, clip 0 of its AudioSource played) and,
// with "WillRespawn", comes back after "TimeTillRespawn" seconds, over and
// over. Each disappearance changes "DelayTime" (0 -> 1, else 0.5), so with
// the defaults the stays last T, T + 1, then T + 0.5 for good. All timing
// state lives in the float parameters. A source with no clips is silent.
//
// Calls: the owner's SpriteRenderer, Collider2D and AudioSource. Called by:
// the frame (Start, Update).
#pragma once

#include "core/mono_behaviour.h"

class TemporaryBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(TemporaryBehaviour)

 public:
  TemporaryBehaviour();
  void Update() override;

  float flashElapsed = 0.0f;  // seconds of scaled time into the flashing cycle
};
