// The boss's later stages, the minibosses of two scenes:
//
//   AIBossOneV2Follow  "EnemyBossOneV2"'s "AI_IDLE": an intro descent of
//                      "IntroYExit" at "IntroYDownSpeed" (its end becomes
//                      home), then a chase along x at a speed by the gap; it
//                      kills the player whose x comes within 0.5, whatever
//                      the heights, and goes home.
//   AIBossOneV2Slam    its "AI_ATTACK": waits for the slam animation, counts
//                      a spike contact as a hit point and breaks the tiles
//                      below on "ExtraTileDestroyCount" frames; at 0 hit
//                      points it drifts right for good. No transition of the
//                      stage leads here (the kill comes before the arrival).
//   AIBossOneV3        "EnemyBossOneV3"'s "AI_IDLE": walks from wall to wall
//                      (unmirrored), kills a player standing under it, and
//                      after "RepetitionCount" turns runs the "BALLONE" balls
//                      along their paths for "BallWeaponTime" seconds. Others
//                      lower its hit points; it shows each loss as a red
//                      flash with clip 0 and dies at 0.
//   AIBossOneV3Death   its "AI_DEATH": a death effect that drifts right with it.
//
// Times are dt x time scale. A stage dies at 0 hit points or below: a hit of
// 2 at 1 hit point must not leave it unbeatable.
//
// Calls: MoveTowards(X), the ray casts, BreakingBehaviour::Break, the balls'
// PlatformPathFollow "Speed", the Factory, the player's controller and
// health. Called by: AIIntel, the kind set-ups.
#pragma once

#include <vector>

#include "ai/ai_action.h"
#include "core/handle.h"
#include "core/vec2.h"

class AIBossOneV2Follow : public AIAction {
  MW_ACTION(AIBossOneV2Follow)

 public:
  using AIAction::AIAction;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  // A player straight below sends the stage home ("FollowForever" chases).
  void DropCheck(AIIntel& intel);

  Vec2 introTarget;  // where the intro descent ends
};

class AIBossOneV2Slam : public AIAction {
 public:
  static constexpr const char* kClassName = "AIBossOneV2Slam";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  AIBossOneV2Slam* Clone() const override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  void OnTriggerEnter(AIIntel& intel, GameObject* other) override { Touch(other); }
  void OnTriggerStay(AIIntel& intel, GameObject* other) override { Touch(other); }
  // The tiles under both sides of the stage: the nearer, or both when level.
  void BreakTiles(AIIntel& intel);

  int extraTileCount = 1;  // tile-breaking frames after the slam animation
  int tilesLeft = 0;
  bool spikeTouched = false;
  bool dying = false;

 private:
  void Touch(GameObject* other);
};

class AIBossOneV3 : public AIAction {
 public:
  static constexpr const char* kClassName = "AIBossOneV3";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  AIBossOneV3* Clone() const override;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  void WalkStep(AIIntel& intel);
  void StompCheck(AIIntel& intel);

  std::vector<ObjectHandle> balls;  // the "BALLONE" objects, found at Start
  int lastHealth = 0;
  bool walking = true;  // the walk phase; false: the ball phase
  int wallTurns = 0;
  int repetitionCount = 1;
  // `elapsed` is the ball phase's clock.

 private:
  void SetBallSpeed(float speed);
};

class AIBossOneV3Death : public AIAction {
 public:
  static constexpr const char* kClassName = "AIBossOneV3Death";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  AIBossOneV3Death* Clone() const override;
  bool Update(AIIntel& intel) override;
  void OnTriggerStay(AIIntel& intel, GameObject* other) override {}

  ObjectHandle deathEffect;
  bool effectMade = false;  // made once: the effect ends itself
};
