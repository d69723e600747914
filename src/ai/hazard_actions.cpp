/*
 * Runs hazards that stay put or return to their place: a turret's wait, a timed laser and a spike
 * that moves out and back. Each Update advances one frame on values looked up by name in AIIntel,
 * and a true result reports the state as done. The restart flag marks a fresh run, in which timers
 * and directions are set up; the turret and the laser raise it again whenever they finish, while
 * the spike loops on its own timers.
 */
#include "ai/hazard_actions.h"

#include "ai/ai_intel.h"
#include "ai/attack_methods.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/player/player_controller.h"
#include "physics/raycast.h"

namespace {
float ScaledDt() { return GameTime.dt * GameTime.timeScale; }

// A value already present wins, so settings made before registration survive and registering twice
// changes nothing.
void RegisterDefault(AIIntel& intel, const char* name, float value) {
  if (!intel.floatParameters.count(name)) intel.SetParameter(name, value);
}
}  // namespace

// --- AITurretIdle ---------------------------------------------------------------------

void AITurretIdle::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "UserLineOfSight", 0.0f);
  RegisterDefault(intel, "UnitVecDirX", 0.0f);
  RegisterDefault(intel, "UnitVecDirY", -1.0f);
  RegisterDefault(intel, "MaxDistance", 8.0f);
  RegisterDefault(intel, "FrequencyDelay", 0.0f);
  RegisterDefault(intel, "FireRegardless", 0.0f);
}

void AITurretIdle::Start(AIIntel& intel) { duration = intel.ParamOrZero("FrequencyDelay"); }

bool AITurretIdle::Update(AIIntel& intel) {
  if (restart) {
    elapsed = 0.0f;
    nextState = "AI_IDLE";
  }
  // The frame that completes the delay still returns here, so looking starts one frame later.
  // After that elapsed stays past duration and the checks below repeat every frame until one
  // fires.
  if (elapsed < duration) {
    elapsed += ScaledDt();
    restart = false;
    return false;
  }
  auto fire = [this]() {
    nextState = "AI_ATTACK";
    restart = true;
    return true;
  };
  // Tested before the player is fetched, so such a turret fires even when there is no player.
  if (intel.ParamOrZero("FireRegardless") == 1.0f) return fire();
  GameObject* hero = intel.Player();
  if (!hero) {
    restart = true;  // the wait begins over
    return true;
  }
  if (intel.ParamOrZero("UserLineOfSight") == 1.0f) {
    const Vec2 aim(intel.ParamOrZero("UnitVecDirX"), intel.ParamOrZero("UnitVecDirY"));
    const float size = aim.Length();
    if (!(size > 0.0f)) return false;  // a zero aim sees nothing
    float reach = intel.ParamOrZero("MaxDistance");
    // Dividing by the length makes the reach independent of how the aim was entered: (3, 4) has
    // length 5 and becomes (0.6, 0.8). Terrain is among the tags so that a wall in front of the
    // player stops the shot.
    GameObject* first = RaycastNearestWithTags(intel.Position(), aim / size, reach, PlayerOrTerrainTagList());
    if (first && first->m_TagString == "PLAYER") return fire();
    return false;
  }
  const Vec2 p = hero->transform ? hero->transform->position : intel.Position();
  if ((p - intel.Position()).Length() < intel.sightRange && intel.CanSeePlayer(true)) return fire();
  return false;
}

// --- AIStaticLaserSpawner -------------------------------------------------------------

AIStaticLaserSpawner* AIStaticLaserSpawner::Clone() const {
  auto* copy = new AIStaticLaserSpawner(*this);
  // A copy made from a running spawner must wait out its own StartOffset.
  copy->offsetTimer = 0.0f;
  return copy;
}

void AIStaticLaserSpawner::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "StartOffset", 0.0f);
  RegisterDefault(intel, "Frequency", 1.0f);
  RegisterDefault(intel, "X_Dir", 0.0f);
  RegisterDefault(intel, "Y_Dir", -1.0f);
  RegisterDefault(intel, "LaserLength", 10.0f);
}

