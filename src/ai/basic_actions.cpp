/*
 * Runs walking enemies one state at a time: an Update returns false to be called again, or ends
 * through Finish with the next state's name already in nextState. The states share AIIntel:
 * PickTarget and AimAtPlayer write its moveTarget and turn the enemy, and later frames step x
 * toward that point through StepX. The restart flag marks an entry, so per-run clocks and targets
 * are renewed in that block before they are used.
 */
#include "ai/basic_actions.h"

#include <algorithm>

#include "ai/ai_intel.h"
#include "core/factory.h"
#include "core/random.h"
#include "core/timer.h"
#include "core/transform.h"
#include "render/sprite_renderer.h"

namespace {
float ScaledDt() { return GameTime.dt * GameTime.timeScale; }

// Sets `restart` and reports the finish.
bool Finish(AIAction& action) {
  action.restart = true;
  return true;
}

// Steps the enemy's x toward `targetX`; true once it was within 0.1.
bool StepX(AIIntel& intel, float targetX, float step) {
  Transform* t = intel.OwnTransform();
  // Without a Transform this counts as arrived, so a caller finishes instead of waiting for a
  // point it cannot reach.
  if (!t) return true;
  return MoveTowardsX(t->position, targetX, step);
}
}  // namespace

// --- AIIdle ---------------------------------------------------------------------------

void AIIdle::RegisterParameters(AIIntel& intel) {
  // The count tests keep a value that was set beforehand; only an absent one gets the default.
  if (!intel.floatParameters.count("EnableExitToMove")) intel.SetParameter("EnableExitToMove", 1.0f);
  if (!intel.floatParameters.count("FlipScaleX")) intel.SetParameter("FlipScaleX", 0.0f);
}

void AIIdle::Start(AIIntel& intel) {
  intel.homePosition = intel.Position();
  intel.homeFacingSign = intel.facingSign;
  intel.homeLookDirection = intel.lookDirection;
}

bool AIIdle::Update(AIIntel& intel) {
  // An earlier run may have left "AI_HUNT" here, so the timed exit is named again before the sight
  // test can override it.
  if (restart) nextState = "AI_MOVE";
  if (intel.CanSeePlayer(false)) {
    nextState = "AI_HUNT";
    return Finish(*this);
  }
  if (intel.ParamOrZero("EnableExitToMove") == 0.0f) {
    restart = false;
    return false;
  }
  if (restart) {
    duration = static_cast<float>(RandomInt() % 2 + 1);  // 1 or 2 seconds
    elapsed = 0.0f;
    restart = false;
  }
  elapsed += ScaledDt();
  if (elapsed > duration) return Finish(*this);
  return false;
}

// --- AIMove ---------------------------------------------------------------------------

void AIMove::Start(AIIntel& intel) { PickTarget(intel); }

void AIMove::PickTarget(AIIntel& intel) {
  const int range = std::max(1, wanderRange);  // a range of 0 would divide by zero
  // With wanderRange 6 the remainder 0 to 5 becomes an offset of -3 to 2; with 1 it is 0, and the
  // target is where the enemy stands.
  const int c = RandomInt() % range - range / 2;
  const Vec2 at = intel.Position();
  intel.moveTarget = Vec2(at.x + static_cast<float>(c), at.y);
  if ((intel.facingSign > 0.0f && c < 0) || (intel.facingSign < 0.0f && c > 0)) intel.Turn();
}

bool AIMove::Update(AIIntel& intel) {
  if (restart) {
    nextState = "AI_IDLE";
    PickTarget(intel);
    restart = false;
  }
  if (intel.CanSeePlayer(false)) {
    nextState = "AI_HUNT";
    return Finish(*this);
  }
  // A wall or ledge skips the step and falls through to Finish, so a blocked walk ends short of
  // its target.
  if (!intel.IsLedgeAhead() && !intel.IsWallAhead()) {
    if (!StepX(intel, intel.moveTarget.x, wanderSpeed * ScaledDt())) return false;
  }
  return Finish(*this);
}

// --- AIHunt and AIRangerHunt ----------------------------------------------------------

void AIHunt::AimAtPlayer(AIIntel& intel) {
  GameObject* hero = intel.Player();
  if (!hero || !hero->transform) return;
  const Vec2 p = hero->transform->position;
  // For a player at x 10, an enemy at 4 aims for 9 and one at 15 aims for 11. Equal x takes the
  // else branch.
  if (p.x > intel.Position().x) {
    if (intel.facingSign < 0.0f) intel.Turn();
    intel.moveTarget = Vec2(p.x - 1.0f, p.y);
  } else {
    if (intel.facingSign > 0.0f) intel.Turn();
    intel.moveTarget = Vec2(p.x + 1.0f, p.y);
  }
}

