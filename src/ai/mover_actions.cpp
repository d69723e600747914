/*
 * Moves three kinds of enemy and deals their contact damage: one that drifts at the player through
 * terrain, a walker with a spreading ring attack, and a shielded one that rushes in a straight
 * line. Start copies tuning values out of AIIntel and Update advances one frame. The walk and the
 * ring are separate states sharing MaxTime and SpreadSpeed, so the walk can tell whether the ring
 * would reach the player. Deaths go straight through ChangeState, while the walk and the ring hand
 * over by returning true.
 */
#include "ai/mover_actions.h"

#include <cmath>
#include <iostream>

#include "ai/action_support.h"
#include "ai/ai_intel.h"
#include "ai/attack_methods.h"
#include "core/transform.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "particles/generators.h"
#include "particles/particle_system.h"
#include "physics/raycast.h"
#include "render/sprite_renderer.h"

using namespace ai_support;

namespace {

// Spikes and lava end the enemy: its clip, the burst and smoke emitters (the
// smoke left on), then the death state.
void DieByHazard(AIAction& action, AIIntel& intel, int clip) {
  StartClipOnce(action, intel, clip);
  action.SetParticleEmitter(intel, "ParticleEmitter2", false);
  action.SetParticleEmitter(intel, "ParticleEmitter3", false);
  // Switched directly because the trigger handlers that call this return nothing and so cannot
  // report a next state.
  intel.ChangeState("AI_DEATH");
}

float DistanceToPlayer(AIIntel& intel) { return (PlayerPosition(intel) - intel.Position()).Length(); }

}  // namespace

// --- AIBoo -------------------------------------------------------------------------

AIBoo* AIBoo::Clone() const {
  auto* copy = new AIBoo(*this);
  // The copy sleeps until the player comes near it, even if its source was already chasing.
  copy->awake = false;
  return copy;
}

void AIBoo::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "ProximityStart", 8.0f);
  RegisterDefault(intel, "Speed", 3.0f);
}

// Speed and range are read here once, so changing the parameters later has no effect until the
// next Start. The range is kept in the sightRange of AIIntel, where Update reads it.
void AIBoo::Start(AIIntel& intel) {
  awake = false;
  speed = intel.ParamOrZero("Speed");
  intel.sightRange = intel.ParamOrZero("ProximityStart");
}

bool AIBoo::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  const Vec2 p = PlayerPosition(intel);
  TurnToSign(intel, p.x > t->position.x ? 1.0f : -1.0f);
  if (!awake) {
    // Once set this is not tested again, so the player cannot shake it off by leaving the range.
    // With a range of 8, a player at exactly 8 leaves it asleep and one at 7.9 wakes it; it moves
    // from the next frame.
    awake = (p - t->position).Length() < intel.sightRange;  // no line of sight needed
    return false;
  }
  // Straight through terrain, stopping 1 unit short.
  if (MoveTowards(t->position, p, speed * ScaledDt(), 1.0f)) {
    ContactHit(intel.Player());
    // Dying right after the hit makes it a single blow; otherwise the hit would repeat on every
    // frame spent in reach.
    intel.ChangeState("AI_DEATH");
  }
  return false;
}

// --- AIGoombaMove ------------------------------------------------------------------

AIGoombaMove* AIGoombaMove::Clone() const {
  auto* copy = new AIGoombaMove(*this);
  // A copy taken during the wind-up would otherwise begin by finishing its source's attack.
  copy->dischargeTimer = 0.0f;
  return copy;
}

void AIGoombaMove::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "startOffsetTime", 0.0f);
  RegisterDefault(intel, "StartSpeedLeftRight", -3.0f);
  RegisterDefault(intel, "AllowLedgeFall", 1.0f);
  RegisterDefault(intel, "walldetectionrange", 1.0f);
  RegisterDefault(intel, "timerafterdischarge", 1.0f);
}

