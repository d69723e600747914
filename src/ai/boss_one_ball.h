// AIBossOneBall: the boss's head, a behaviour of its own object. With
// "FollowScene" 0 it rides on the boss named "EnemyBossOneV4" while the
// player lives; each slam makes it hold, and "Delay" seconds later it falls
// straight down at 5 x "Speed" while the boss is frozen (its logic off). A
// landing on a breakable block breaks it, on terrain or spikes it returns to
// the boss at "Speed" and unfreezes it there; spikes also mark the boss's
// spikeHit (unfreezing it at once), which the boss's next prepare and slam
// turn into damage. It hits a player it falls on. Every contact leaves a
// "VFXPROJECTILEHIT".
//
// With "FollowScene" 1 or 2 it only rides on the object named
// "EnemyBossOneV3" or "EnemyBossOneV2" (the later stages), once one is there.
//
// Times are dt x time scale. The boss is held as a handle; once the slam of
// the boss's last hit point marks it finished, it ends itself.
//
// Calls: the Factory's finds, the boss's AIIntel, BreakingBehaviour::Break,
// the player's controller and health, the Animator. Called by: the frame, the
// contacts, AIBossOneSlam (holding, finished).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class AIBossOneBall : public MonoBehaviour {
  MW_CLASS(AIBossOneBall)

 public:
  AIBossOneBall();
  // A copy keeps the parameters; every field starts as after construction.
  AIBossOneBall* Clone() const override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;

  ObjectHandle boss;          // the object it rides on
  ObjectHandle playerObject;  // the object tagged "PLAYER"
  bool holding = false;       // a slam released it: it waits "Delay"
  bool falling = false;
  bool returning = false;
  bool finished = false;      // the boss is beaten: it ends itself
  float dropDelayTimer = 0.0f;  // seconds of the wait left

 private:
  bool reportedAnimator_ = false;
};