bool AIHunt::InAttackRange(AIIntel& intel) {
  GameObject* hero = intel.Player();
  // With no player the hunt ends too, and nextState keeps the "AI_HUNT" given on entry.
  if (!hero || !hero->transform) return true;
  if ((hero->transform->position - intel.Position()).Length() < attackRange) {
    nextState = "AI_ATTACK";
    return true;
  }
  return false;
}

// The inherited MoveStep reaches this through the virtual call, so the rest of the hunt is shared.
bool AIRangerHunt::InAttackRange(AIIntel& intel) {
  GameObject* hero = intel.Player();
  if (!hero || !hero->transform) return true;
  if ((hero->transform->position - intel.Position()).Length() < attackRange) {
    nextState = "AI_PREPARE";
    return true;
  }
  return false;
}

bool AIHunt::MoveStep(AIIntel& intel) {
  if (InAttackRange(intel)) return Finish(*this);
  // A negative dot product means moveTarget lies behind the look direction; the enemy then aims
  // afresh and takes no step this frame.
  if (!intel.IsLedgeAhead() && !intel.IsWallAhead() &&
      Dot(intel.moveTarget - intel.Position(), intel.lookDirection) >= 0.0f) {
    if (StepX(intel, intel.moveTarget.x, 1.75f * ScaledDt())) {
      nextState = "AI_HUNT";
      return Finish(*this);
    }
    return false;
  }
  nextState = "AI_HUNT";
  AimAtPlayer(intel);
  return false;
}

bool AIHunt::Update(AIIntel& intel) {
  if (restart) {
    AimAtPlayer(intel);
    nextState = "AI_HUNT";
    elapsed = 0.0f;
    huntTimer = 0.0f;
    restart = false;
  }
  const float dt = ScaledDt();
  if (intel.CanSeePlayer(false)) {
    elapsed = 0.0f;
  } else {
    elapsed += dt;
  }
  huntTimer += dt;
  // Sight resets elapsed but not huntTimer, so a player in plain view still cannot prolong the
  // hunt past maxHuntTime. Tested before MoveStep, an expired hunt goes idle even within attack
  // range.
  if (huntTimer > maxHuntTime || elapsed > duration) {
    nextState = "AI_IDLE";
    return Finish(*this);
  }
  return MoveStep(intel);
}

// --- AIRetreat ------------------------------------------------------------------------

void AIRetreat::PickTarget(AIIntel& intel) {
  GameObject* hero = intel.Player();
  if (!hero || !hero->transform) return;
  const Vec2 p = hero->transform->position;
  // With the player at x 10 and retreatDistance 6, an enemy at 12 runs to 16 and one at 8 runs to
  // 4.
  if (intel.Position().x > p.x) {
    if (intel.facingSign < 0.0f) intel.Turn();
    intel.moveTarget = Vec2(p.x + retreatDistance, p.y);
  } else {
    if (intel.facingSign > 0.0f) intel.Turn();
    intel.moveTarget = Vec2(p.x - retreatDistance, p.y);
  }
}

bool AIRetreat::Update(AIIntel& intel) {
  if (restart) {
    PickTarget(intel);
    elapsed = 0.0f;
    restart = false;
  }
  elapsed += ScaledDt();
  if (elapsed > duration) return Finish(*this);
  if (intel.IsLedgeAhead() || intel.IsWallAhead()) return Finish(*this);
  // The run is on the frame's dt: a retreat is not slowed by slow motion.
  if (StepX(intel, intel.moveTarget.x, retreatSpeed * GameTime.dt)) return Finish(*this);
  return false;
}

// --- AIHurtHealthCheck ----------------------------------------------------------------

bool AIHurtHealthCheck::Update(AIIntel& intel) {
  if (restart) nextState = "AI_HUNT";
  // Tested on every update, so hit points lost during the hurt can still change the exit.
  if (intel.hitPoints <= retreatHealth) nextState = "AI_RETREAT";
  return RunBaseTimer();
}

// --- AIDeath --------------------------------------------------------------------------

bool AIDeath::Update(AIIntel& intel) {
  GameObject* owner = intel.owner;
  // The effect depends on elapsed being 0, so this must come before the clock advances.
  if (elapsed == 0.0f && FactoryInstance) {
    GameObject* effect = nullptr;
    try {
      effect = FactoryInstance->Instantiate("VFXENEMYDEATH");
    } catch (const std::exception&) {
      // The store has reported the missing prefab.
    }
    if (effect) {
      if (effect->transform) effect->transform->position = intel.Position();
      effect->SyncBounds();
    }
  }
  if (restart) {
    elapsed = 0.0f;
    restart = false;
  }
  elapsed += ScaledDt();
  if (elapsed > duration) {
    restart = true;
    if (owner) owner->m_IsActive = 0;
  }
  // Alpha falls in a line: with duration 2, 0.5 s gives 0.75. The zero test guards the division.
  if (owner && owner->spriteRenderer && duration != 0.0f) {
    owner->spriteRenderer->colour[3] = (duration - elapsed) / duration;
  }
  return false;
}
