/*
 * Drives the boss stages frame by frame as state actions that share one AIIntel, which carries
 * position, facing, home and hit points from state to state. Start has to run before the first
 * Update, which relies on the fields it fills. An Update moves the boss, tests for the player or
 * for spikes, and returns false to stay in its state or finishes towards nextState. The Clone
 * methods wipe the run-time fields that a plain copy would carry over.
 */
#include "ai/boss_stage_actions.h"

#include <cmath>

#include "ai/action_support.h"
#include "ai/ai_intel.h"
#include "ai/attack_methods.h"
#include "core/factory.h"
#include "core/transform.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "gameplay/level/platforms/platform_path_follow.h"
#include "gameplay/player/player_controller.h"
#include "physics/raycast.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

using namespace ai_support;

namespace {

// The slam (or any play-once animation) has played to its end.
bool PlayOnceFinished(AIIntel& intel) {
  // A missing owner, animator or sprite counts as not finished, so the slam goes on waiting.
  Animator* animator = intel.owner ? intel.owner->animator : nullptr;
  SpriteRenderer* sprite = intel.owner ? intel.owner->spriteRenderer : nullptr;
  return animator && sprite && !animator->Locked() && sprite->playOnce;
}

// The hit flash of a lost hit point.
void Flash(AIIntel& intel) {
  intel.hitFlashTimer = 0.0f;
  if (SpriteRenderer* sprite = Sprite(intel)) sprite->colour[1] = 0.0f;
}

void BreakIfBreakable(GameObject* object) {
  // A ray may have found nothing, and terrain without a BreakingBehaviour is left standing.
  if (!object) return;
  if (auto* breaking = object->GetComponent<BreakingBehaviour>()) breaking->Break();
}

}  // namespace

// --- AIBossOneV2Follow ---------------------------------------------------------------

void AIBossOneV2Follow::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "Speed", 3.0f);
  RegisterDefault(intel, "Health", 3.0f);
  RegisterDefault(intel, "WallStopRange", 1.5f);
  // The switches are floats compared with exactly 1, so 0.5 counts as off.
  RegisterDefault(intel, "FollowForever", 0.0f);
  RegisterDefault(intel, "SingleSideMove", 0.0f);
  RegisterDefault(intel, "SingleSideDir", 1.0f);
  // "MaxDistance", "YOffset" and "ExtraTileDestroyCount" are also read by AIBossOneV2Slam, which
  // registers no defaults of its own.
  RegisterDefault(intel, "MaxDistance", 8.0f);
  RegisterDefault(intel, "YOffset", 1.0f);
  RegisterDefault(intel, "ExtraTileDestroyCount", 1.0f);
  RegisterDefault(intel, "IntroBool", 1.0f);
  RegisterDefault(intel, "IntroYExit", 7.0f);
  RegisterDefault(intel, "IntroYDownSpeed", 1.5f);
  RegisterDefault(intel, "MultiplierSpeed", 0.001f);
}

void AIBossOneV2Follow::Start(AIIntel& intel) {
  // Measured down from where the boss stands at Start: from y = 10 the default of 7 ends the
  // descent at y = 3.
  introTarget = intel.Position() - Vec2(0.0f, intel.ParamOrZero("IntroYExit"));
  intel.introPending = intel.ParamOrZero("IntroBool") == 1.0f;
}

bool AIBossOneV2Follow::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  // The early return keeps the kill test and the chase off until the descent has ended.
  if (intel.introPending) {
    if (MoveTowards(t->position, introTarget, intel.ParamOrZero("IntroYDownSpeed") * ScaledDt(), 0.1f)) {
      intel.homePosition = introTarget;
      intel.introPending = false;
    }
    restart = false;
    return false;
  }
  const Vec2 p = PlayerPosition(intel);
  if (std::fabs(p.x - t->position.x) < 0.5f) {
    // The pose goes back home only when KillPlayer reports a kill, but the state finishes either
    // way, with "AI_IDLE" replacing the next state given at set-up.
    if (KillPlayer(intel.Player())) {
      t->position = intel.homePosition;
      intel.lookDirection = intel.homeLookDirection;
      intel.facingSign = intel.homeFacingSign;
    }
    nextState = "AI_IDLE";
    return Finish(*this);
  }
  // A negative product means the player is behind: facing 1 at x = 5 with the player at x = 2
  // gives -3, so the boss turns.
  if (intel.facingSign * (p.x - t->position.x) < 0.0f) intel.Turn();
  // The gap is the difference of the distances from x = 0, as the chase
  // always measured it, not the distance between the two.
  const float gap = std::fabs(std::fabs(t->position.x) - std::fabs(p.x));
  const float speed = intel.ParamOrZero("Speed");
  const float pace = gap > 7.0f ? speed * 2.0f : gap > 2.0f ? speed : speed * 0.8f;
  // With "Speed" 3 and a gap of 8 the pace is 6; at a scaled dt of 0.02 and a multiplier of 0.001
  // the step is 0.12 + 0.008 = 0.128.
  const float step = pace * ScaledDt() + gap * intel.ParamOrZero("MultiplierSpeed");  // the second term is per frame
  bool arrived = false;
  if (intel.ParamOrZero("SingleSideMove") == 1.0f) {
    // One-sided movement ignores where the player is, so it never counts as arrived. A
    // "SingleSideDir" other than 1 means left.
    t->position.x += (intel.ParamOrZero("SingleSideDir") == 1.0f ? 1.0f : -1.0f) * step;
  } else {
    arrived = MoveTowardsX(t->position, p.x, step);
  }
  if (intel.ParamOrZero("FollowForever") == 1.0f) {
    DropCheck(intel);
    return false;
  }
  restart = arrived;
  return arrived;
}

