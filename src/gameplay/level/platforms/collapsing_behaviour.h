// CollapsingBehaviour: a platform that starts to flash once the grounded
// player stands on it, collapses (invisible and passable) after
// "TimeTillCollapse" seconds of scaled time and, with "WillRespawn", is whole
// again "TimeTillRespawn" seconds later. The object is never deactivated.
//
// Calls: the owner's Collider2D, SpriteRenderer and AudioSource (clip 0 is
// the collapse sound), the player's PlayerController. Called by: the frame
// and the contacts.
#pragma once

#include "core/mono_behaviour.h"

class SpriteRenderer;

class CollapsingBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(CollapsingBehaviour)

 public:
  CollapsingBehaviour();
  void Start() override;
  void Update() override;
  void OnCollisionEnter(GameObject* other) override;
  void OnCollisionStay(GameObject* other) override;

  // The owner's renderer: found by Start and again by every Update, so a
  // copy or a removed component never leaves it pointing at another object's.
  SpriteRenderer* spriteRenderer = nullptr;
  float flashTimer = 0.0f;  // seconds of scaled time into the current flash period

 private:
  void StoodOnBy(GameObject* other);
};
