// BreakingBehaviour: a wall or block with "Health" that a pounding player
// breaks on contact, and that enemy attacks and scripted camera actions break
// at once through Break. Broken, it is invisible and passable; with
// "WillRespawn" it comes back whole after "TimeTillRespawn" seconds of scaled
// time, and with "DestroyOnBreak" the break ends the object instead.
//
// Calls: the owner's Collider2D, SpriteRenderer and AudioSource (clip 0 is
// the break sound), the camera shake. Called by: the frame, the contacts,
// enemy attacks and camera actions (Break).
#pragma once

#include "core/mono_behaviour.h"

class BreakingBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(BreakingBehaviour)

 public:
  BreakingBehaviour();
  void Update() override;
  void OnCollisionEnter(GameObject* other) override;
  // Breaks a whole object at once and shakes the camera (0.5 units for
  // 0.1 s); does nothing on a broken one.
  void Break();

 private:
  // Passable, invisible, the sound, "IsBroken"; the object ends with "DestroyOnBreak".
  void Shatter();
};