void AIBossOneV2Follow::DropCheck(AIIntel& intel) {
  const Vec2 at = intel.Position();
  const Vec2 origin(at.x, at.y + intel.ParamOrZero("YOffset"));
  float reach = intel.ParamOrZero("MaxDistance");
  GameObject* below = RaycastNearestWithTags(origin, Vec2(0.0f, -1.0f), reach, PlayerTagList());
  // The tag alone is not enough, the object must carry a PlayerController too. The boss is only
  // moved; its facing stays and the player is not hurt here.
  if (below && below->m_TagString == "PLAYER" && GetComponentOf<PlayerController>(below)) {
    intel.SetPosition(intel.homePosition);
  }
}

// --- AIBossOneV2Slam -----------------------------------------------------------------

AIBossOneV2Slam* AIBossOneV2Slam::Clone() const {
  auto* copy = new AIBossOneV2Slam(*this);
  // Copied in mid-slam, tilesLeft or dying would make the new boss break tiles or drift away at
  // once.
  copy->extraTileCount = 1;
  copy->tilesLeft = 0;
  copy->spikeTouched = copy->dying = false;
  return copy;
}

void AIBossOneV2Slam::Start(AIIntel& intel) {
  // The cast drops the fraction, so 2.9 gives 2. Update finishes only by counting tilesLeft down
  // to 0, so the slam needs a count of at least 1 to end.
  extraTileCount = static_cast<int>(intel.ParamOrZero("ExtraTileDestroyCount"));
}

void AIBossOneV2Slam::Touch(GameObject* other) {
  if (!other) return;
  if (other->m_TagString == "PLAYER") {
    ContactHit(other);  // every frame of contact
  } else if (other->m_TagString == "SPIKE") {
    // Only noted here and counted when the animation ends, so many frames of contact in one slam
    // cost one hit point.
    spikeTouched = true;
  }
}

bool AIBossOneV2Slam::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  // Comes first so that a beaten boss breaks no tiles and never leaves this state.
  if (dying) {
    t->position += Vec2(1.0f, 0.0f) * (3.0f * ScaledDt());
    return false;
  }
  if (restart) nextState = "AI_IDLE";
  if (tilesLeft > 0) {
    BreakTiles(intel);
    tilesLeft -= 1;
    if (tilesLeft == 0) return Finish(*this);
    restart = false;
    return false;
  }
  if (PlayOnceFinished(intel)) {
    // Arms the tile frames for the following updates: with a count of 1, the tiles break and the
    // state finishes on the next frame.
    tilesLeft = extraTileCount;
    if (spikeTouched) {
      Flash(intel);
      intel.hitPoints -= 1;
      if (intel.hitPoints <= 0) {
        dying = true;
      } else {
        spikeTouched = false;
      }
    }
  }
  restart = false;
  return false;
}

void AIBossOneV2Slam::BreakTiles(AIIntel& intel) {
  const Vec2 at = intel.Position();
  const float yOffset = intel.ParamOrZero("YOffset");
  const float maxDistance = intel.ParamOrZero("MaxDistance");
  const Vec2 down(0.0f, -1.0f);
  float rightDistance = maxDistance, leftDistance = maxDistance;
  GameObject* right = RaycastNearestWithTag(Vec2(at.x + 0.5f, at.y + yOffset), down, rightDistance, "TERRAIN");
  GameObject* left = RaycastNearestWithTag(Vec2(at.x - 0.5f, at.y + yOffset), down, leftDistance, "TERRAIN");
  // Both rays start at the same height, so their distances compare directly: right 2 and left 3
  // breaks the right tile, 2 and 2 breaks both.
  if (rightDistance == leftDistance) {
    BreakIfBreakable(right);
    BreakIfBreakable(left);  // the same tile twice breaks once
  } else {
    BreakIfBreakable(rightDistance < leftDistance ? right : left);
  }
}

// --- AIBossOneV3 ---------------------------------------------------------------------

AIBossOneV3* AIBossOneV3::Clone() const {
  auto* copy = new AIBossOneV3(*this);
  copy->balls.clear();
  copy->walking = true;
  copy->wallTurns = 0;
  copy->repetitionCount = 1;
  return copy;
}

