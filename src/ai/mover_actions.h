// Enemies that move by rules of their own:
//
//   AIBoo               "EnemyBoo": a ghost that always faces the player,
//                       wakes once the player is within "ProximityStart",
//                       then flies straight at it through everything, hits it
//                       1 unit short and dies.
//   AIGoombaMove        "EnemyGoomba"'s patrol: walks, turns at walls (and,
//                       unless "AllowLedgeFall" is 1, at ledges); with the
//                       player within the ring's reach it stops, glows red
//                       and fades back over "timerafterdischarge" seconds,
//                       then attacks.
//   AIGoombaLoadAttack  "EnemyGoomba"'s shock ring: a particle ring that grows
//                       at "SpreadSpeed" for "MaxTime" seconds and hits the
//                       player once when it reaches it, then a pause of
//                       "AfterAttackTime" seconds.
//   AIJuggernaut        "EnemyJuggernaut": a shielded charger that waits for
//                       the player along its look direction, then winds up
//                       and rushes from wall to wall for the rest of its
//                       life, breaking breakable blocks on the way.
//
// Spikes ("SPIKE") and lava ("Lava") kill the walker, the juggernaut and (spikes
// only) the ring with a clip and the death effects. Times are dt x time scale
// except the juggernaut's wind-up and rush, which keep their pace in slow motion.
//
// Calls: the senses, MoveTowards, the ray casts, the Factory ("JugShield"),
// the owner's ParticleSystem and SpriteRenderer, BreakingBehaviour::Break, the
// player's controller. Called by: AIIntel, the kind set-ups.
#pragma once

#include "ai/ai_action.h"
#include "core/handle.h"

class AIBoo : public AIAction {
 public:
  static constexpr const char* kClassName = "AIBoo";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  // A copy keeps the speed and starts asleep.
  AIBoo* Clone() const override;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;

  float speed = 0.0f;  // world units per second of scaled time
  bool awake = false;
};

class AIGoombaMove : public AIAction {
 public:
  static constexpr const char* kClassName = "AIGoombaMove";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  AIGoombaMove* Clone() const override;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  void OnTriggerEnter(AIIntel& intel, GameObject* other) override;

  float walkSpeed = 0.0f;  // world units per second
  bool allowLedgeFall = false;
  float dischargeTimer = 0.0f;  // seconds of the wind-up left
  // `elapsed` counts the start delay down.
};

class AIGoombaLoadAttack : public AIAction {
 public:
  static constexpr const char* kClassName = "AIGoombaLoadAttack";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  AIGoombaLoadAttack* Clone() const override;
  void RegisterParameters(AIIntel& intel) override;
  // Every emitter off (the enemy's start and every respawn).
  void Reset(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void OnTriggerEnter(AIIntel& intel, GameObject* other) override;

  float afterAttackTimer = 1.0f;  // seconds of the pause left
  bool ringHitDone = false;
  // `elapsed` is the ring's age.

 private:
  // The ring's radius and the particles' life follow its age.
  void ShapeRing(AIIntel& intel, float spreadSpeed);
};

class AIJuggernaut : public AIAction {
 public:
  static constexpr const char* kClassName = "AIJuggernaut";
  const char* ClassName() const override { return kClassName; }
  using AIAction::AIAction;
  // A copy keeps the speed; no shield, not charging.
  AIJuggernaut* Clone() const override;
  // The shield goes with the enemy, whatever the time scale.
  ~AIJuggernaut() override;
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  void OnDestroy(AIIntel& intel) override;
  void OnTriggerEnter(AIIntel& intel, GameObject* other) override;
  // The rush's wall ray: a breakable block breaks, any other wall turns it
  // round for a new wind-up of twice "ChargeTime".
  void WallCheck(AIIntel& intel);

  ObjectHandle shield;  // the "JugShield" made at Start
  float speed = 0.0f;   // world units per second
  bool charging = false;
  // `elapsed` counts the wind-up down.
};