void AIGoombaMove::Start(AIIntel& intel) {
  // Here elapsed is a countdown: Update lowers it to zero before the first step.
  elapsed = intel.ParamOrZero("startOffsetTime");
  // Only the size counts, so -3 and 3 walk alike; the direction comes from the look.
  walkSpeed = std::fabs(intel.ParamOrZero("StartSpeedLeftRight"));
  allowLedgeFall = intel.ParamOrZero("AllowLedgeFall") == 1.0f;
  // The first walk goes against the look the machine set, the sprite unturned.
  intel.facingSign = -intel.facingSign;
  intel.lookDirection.x = -intel.lookDirection.x;
  intel.wallProbeLength = intel.ParamOrZero("walldetectionrange");
}

bool AIGoombaMove::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  const float windUp = intel.ParamOrZero("timerafterdischarge");
  // While the wind-up runs the enemy neither walks nor looks for the player, so the attack follows
  // even if the player has left. The nextState set when the wind-up began is the one used here.
  if (dischargeTimer > 0.0f) {
    dischargeTimer -= ScaledDt();
    // T - timer / T, as the glow was always faded (from 0 up to 1 for T = 1).
    if (windUp != 0.0f) SetGreenBlue(intel, windUp - dischargeTimer / windUp);
    restart = dischargeTimer < 0.0f;
    return dischargeTimer < 0.0f;
  }
  if (restart) {
    nextState = "AI_IDLE";
    restart = false;
  }
  // The radius the ring will have when it is full grown: MaxTime 2 and SpreadSpeed 2 give 2 units.
  // AIGoombaLoadAttack registers both; if neither is set they read 0 and the walk never attacks.
  const float ringReach = intel.ParamOrZero("MaxTime") * intel.ParamOrZero("SpreadSpeed") * 0.5f;
  if (DistanceToPlayer(intel) < ringReach) {
    nextState = "AI_ATTACK";
    dischargeTimer = windUp;
    SetGreenBlue(intel, 0.0f);
    restart = false;
    return false;
  }
  // Placed after the range test, so an enemy still waiting to walk can already attack.
  if (elapsed > 0.0f) {
    elapsed -= ScaledDt();
    return false;
  }
  // A wall always turns it, a ledge only when falling is not allowed. Turning comes before the
  // step, so the step already goes the new way.
  if (intel.IsWallAhead() || (!allowLedgeFall && intel.IsLedgeAhead())) intel.Turn();
  // Facing and look have opposite signs in this machine, hence the negation.
  intel.FaceDirection(intel.lookDirection.x > 0.0f ? -1.0f : 1.0f);
  t->position += intel.lookDirection * (walkSpeed * ScaledDt());
  return false;
}

void AIGoombaMove::OnTriggerEnter(AIIntel& intel, GameObject* other) {
  if (other && (other->m_TagString == "SPIKE" || other->m_TagString == "Lava")) DieByHazard(*this, intel, 0);
}

// --- AIGoombaLoadAttack ------------------------------------------------------------

AIGoombaLoadAttack* AIGoombaLoadAttack::Clone() const {
  auto* copy = new AIGoombaLoadAttack(*this);
  copy->afterAttackTimer = 1.0f;
  return copy;
}

// The walk reads MaxTime and SpreadSpeed as well, so changing them also changes the distance at
// which it decides to attack.
void AIGoombaLoadAttack::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "MaxTime", 2.0f);
  RegisterDefault(intel, "AfterAttackTime", 2.0f);
  RegisterDefault(intel, "SpreadSpeed", 2.0f);
}

void AIGoombaLoadAttack::Reset(AIIntel& intel) { SetParticleEmitter(intel, "", false); }