void AIBossOneV3::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "Speed", 3.0f);
  RegisterDefault(intel, "BallSpeed", 5.0f);
  RegisterDefault(intel, "BallWeaponTime", 5.0f);
  RegisterDefault(intel, "Health", 5.0f);
  RegisterDefault(intel, "MaxDistance", 16.0f);
  RegisterDefault(intel, "WallSideLengthDetect", 3.0f);
  RegisterDefault(intel, "RepetitionCount", 2.0f);
  RegisterDefault(intel, "Ballfirst?", 0.0f);
}

void AIBossOneV3::SetBallSpeed(float speed) {
  for (const ObjectHandle& handle : balls) {
    // A ball without a PlatformPathFollow is skipped. A speed of 0 ends the ball phase.
    if (auto* path = GetComponentOf<PlatformPathFollow>(handle.Get())) path->SetParameter("Speed", speed);
  }
}

void AIBossOneV3::Start(AIIntel& intel) {
  intel.wallProbeLength = intel.ParamOrZero("WallSideLengthDetect");
  repetitionCount = static_cast<int>(intel.ParamOrZero("RepetitionCount"));
  // Setting both together keeps the first Update from taking the starting health for a loss.
  intel.hitPoints = lastHealth = static_cast<int>(intel.ParamOrZero("Health"));
  balls.clear();
  for (GameObject* ball : FindObjectsByGameObjectName("BALLONE")) balls.emplace_back(ball);
  if (intel.ParamOrZero("Health") == 1.0f) {
    walking = false;  // the last hit point starts with the balls running
    SetBallSpeed(intel.ParamOrZero("BallSpeed"));
  }
  elapsed = 0.0f;
}

bool AIBossOneV3::Update(AIIntel& intel) {
  animationName = "AINewBoss";
  // Hit points are lowered from outside, so a loss shows only as a difference from the last value
  // seen. The fade resumes on the next frame without a change.
  if (intel.hitPoints != lastHealth) {
    lastHealth = intel.hitPoints;
    SetGreenBlue(intel, 0.0f);
    SetParticleEmitter(intel, "ParticleEmitter2", false);
    SetParticleEmitter(intel, "ParticleEmitter3", false);
    PlayClip(intel, 0);
    if (intel.hitPoints <= 0) {
      nextState = "AI_DEATH";
      return Finish(*this);
    }
  } else if (SpriteRenderer* sprite = Sprite(intel)) {
    if (sprite->colour[1] < 1.0f) {
      sprite->colour[2] += ScaledDt();  // the red fades over a second
      sprite->colour[1] = sprite->colour[2];
    } else {
      SetParticleEmitter(intel, " ", false);  // names no emitter: all off
    }
  }
  if (walking) {
    WalkStep(intel);
  } else {
    // An elapsed of exactly 0 marks the first frame of the ball phase; the reset below lets the
    // next phase start the balls again.
    if (elapsed == 0.0f) SetBallSpeed(intel.ParamOrZero("BallSpeed"));
    elapsed += ScaledDt();
    if (elapsed > intel.ParamOrZero("BallWeaponTime")) {
      elapsed = 0.0f;
      walking = true;
      SetBallSpeed(0.0f);
    }
  }
  restart = false;
  return false;
}

void AIBossOneV3::WalkStep(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return;
  if (intel.IsWallAhead()) {
    // The stage turns without mirroring its sprite.
    intel.facingSign = -intel.facingSign;
    intel.lookDirection.x = -intel.lookDirection.x;
    // The turn comes before this test, so the boss walks away from the wall once the balls stop.
    // With a count of 2, the first two walls raise wallTurns to 2 and the third starts the ball
    // phase.
    if (wallTurns >= repetitionCount) {
      walking = false;
      wallTurns = 0;
      return;
    }
    wallTurns += 1;
  }
  t->position += intel.lookDirection * (intel.ParamOrZero("Speed") * ScaledDt());
  StompCheck(intel);
}

void AIBossOneV3::StompCheck(AIIntel& intel) {
  const Vec2 at = intel.Position();
  float reach = intel.ParamOrZero("MaxDistance");
  GameObject* below =
      RaycastNearestWithTags(Vec2(at.x, at.y + 1.5f), Vec2(0.0f, -1.0f), reach, PlayerOrTerrainTagList());
  // Only the nearest hit counts, so terrain between the boss and the player shields the player.
  if (below && below->m_TagString == "PLAYER") KillPlayer(below);
}

// --- AIBossOneV3Death ----------------------------------------------------------------

AIBossOneV3Death* AIBossOneV3Death::Clone() const {
  auto* copy = new AIBossOneV3Death(*this);
  copy->deathEffect.Reset();
  copy->effectMade = false;
  return copy;
}

bool AIBossOneV3Death::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  // The flag is tested and not the handle, so no second effect is made after the first has ended.
  if (!effectMade) {
    deathEffect = ObjectHandle(SpawnAt(intel, "VFXENEMYDEATH", t->position));
    effectMade = true;
    restart = false;
  }
  t->position += Vec2(1.0f, 0.0f) * (3.0f * ScaledDt());  // it drifts right for good
  MoveObject(deathEffect.Get(), t->position);
  return false;
}
