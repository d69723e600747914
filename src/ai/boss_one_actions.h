// The boss's first stage ("EnemyBossOne", and "EnemyBossOneV4" with its head):
//
//   AIBossOneHunt        "AI_HUNT": waits 2 s, walks to the player's x at
//                        "Speed", then "AI_PREPARE".
//   AIBossOnePrepare     "AI_PREPARE": owns five hazard spawners made at its
//                        start; each run flashes 0.5 s, winds up
//                        "SlamChargeTimer" seconds behind a warning light,
//                        runs one spawner for 3 s (every other run the
//                        projectile spawner, with the charge effect) and
//                        slams. A spike landing of the head slams at once.
//   AIBossOneSlam        "AI_ATTACK_SLAM": sets the boss's hit points from
//                        "Health" at its start; each entry makes the head
//                        hold and then drop; a spike landing costs a hit
//                        point ("AI_HURT") or, at the last, two seconds of
//                        explosions and "AI_DEATH"; else "AI_HUNT" after
//                        "SlamTime". Its body hits the player it touches.
//   AIBossOneHurt        "AI_HURT": smoke and particles for "SlamChargeTimer"
//                        seconds, then "AI_HUNT".
//   AIBossOneBombDrop, AIBossOneLaser, AIBossOneReposition: a hunt that drops
//                        bombs, a nine-way volley repeated `repeatCount`
//                        times, and a wait for a play-once animation; the
//                        boss has them but no state leads there.
//
// Every finish sets `restart`, so a state entered again begins over: the
// wind-up, the head's drop and the hurt each run on every cycle. Hit boxes do
// no harm in these states; damage comes from the head's spike landings (and
// AIIntel::TakeDamage). The objects the states make (spawners, warning light,
// smoke, the exploder) are held as handles and go with the boss, at any
// time scale. Times are dt x time scale unless noted.
//
// Calls: the Factory, the attack methods, MoveTowardsX, the spawners'
// ALaserDanger and logic flag, the head's AIBossOneBall, the AudioSource.
// Called by: AIIntel, the kind set-ups.
#pragma once

#include <string>
#include <vector>

#include "ai/ai_action.h"
#include "core/handle.h"

class AIBossOneHunt : public AIAction {
  MW_ACTION(AIBossOneHunt)

 public:
  using AIAction::AIAction;
  bool Update(AIIntel& intel) override;
};

class AIBossOneBombDrop : public AIBossOneHunt {
 public:
  static constexpr const char* kClassName = "AIBossOneBombDrop";
  const char* ClassName() const override { return kClassName; }
  AIBossOneBombDrop(const std::string& animationName, int soundIndex, float elapsed, float duration,
                    const std::string& nextState, bool restart, const std::string& responseName,
                    const std::string& attackMethod, const std::string& hitBoxPrefab)
      : AIBossOneHunt(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        attackMethod(attackMethod),
        hitBoxPrefab(hitBoxPrefab) {}
  AIBossOneBombDrop* Clone() const override;
  bool Update(AIIntel& intel) override;

  std::string attackMethod;
  std::string hitBoxPrefab;
  float dropInterval = 0.5f;  // seconds, unscaled
  float dropTimer = 0.0f;
};

class AIBossOneHurt : public AIAction {
 public:
  static constexpr const char* kClassName = "AIBossOneHurt";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  AIBossOneHurt* Clone() const override;
  ~AIBossOneHurt() override;
  bool Update(AIIntel& intel) override;
  void OnDestroy(AIIntel& intel) override;

  ObjectHandle smoke;  // "SmokeVFX", made on the first entry
};

class AIBossOneLaser : public AIAction {
  MW_ACTION(AIBossOneLaser)

 public:
  AIBossOneLaser(const std::string& animationName, int soundIndex, float elapsed, float duration,
                 const std::string& nextState, bool restart, const std::string& responseName,
                 const std::string& attackMethod, const std::string& hitBoxPrefab, int repeatCount)
      : AIAction(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        attackMethod(attackMethod),
        hitBoxPrefab(hitBoxPrefab),
        repeatCount(repeatCount) {}
  bool Update(AIIntel& intel) override;

  std::string attackMethod;
  std::string hitBoxPrefab;
  int shotCount = 0;    // volleys of this run so far
  int repeatCount = 0;  // a run fires repeatCount + 1 volleys
};

class AIBossOnePrepare : public AIAction {
 public:
  static constexpr const char* kClassName = "AIBossOnePrepare";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  // A copy has no spawners, light or pattern yet.
  AIBossOnePrepare* Clone() const override;
  ~AIBossOnePrepare() override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  void OnDestroy(AIIntel& intel) override;

  // The spawners in the order they are made (those whose prefab is missing
  // are left out).
  static const std::vector<std::string>& SpawnerPrefabs();

  std::vector<ObjectHandle> spawners;
  std::vector<float> spawnerDurations;  // seconds each spawner runs
  int patternIndex = 0;
  float patternTimer = 0.0f;
  float chargeTimer = 0.0f;  // seconds of the flash left
  bool alternate = false;    // this run uses the projectile spawner
  bool patternPending = true;
  ObjectHandle warningLight;

 private:
  // Every spawner still there: laser off, logic stopped.
  void StopSpawners();
  void EndAll();
};

class AIBossOneReposition : public AIAction {
  MW_ACTION(AIBossOneReposition)

 public:
  using AIAction::AIAction;
  bool Update(AIIntel& intel) override;
  void OnTriggerStay(AIIntel& intel, GameObject* other) override {}
};

class AIBossOneSlam : public AIAction {
 public:
  static constexpr const char* kClassName = "AIBossOneSlam";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  AIBossOneSlam* Clone() const override;
  ~AIBossOneSlam() override;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  void OnDestroy(AIIntel& intel) override;
  void OnTriggerEnter(AIIntel& intel, GameObject* other) override;
  void OnTriggerStay(AIIntel& intel, GameObject* other) override {}

  bool dying = false;
  float dyingTimer = 0.0f;     // seconds of the explosions so far
  ObjectHandle bossExploder;   // "BossExploderController1"
};