// Only draws the ring; Update tests for hits by itself, so an enemy without particles still hurts
// the player. With a spread of 2 the radius is 1 after one second and the particles live 0.5 s. A
// generator that is absent or of another type leaves its part unchanged.
void AIGoombaLoadAttack::ShapeRing(AIIntel& intel, float spreadSpeed) {
  ParticleSystem* effect = intel.owner ? intel.owner->particleSystem : nullptr;
  if (!effect || !effect->particleSystem) {
    intel.ReportOnce("particles", "has no ParticleSystem; its ring is not drawn");
    return;
  }
  using particles::generators::BasicTimeGen;
  using particles::generators::RoundPosGen;
  if (auto round = std::dynamic_pointer_cast<RoundPosGen>(effect->FindGenerator(emitterName, "RoundPosGen"))) {
    round->m_radX = round->m_radY = spreadSpeed * elapsed * 0.5f;
  }
  if (auto life = std::dynamic_pointer_cast<BasicTimeGen>(effect->FindGenerator(emitterName, "BasicTimeGen"))) {
    life->m_minTime = life->m_maxTime = elapsed * 0.5f;
  }
}

bool AIGoombaLoadAttack::Update(AIIntel& intel) {
  const float spread = intel.ParamOrZero("SpreadSpeed");
  if (restart) {
    ringHitDone = false;
    // A ring cut short (a respawn, a forced change) would leave its age
    // behind and the next one would start part-grown: every entry starts a
    // new ring.
    elapsed = 0.0f;
  }
  // Tests the whole disc, not just its edge, and reaches 0.25 beyond the drawn radius: a spread of
  // 2 after one second hits within 1.25. The flag limits each ring to one hit.
  if (!ringHitDone && DistanceToPlayer(intel) < (spread * elapsed + 0.5f) * 0.5f) {
    ringHitDone = true;
    ContactHit(intel.Player());
  }
  // The exact comparison holds because restart assigns 0 just above, so this setup runs on the
  // first frame of a ring.
  if (elapsed == 0.0f) {
    animationName = "AIRangerHunt";
    afterAttackTimer = intel.ParamOrZero("AfterAttackTime");
    SetParticleEmitter(intel, "ParticleEmitter4", false);
  }
  ShapeRing(intel, spread);
  elapsed += ScaledDt();
  if (elapsed >= intel.ParamOrZero("MaxTime")) {
    SetParticleEmitter(intel, "", false);
    // The pause starts counting only once the ring is full grown, while elapsed grows on. With
    // MaxTime 2 and AfterAttackTime 2 the state lasts about 4 s.
    afterAttackTimer -= ScaledDt();
    if (afterAttackTimer <= 0.0f) {
      elapsed = 0.0f;
      return Finish(*this);
    }
    ringHitDone = true;  // nothing is hit during the pause
    animationName = "AIRangerStun";
  }
  restart = false;
  return false;
}

void AIGoombaLoadAttack::OnTriggerEnter(AIIntel& intel, GameObject* other) {
  if (other && other->m_TagString == "SPIKE") DieByHazard(*this, intel, 0);
}

// --- AIJuggernaut ------------------------------------------------------------------

AIJuggernaut* AIJuggernaut::Clone() const {
  auto* copy = new AIJuggernaut(*this);
  // The copied handle names the source's shield. Keeping it would let the copy's destructor end a
  // shield that is still in use.
  copy->shield.Reset();
  copy->charging = false;
  return copy;
}

// The shield is an object of its own in the scene, so it must be ended explicitly; OnDestroy does
// the same for an owner that goes first.
AIJuggernaut::~AIJuggernaut() { EndObject(shield); }

void AIJuggernaut::RegisterParameters(AIIntel& intel) {
  RegisterDefault(intel, "HorizontalWallDetect", 1.0f);
  RegisterDefault(intel, "HorizontalPlayerDetect", 8.0f);
  RegisterDefault(intel, "ChargeTime", 1.0f);
  RegisterDefault(intel, "MoveDirection", -1.0f);
  RegisterDefault(intel, "Speed", 5.0f);
  RegisterDefault(intel, "MoreDangerous", 0.0f);
}

void AIJuggernaut::Start(AIIntel& intel) {
  shield = ObjectHandle(SpawnAt(intel, "JugShield", intel.Position()));
  // A countdown, held until the charge begins; above zero is the wind-up, at or below it the rush.
  elapsed = intel.ParamOrZero("ChargeTime");
  speed = intel.ParamOrZero("Speed");
  // Read though no state registers it, so it reads 0 unless the prefab sets it.
  intel.wallProbeLength = intel.ParamOrZero("walldetectionrange");
}

