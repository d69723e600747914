// Enemy attacks: three spawners of hit-box prefabs, found by name, and the
// attack state that fires one of them each time it is entered.
//
//   "BasicMeleeAttack"   the box 1.5 units out along the direction
//   "BasicRangeAttack"   the box 1 unit out; a MovingAttackBox gets the direction
//   "BasicLaserObstacle" the beam 1 unit out, as long as the way to the
//                        nearest terrain allows (at most the length given)
//
// Every spawned box is turned to its direction: angle = -(atan2 in degrees,
// wrapped into [0, 360)). The hit box's own AttackBox then does the damage.
//
// Calls: Factory::Instantiate, RaycastFirstWithTag, the hit-box kinds.
// Called by: AIAttack, the laser spawner, the later boss stages.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ai/ai_action.h"
#include "core/vec2.h"

class GameObject;

class AttackMethod {
 public:
  virtual ~AttackMethod() = default;
  // Makes the prefab, places and turns it; the new object, or null when the
  // prefab is missing (the store reports it) or the direction is zero where
  // the method needs one. `length` matters only to the laser.
  virtual GameObject* Execute(const std::string& prefab, const Vec2& origin, const Vec2& direction,
                              float length) const = 0;
};

class MethodMeleeAtt : public AttackMethod {
 public:
  GameObject* Execute(const std::string& prefab, const Vec2& origin, const Vec2& direction, float length) const override;
};

class MethodRangeAtt : public AttackMethod {
 public:
  GameObject* Execute(const std::string& prefab, const Vec2& origin, const Vec2& direction, float length) const override;
};

class MethodStaticLaserAtt : public AttackMethod {
 public:
  // A zero direction fires nothing; the ray and the beam use its unit vector.
  GameObject* Execute(const std::string& prefab, const Vec2& origin, const Vec2& direction, float length) const override;
};

// "BasicLaserObstacle", "BasicMeleeAttack", "BasicRangeAttack".
const std::map<std::string, const AttackMethod*>& AttackMethodTable();

// The tag lists ray casts accept: {"PLAYER"} and {"PLAYER", "TERRAIN"}.
const std::vector<std::string>& PlayerTagList();
const std::vector<std::string>& PlayerOrTerrainTagList();

// The angle a spawned box takes for a direction, in degrees: 0 for (1, 0),
// -90 for (0, 1), -180 for (-1, 0), -270 for (0, -1).
float AttackAngle(const Vec2& direction);

// The attack state: on each entry it fires its method at the player (or
// along the fixed "UnitVecDirX"/"UnitVecDirY" when "UserLineOfSight" is 1).
// A turret's attack lasts `duration` ("FrequencyDelay" when the enemy has
// it); another enemy's lasts `duration` under a looping animation and, under
// a play-once one, until its own animation has started.
class AIAttack : public AIAction {
  MW_ACTION(AIAttack)

 public:
  AIAttack(const std::string& animationName, int soundIndex, float elapsed, float duration,
           const std::string& nextState, bool restart, const std::string& responseName,
           const std::string& attackMethod, const std::string& hitBoxPrefab)
      : AIAction(animationName, soundIndex, elapsed, duration, nextState, restart, responseName),
        attackMethod(attackMethod),
        hitBoxPrefab(hitBoxPrefab) {}
  bool Update(AIIntel& intel) override;

  std::string attackMethod;  // key into AttackMethodTable
  std::string hitBoxPrefab;  // the prefab the method makes

 private:
  void Fire(AIIntel& intel);
};