bool AIStaticLaserSpawner::Update(AIIntel& intel) {
  offsetTimer += GameTime.dt;  // unscaled: the offset is wall-clock seconds
  if (offsetTimer < intel.ParamOrZero("StartOffset")) return false;
  if (restart) {
    duration = 5.0f;
    const Vec2 direction(intel.ParamOrZero("X_Dir"), intel.ParamOrZero("Y_Dir"));
    // The 5 s cycle runs on even when nothing is fired, so a direction set later is picked up at
    // the next restart.
    if (direction.x == 0.0f && direction.y == 0.0f) {
      intel.ReportOnce("laser", "has a zero laser direction (\"X_Dir\", \"Y_Dir\"); it fires nothing");
    } else {
      AttackMethodTable().at("BasicLaserObstacle")
          ->Execute("AiStaticLaserSpawnerHitBox", intel.Position(), direction, intel.ParamOrZero("LaserLength"));
    }
    elapsed = 0.0f;
    restart = false;
  }
  elapsed += ScaledDt();
  if (elapsed > 5.0f) {
    restart = true;
    return true;
  }
  return false;
}

// --- AIRepeatableSpike ----------------------------------------------------------------

AIRepeatableSpike* AIRepeatableSpike::Clone() const {
  auto* copy = new AIRepeatableSpike(*this);
  copy->startMoveTimer = copy->moveOutTimer = copy->endMoveTimer = 0.0f;
  // Without this the copy would take its first start for a respawn and jump to the source's
  // origin.
  copy->hasOrigin = false;
  return copy;
}

void AIRepeatableSpike::RegisterParameters(AIIntel& intel) {
  for (const char* name : {"StartMoveMaxTimer", "WhileMoveMaxTimer", "EndMoveMaxTimer", "frontSpeed", "backSpeed",
                           "VectorDirX", "VectorDirY", "OffSetTimer"}) {
    RegisterDefault(intel, name, 0.0f);
  }
}

// Returns false on every path, so the spike never ends its own state. The timers form a chain:
// each one advances only once those before it have run out, and expired ones stay expired until
// the pull-back has arrived.
bool AIRepeatableSpike::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  const float dt = GameTime.dt;  // unscaled throughout
  if (restart) {
    direction = Vec2(intel.ParamOrZero("VectorDirX"), intel.ParamOrZero("VectorDirY"));
    startMoveTimer = moveOutTimer = endMoveTimer = 0.0f;
    if (!hasOrigin) {
      origin = t->position;
      hasOrigin = true;
    } else {
      // Begun over by a respawn: back to the first start, plus the respawn offset.
      t->position = origin + Vec2(intel.ParamOrZero("XOffsetRespawn"), 0.0f);
    }
    startPosition = t->position;
    restart = false;
  }
  // Not zeroed at restart here, so the offset, once waited out, does not delay later cycles.
  elapsed += dt;
  if (elapsed < intel.ParamOrZero("OffSetTimer")) return false;
  startMoveTimer += dt;
  if (startMoveTimer < intel.ParamOrZero("StartMoveMaxTimer")) return false;
  moveOutTimer += dt;
  if (moveOutTimer < intel.ParamOrZero("WhileMoveMaxTimer")) {
    // The direction is not normalised, so its length scales the speed: (0, 2) at frontSpeed 3
    // moves 6 units per second.
    t->position += direction * (intel.ParamOrZero("frontSpeed") * dt);
    return false;
  }
  endMoveTimer += dt;
  if (endMoveTimer < intel.ParamOrZero("EndMoveMaxTimer")) return false;
  if (MoveTowards(t->position, startPosition, intel.ParamOrZero("backSpeed") * dt, 0.1f)) {
    // Zeroing all three together starts the next cycle at its first wait; until then every frame
    // falls through to the pull-back again.
    startMoveTimer = moveOutTimer = endMoveTimer = 0.0f;
  }
  return false;
}

void AIRepeatableSpike::OnTriggerEnter(AIIntel& intel, GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  if (auto* controller = other->GetComponent<PlayerController>()) controller->hitPending = true;
}
