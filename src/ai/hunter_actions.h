// The hunters that chase the player on foot and fall back to a node path of
// the scene's path graph when the direct way is blocked:
//
//   AIHunterHunt    "EnemyHunter"'s chase: straight at the player, handing
//                   over to "AI_PATHFIND" when the player is above, the line
//                   is blocked, a wall or ledge is ahead or 3 s have passed.
//   AIPathFollow    "EnemyHunter"'s path walk: plans on entry and walks (or,
//                   without gravity, flies) node by node; a one-node path
//                   with a clear line is a straight flight to the player.
//   AIHunterHuntV2  "EnemyHunterV2", a charger: closes in, charges straight
//                   once it has covered `chargeDistance`, kills the player
//                   it catches (unless "DontKill" is 1), is stunned by a
//                   wall or another enemy, and walks a path when it cannot
//                   see the player.
//
// Speeds and the path timers run on the frame's dt alone, so they keep their
// pace in slow motion; the hunt's 3 s and the charge are on dt x time scale.
// Every finish sets `restart`, so the state begins over when entered again.
// AIHunterHunt and the path walk face the way they go, so their probes look
// the other way (the machine's look direction is opposite to its facing);
// the charger faces away from the player and so looks at it.
//
// Calls: FindPath, the senses of AIIntel, MoveTowards(X), the ray casts, the
// player's controller and health. Called by: AIIntel, the kind set-ups.
#pragma once

#include <deque>

#include "ai/ai_action.h"
#include "core/vec2.h"

class AIHunterHunt : public AIAction {
  MW_ACTION(AIHunterHunt)

 public:
  using AIAction::AIAction;
  bool Update(AIIntel& intel) override;
  // One step at the player; true (done) when the chase hands over.
  virtual bool ChaseStep(AIIntel& intel);

  float chaseTimer = 0.0f;  // seconds of scaled time since the state was entered
};

class AIPathFollow : public AIAction {
 public:
  static constexpr const char* kClassName = "AIPathFollow";
  const char* ClassName() const override { return kClassName; }
  AIPathFollow(const std::string& animationName, int soundIndex, float elapsed, float duration,
               const std::string& nextState, bool restart, const std::string& responseName, float walkSpeed)
      : AIAction(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        walkSpeed(walkSpeed) {}
  // A copy keeps the base and the walk speed; it has no path yet.
  AIPathFollow* Clone() const override;
  bool Update(AIIntel& intel) override;
  // One step along the path; true once it is walked (or empty).
  bool WalkPath(AIIntel& intel);

  float pathTimer = 0.0f;    // seconds (unscaled) of the straight flight
  std::deque<Vec2> path;     // front: the next node
  float walkSpeed = 0.0f;    // world units per second; 9 from every entry
  Vec2 goal;                 // the player's position when the path was planned
  bool directChase = false;  // a one-node path with a clear line: fly at the player
};

class AIHunterHuntV2 : public AIAction {
  MW_ACTION(AIHunterHuntV2)

 public:
  AIHunterHuntV2(const std::string& animationName, int soundIndex, float elapsed, float duration,
                 const std::string& nextState, bool restart, const std::string& responseName, float approachSpeed,
                 float chargeSpeed, float chargeDistance, float verticalTolerance)
      : AIAction(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        approachSpeed(approachSpeed),
        chargeSpeed(chargeSpeed),
        chargeDistance(chargeDistance),
        verticalTolerance(verticalTolerance) {}
  void RegisterParameters(AIIntel& intel) override;
  bool Update(AIIntel& intel) override;
  void Start(AIIntel& intel) override;
  // Another enemy touching it: the stun on its next update, pushed toward it.
  void OnTriggerEnter(AIIntel& intel, GameObject* other) override;

  // The straight charge along the look direction; true (done) when it ends.
  bool Charge(AIIntel& intel);
  void RequestPath(AIIntel& intel);
  // One step along the path; true when direct chasing may resume.
  bool FollowPath(AIIntel& intel);

  std::deque<Vec2> path;
  bool followingPath = false;
  float approachSpeed = 0.0f;       // world units per second
  float chargeSpeed = 0.0f;         // world units per second of scaled time
  float startX = 0.0f;              // x where the hunt was entered
  float chargeDistance = 0.0f;      // x covered before the charge begins
  float verticalTolerance = 0.0f;   // largest height difference chased directly
  bool charging = false;
  float enemyContactOffset = 0.0f;  // the touching enemy's x minus own x; 0: none
  bool holdingCatch = false;        // "DontKill": it holds the player it caught

 private:
  // The catch: clip 0, then the kill and the return home (or, with
  // "DontKill" 1, the hunt stays where it is).
  bool Catch(AIIntel& intel);
};
