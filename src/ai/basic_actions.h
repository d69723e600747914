// The states of the walking enemies: idle, wander, hunt, ranged hunt,
// retreat, hurt, hurt with a health check, and death. Each moves its enemy
// by writing the Transform position and turns it with AIIntel::Turn.
//
// Time is dt x time scale unless a class says otherwise. "On entry" is the
// first update after `restart` was set; "finish" returns true with `restart`
// set, so the state begins over the next time. Because lookDirection is the
// opposite of facingSign, a state that turns toward a side probes and looks
// toward the other one: a hunter facing the player sees away from it.
//
// Calls: the senses of AIIntel, MoveTowardsX, the Factory ("VFXENEMYDEATH").
// Called by: AIIntel (Start, Update), the kind set-ups.
#pragma once

#include <string>

#include "ai/ai_action.h"

// Waits 1 or 2 s (drawn on each entry), then "AI_MOVE"; "AI_HUNT" as soon
// as the player is seen. With "EnableExitToMove" 0 it waits for sight alone.
// Its Start saves the enemy's home pose.
class AIIdle : public AIAction {
  MW_ACTION(AIIdle)

 public:
  using AIAction::AIAction;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
};

// Walks toward a point up to wanderRange / 2 away along x, then idles;
// stops at a wall or ledge on the look side; hunts on sight.
class AIMove : public AIAction {
  MW_ACTION(AIMove)

 public:
  AIMove(const std::string& animationName, int soundIndex, float elapsed, float duration,
         const std::string& nextState, bool restart, const std::string& responseName, float wanderSpeed,
         int wanderRange)
      : AIAction(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        wanderSpeed(wanderSpeed),
        wanderRange(wanderRange) {}
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  void PickTarget(AIIntel& intel);

  float wanderSpeed = 0.0f;  // world units per second
  int wanderRange = 0;       // world units; at least 1
};

// Faces the player and waits for it to come within attackRange ("AI_ATTACK");
// gives up after maxHuntTime, or after `duration` seconds without sight.
class AIHunt : public AIAction {
  MW_ACTION(AIHunt)

 public:
  AIHunt(const std::string& animationName, int soundIndex, float elapsed, float duration,
         const std::string& nextState, bool restart, const std::string& responseName, float maxHuntTime,
         float attackRange)
      : AIAction(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        maxHuntTime(maxHuntTime),
        attackRange(attackRange) {}
  bool Update(AIIntel& intel) override;
  // Turns toward the player; moveTarget := one unit before it on this side.
  virtual void AimAtPlayer(AIIntel& intel);
  virtual bool MoveStep(AIIntel& intel);
  // Within attackRange: nextState := "AI_ATTACK", true.
  virtual bool InAttackRange(AIIntel& intel);

  float huntTimer = 0.0f;    // seconds of this hunt
  float maxHuntTime = 0.0f;  // seconds
  float attackRange = 0.0f;  // world units
};

// The ranged hunt: within attackRange it goes to "AI_PREPARE".
class AIRangerHunt : public AIHunt {
 public:
  static constexpr const char* kClassName = "AIRangerHunt";
  const char* ClassName() const override { return kClassName; }
  AIRangerHunt* Clone() const override { return new AIRangerHunt(*this); }
  using AIHunt::AIHunt;
  bool InAttackRange(AIIntel& intel) override;
};

// Runs to retreatDistance beyond the player on its own side, at retreatSpeed
// per second of unscaled time, for at most `duration`.
class AIRetreat : public AIAction {
  MW_ACTION(AIRetreat)

 public:
  AIRetreat(const std::string& animationName, int soundIndex, float elapsed, float duration,
            const std::string& nextState, bool restart, const std::string& responseName, float retreatDistance,
            float retreatSpeed)
      : AIAction(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        retreatDistance(retreatDistance),
        retreatSpeed(retreatSpeed) {}
  bool Update(AIIntel& intel) override;
  void PickTarget(AIIntel& intel);

  float retreatDistance = 0.0f;  // world units
  float retreatSpeed = 0.0f;     // world units per second
};

// The base timer; the hit response that brings the enemy here sets `duration`.
class AIHurt : public AIAction {
  MW_ACTION(AIHurt)

 public:
  using AIAction::AIAction;
};

// Hurt, then "AI_HUNT", or "AI_RETREAT" once hit points are at most retreatHealth.
class AIHurtHealthCheck : public AIHurt {
 public:
  static constexpr const char* kClassName = "AIHurtHealthCheck";
  const char* ClassName() const override { return kClassName; }
  AIHurtHealthCheck* Clone() const override { return new AIHurtHealthCheck(*this); }
  AIHurtHealthCheck(const std::string& animationName, int soundIndex, float elapsed, float duration,
                    const std::string& nextState, bool restart, const std::string& responseName, int retreatHealth)
      : AIHurt(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        retreatHealth(retreatHealth) {}
  bool Update(AIIntel& intel) override;

  int retreatHealth = 0;
};

// Leaves "VFXENEMYDEATH" where the enemy stands, fades the sprite out over
// `duration` and then deactivates the object. Hit boxes change nothing.
class AIDeath : public AIAction {
  MW_ACTION(AIDeath)

 public:
  using AIAction::AIAction;
  bool Update(AIIntel& intel) override;
  void OnTriggerStay(AIIntel& intel, GameObject* other) override {}
};
