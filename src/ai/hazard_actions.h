// The states of enemies that do not walk: the turret's wait before it fires
// (its firing state is an AIAttack), the static laser spawner, and the spike
// that pushes out, waits and pulls back for ever.
//
// Calls: the ray casts, the attack methods, the player's PlayerController.
// Called by: AIIntel, the kind set-ups.
#pragma once

#include "ai/ai_action.h"
#include "core/vec2.h"

// Waits "FrequencyDelay" seconds, then looks every frame and goes to
// "AI_ATTACK" when: "FireRegardless" is 1; or "UserLineOfSight" is 1 and the
// ray along ("UnitVecDirX", "UnitVecDirY"), "MaxDistance" long, meets the
// player before terrain; or otherwise the player is in sight in any direction.
class AITurretIdle : public AIAction {
  MW_ACTION(AITurretIdle)

 public:
  using AIAction::AIAction;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
};

// Fires a "BasicLaserObstacle" with "AiStaticLaserSpawnerHitBox" along
// ("X_Dir", "Y_Dir"), at most "LaserLength" long, every 5 s of scaled time,
// the first after "StartOffset" seconds of unscaled time.
class AIStaticLaserSpawner : public AIAction {
 public:
  static constexpr const char* kClassName = "AIStaticLaserSpawner";
  const char* ClassName() const override { return kClassName; }
  AIStaticLaserSpawner* Clone() const override;
  using AIAction::AIAction;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;

  float offsetTimer = 0.0f;  // seconds, unscaled; never reset
};

// Pushes out along ("VectorDirX", "VectorDirY") at "frontSpeed" for
// "WhileMoveMaxTimer" seconds after waiting "StartMoveMaxTimer", holds for
// "EndMoveMaxTimer", pulls back to its start at "backSpeed", and again; the
// first cycle waits "OffSetTimer" more. Every time here is the frame's dt, so
// slow motion does not slow it. A player touching it gets a pending hit.
//
// A respawn brings it back to where it first started, whatever its home
// became meanwhile: a home taken at a checkpoint while it stood out would
// otherwise become its new start and the spike would creep further out.
class AIRepeatableSpike : public AIAction {
 public:
  static constexpr const char* kClassName = "AIRepeatableSpike";
  const char* ClassName() const override { return kClassName; }
  AIRepeatableSpike* Clone() const override;
  using AIAction::AIAction;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void OnTriggerEnter(AIIntel& intel, GameObject* other) override;

  Vec2 direction;
  Vec2 startPosition;
  float startMoveTimer = 0.0f;  // seconds, unscaled
  float moveOutTimer = 0.0f;
  float endMoveTimer = 0.0f;
  bool hasOrigin = false;  // `origin` holds the first start
  Vec2 origin;
};
