/*
 * Turns an enemy's attack state into a hit-box object in the world. On entry, AIAttack::Update
 * calls Fire, which chooses a direction, looks the attack method up by name and lets it spawn,
 * place and turn the prefab. A failed spawn comes back as null, and each method then stops. After
 * firing, Update decides when the attack is over, either by the base timer or by watching the
 * animationRequested flag that the state machine clears.
 */
#include "ai/attack_methods.h"

#include <cmath>

#include "ai/ai_intel.h"
#include "core/factory.h"
#include "core/transform.h"
#include "gameplay/hit_boxes.h"
#include "physics/raycast.h"
#include "render/sprite_renderer.h"

namespace {

// The prefab as a new live object, or null when it is not shipped (the
// store reports the name once).
GameObject* Spawn(const std::string& prefab) {
  if (!FactoryInstance) return nullptr;
  try {
    return FactoryInstance->Instantiate(prefab);
  } catch (const std::exception&) {
    return nullptr;
  }
}

void Place(GameObject& object, const Vec2& position) {
  if (object.transform) object.transform->position = position;
  object.SyncBounds();
}

void TurnTo(GameObject& object, const Vec2& direction) {
  if (object.transform) object.transform->angle = AttackAngle(direction);
}

}  // namespace

// Only the direction counts, not its length. The wrap comes before the sign change, so results run
// from 0 down towards -360: (1, 1) gives 45 and returns -45, while (1, -1) gives -45, wraps to 315
// and returns -315.
float AttackAngle(const Vec2& direction) {
  // The product in single precision, the division by the written-out pi in double.
  const float degreesTimesPi = std::atan2(direction.y, direction.x) * 180.0f;
  float deg = static_cast<float>(static_cast<double>(degreesTimesPi) / 3.14159265);
  if (deg < 0.0f) deg += 360.0f;
  return -deg;
}

GameObject* MethodMeleeAtt::Execute(const std::string& prefab, const Vec2& origin, const Vec2& direction,
                                    float length) const {
  GameObject* box = Spawn(prefab);
  if (!box) return nullptr;
  Place(*box, origin + direction * 1.5f);
  TurnTo(*box, direction);
  return box;
}

GameObject* MethodRangeAtt::Execute(const std::string& prefab, const Vec2& origin, const Vec2& direction,
                                    float length) const {
  GameObject* box = Spawn(prefab);
  if (!box) return nullptr;
  Place(*box, origin + direction);
  AttackBox* attack = box->GetComponent<AttackBox>();
  // A box without an AttackBox is still returned, placed but not turned.
  if (!attack) return box;
  if (auto* moving = dynamic_cast<MovingAttackBox*>(attack)) moving->direction = direction;
  TurnTo(*box, direction);
  return box;
}

GameObject* MethodStaticLaserAtt::Execute(const std::string& prefab, const Vec2& origin, const Vec2& direction,
                                          float length) const {
  const float size = direction.Length();
  // Tested before the prefab is made, so a zero direction leaves no unplaced object behind.
  if (!(size > 0.0f)) return nullptr;  // no way to point the beam
  const Vec2 unit = direction / size;
  GameObject* beam = Spawn(prefab);
  if (!beam) return nullptr;
  // The start moves by the direction as given, while the ray uses the unit vector: (0, 2) starts
  // the beam 2 units up and casts along (0, 1).
  const Vec2 start = origin + direction;
  Place(*beam, start);
  AttackBox* attack = beam->GetComponent<AttackBox>();
  if (!attack) return beam;
  float reach = length;
  RaycastFirstWithTag(start, unit, reach, "TERRAIN");  // a hit shortens the beam to the terrain
  if (auto* laser = dynamic_cast<StaticLaserRetractable*>(attack)) {
    laser->length = reach;
    laser->growthRate = 6.0f;
    laser->lifetime = 0.1f;
    laser->direction = unit;
  }
  if (beam->transform) beam->transform->scale.x = 0.0f;  // it grows from nothing
  TurnTo(*beam, direction);
  return beam;
}

const std::map<std::string, const AttackMethod*>& AttackMethodTable() {
  // The methods hold no data, so one object of each kind can be shared. Being static, they stay
  // valid for the pointers in the table.
  static const MethodMeleeAtt melee;
  static const MethodRangeAtt range;
  static const MethodStaticLaserAtt laser;
  static const std::map<std::string, const AttackMethod*> table = {
      {"BasicLaserObstacle", &laser}, {"BasicMeleeAttack", &melee}, {"BasicRangeAttack", &range}};
  return table;
}

const std::vector<std::string>& PlayerTagList() {
  static const std::vector<std::string> tags = {"PLAYER"};
  return tags;
}

const std::vector<std::string>& PlayerOrTerrainTagList() {
  static const std::vector<std::string> tags = {"PLAYER", "TERRAIN"};
  return tags;
}

// --- AIAttack -------------------------------------------------------------------------

void AIAttack::Fire(AIIntel& intel) {
  Vec2 direction;
  if (intel.ParamOrZero("UserLineOfSight") == 1.0f) {
    direction = Vec2(intel.ParamOrZero("UnitVecDirX"), intel.ParamOrZero("UnitVecDirY"));
    if (direction.x == 0.0f && direction.y == 0.0f) {
      intel.ReportOnce("aim", "has \"UserLineOfSight\" 1 with a zero aim (\"UnitVecDirX\", \"UnitVecDirY\"); it fires nothing");
      return;
    }
  } else {
    // Player() is used here without a test; Update returns before calling Fire when there is no
    // player.
    const Vec2 d = intel.Player()->transform ? intel.Player()->transform->position - intel.Position() : Vec2();
    const float dist = d.Length();
    // A player standing on the enemy: the attack goes the way the enemy faces.
    direction = dist > 0.0f ? d / dist : Vec2(intel.facingSign, 0.0f);
  }
  auto method = AttackMethodTable().find(attackMethod);
  if (method == AttackMethodTable().end()) {
    intel.ReportOnce("method:" + attackMethod, "names no attack method \"" + attackMethod + "\"; it fires nothing");
    return;
  }
  method->second->Execute(hitBoxPrefab, intel.Position(), direction, 0.0f);
}

bool AIAttack::Update(AIIntel& intel) {
  if (restart) {
    // Read again on each entry, so a changed value counts from the next attack.
    auto delay = intel.floatParameters.find("FrequencyDelay");
    if (delay != intel.floatParameters.end()) duration = delay->second;
    if (!intel.Player()) return true;  // nothing to aim at; the next entry tries again
    Fire(intel);
  }
  // The machine starts no animation for a turret and so does not clear its request; the wait below
  // would not end, and the timer decides instead.
  if (intel.owner && intel.owner->m_Name == "EnemyTurret") return RunBaseTimer();
  const SpriteRenderer* shown = intel.owner ? intel.owner->spriteRenderer : nullptr;
  if (!shown || !shown->playOnce) return RunBaseTimer();
  // A play-once attack lasts until the machine has started its animation.
  const bool finished = !intel.animationRequested;
  // False while waiting, so the attack does not fire again in later frames; true on finishing, so
  // the next entry fires. The machine plays the animation before it runs the action, so an attack
  // can fire and finish in one Update.
  restart = finished;
  return finished;
}