void AIJuggernaut::OnDestroy(AIIntel& intel) { EndObject(shield); }

bool AIJuggernaut::Update(AIIntel& intel) {
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  if (GameObject* s = shield.Get()) {
    // The shield is moved here every frame, whether the enemy waits, winds up or rushes.
    MoveObject(s, t->position);
    if (s->spriteRenderer) {
      float& alpha = s->spriteRenderer->colour[3];
      alpha += ScaledDt();
      if (alpha > 1.0f) alpha = 0.0f;  // a pulse of one second
    }
  }
  const bool dangerous = intel.ParamOrZero("MoreDangerous") == 1.0f;
  if (!charging) {
    SetParticleEmitter(intel, "", false);
    animationName = "AIMeleeIdle";
    if (dangerous) SetGreenBlue(intel, 1.0f);
    const float detect = intel.ParamOrZero("HorizontalPlayerDetect");
    // The distance test spares the ray while the player is far off. The ray runs along the look,
    // so a player behind the enemy or hidden by terrain does not start the charge.
    if (intel.Player() && DistanceToPlayer(intel) < detect) {
      float reach = detect;
      GameObject* seen = RaycastNearestWithTags(t->position, intel.lookDirection, reach, PlayerOrTerrainTagList());
      DebugLine(t->position, t->position + intel.lookDirection * reach);
      // Update does not clear this again: after the first sighting the enemy winds up and rushes
      // back and forth without needing to see the player.
      if (seen && seen->m_TagString == "PLAYER") charging = true;
    }
    return false;
  }
  if (dangerous) SetGreenBlue(intel, 0.0f);
  if (DistanceToPlayer(intel) < 1.0f) ContactHit(intel.Player());
  // Counted in plain frame time, as is the rush, while the shield's pulse uses scaled time.
  elapsed -= PlainDt();
  if (elapsed > 0.0f) {
    StartClipOnce(*this, intel, 4);
    SetParticleEmitter(intel, "ParticleEmitter0", true);
    SetEmitterActive(intel, true);
  } else {
    StartClipOnce(*this, intel, 5);
    SetParticleEmitter(intel, "ParticleEmitter1", false);
    animationName = "AIMeleeAttack";
    t->position += intel.lookDirection * (speed * PlainDt());
    // Runs after the step, so the probe starts from the new position.
    WallCheck(intel);
  }
  return false;
}

// Looks for terrain along the look at the enemy's own height, up to HorizontalWallDetect. A
// breakable wall is broken without slowing the rush; another one turns the enemy round.
void AIJuggernaut::WallCheck(AIIntel& intel) {
  const Vec2 at = intel.Position();
  float reach = intel.ParamOrZero("HorizontalWallDetect");
  GameObject* wall = RaycastFirstWithTag(at, intel.lookDirection, reach, "TERRAIN");
  DebugLine(at, at + intel.lookDirection * reach);
  if (!wall) return;
  std::cout << "calling hit exist " << std::endl;
  if (auto* breaking = wall->GetComponent<BreakingBehaviour>()) {
    breaking->Break();  // it rushes on through
    return;
  }
  animationName = "AIMeleeIdle";
  intel.Turn();
  // Back above zero, so Update returns to the wind-up: a ChargeTime of 1 gives 2 s before it
  // rushes the other way.
  elapsed = 2.0f * intel.ParamOrZero("ChargeTime");
}

void AIJuggernaut::OnTriggerEnter(AIIntel& intel, GameObject* other) {
  if (!other) return;
  if (other->m_TagString == "PLAYER") {
    // Touching the player hurts in every phase, unlike the distance test in Update, which applies
    // only while charging.
    ContactHit(other);
  } else if (other->m_TagString == "SPIKE" || other->m_TagString == "Lava") {
    DieByHazard(*this, intel, 1);
  }
}
