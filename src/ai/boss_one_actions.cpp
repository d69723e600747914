/*
 * Runs the first boss as a cycle of states that name one another through nextState. The slam and
 * the head work through flags: the slam sets the head's holding to make it drop, and a spike
 * landing comes back as intel.spikeHit. Prepare cuts itself short on that flag but leaves it set,
 * because the slam clears it and takes the hit point. Effects and spawners outlive single updates
 * in ObjectHandles, which Clone empties so that a copy never ends objects belonging to its source.
 */
#include "ai/boss_one_actions.h"

#include <algorithm>
#include <memory>

#include "ai/action_support.h"
#include "ai/ai_intel.h"
#include "ai/attack_methods.h"
#include "ai/boss_one_ball.h"
#include "core/factory.h"
#include "core/random.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "particles/particle_system.h"
#include "particles/updaters.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

using namespace ai_support;

namespace {

// Where the warning light, the smoke and the exploder wait out of sight.
const Vec2 kFarAway(9999.0f, 9999.0f);

// Fires the named method when the table has it.
void Fire(const std::string& method, const std::string& prefab, const Vec2& origin, const Vec2& direction) {
  const auto& table = AttackMethodTable();
  auto it = table.find(method);
  if (it != table.end()) it->second->Execute(prefab, origin, direction, 0.0f);
}

// The head the slam drops: the first active "AIBossOneBall" object's behaviour.
AIBossOneBall* Head() { return GetComponentOf<AIBossOneBall>(FindByGameObjectName("AIBossOneBall")); }

}  // namespace

// --- AIBossOneHunt and AIBossOneBombDrop --------------------------------------------

bool AIBossOneHunt::Update(AIIntel& intel) {
  if (restart) {
    elapsed = 0.0f;
    restart = false;
  }
  elapsed += ScaledDt();
  // elapsed is reset only on entry, so once 2 s have passed each later frame goes on to the walk.
  if (elapsed < 2.0f) return false;
  nextState = "AI_PREPARE";
  Transform* t = intel.OwnTransform();
  if (!t) return false;
  // The player's x is read again every frame, so the boss follows a moving player. Speed 3 with a
  // dt of 0.02 at time scale 1 gives a step of 0.06.
  if (MoveTowardsX(t->position, PlayerPosition(intel).x, GameTime.dt * intel.ParamOrZero("Speed") * GameTime.timeScale)) {
    return Finish(*this);
  }
  return false;
}

AIBossOneBombDrop* AIBossOneBombDrop::Clone() const {
  auto* copy = new AIBossOneBombDrop(*this);
  copy->dropInterval = 0.5f;
  return copy;
}

bool AIBossOneBombDrop::Update(AIIntel& intel) {
  animationName = "AINewBoss";
  // This has to precede the base Update, which clears restart.
  if (restart) dropTimer = 0.0f;
  dropTimer += PlainDt();
  // The excess is discarded: with a dt of 0.2 the timer reads 0.2, 0.4, 0.6, drops a bomb on the
  // third frame and starts from 0.
  if (dropTimer > dropInterval) {
    dropTimer = 0.0f;
    Fire(attackMethod, hitBoxPrefab, intel.Position(), Vec2(0.0f, -1.0f));  // a bomb below the boss
  }
  return AIBossOneHunt::Update(intel);
}

// --- AIBossOneHurt -----------------------------------------------------------------

AIBossOneHurt* AIBossOneHurt::Clone() const {
  auto* copy = new AIBossOneHurt(*this);
  // With the handle kept, the destructors of both copies would end the same smoke object.
  copy->smoke.Reset();
  return copy;
}

AIBossOneHurt::~AIBossOneHurt() { EndObject(smoke); }

void AIBossOneHurt::OnDestroy(AIIntel& intel) { EndObject(smoke); }

bool AIBossOneHurt::Update(AIIntel& intel) {
  const Vec2 at = intel.Position();
  if (restart) {
    // Smoke is made only when the handle holds none; later hurts bring back the object parked by
    // the previous one.
    if (!smoke.Get()) {
      GameObject* made = SpawnAt(intel, "SmokeVFX", at);
      if (made && made->spriteRenderer) made->spriteRenderer->sortingLayerId = 100;
      smoke = ObjectHandle(made);
    }
    SetParticleEmitter(intel, "ParticleEmitter2", false);
    SetParticleEmitter(intel, "ParticleEmitter3", false);
    nextState = "AI_HUNT";
    restart = false;
    elapsed = 0.0f;
  }
  MoveObject(smoke.Get(), at);
  // The clock is compared before it advances, so a SlamChargeTimer of 0 finishes on the entry
  // frame.
  if (elapsed < intel.ParamOrZero("SlamChargeTimer")) {
    elapsed += ScaledDt();
    SetParticleEmitter(intel, "ParticleEmitter2", false);
    return false;
  }
  SetParticleEmitter(intel, "", false);
  MoveObject(smoke.Get(), Vec2(999.0f, 999.0f));
  return Finish(*this);
}

// --- AIBossOneLaser ----------------------------------------------------------------

bool AIBossOneLaser::Update(AIIntel& intel) {
  // The directions sweep from left through straight down to right, each close to length 1.
  static const Vec2 kVolley[] = {{-1.0f, 0.0f},     {-0.93f, -0.368f}, {-0.76f, -0.65f}, {-0.45f, -0.893f},
                                 {0.0f, -1.0f},     {0.45f, -0.893f},  {0.76f, -0.65f},  {0.93f, -0.368f},
                                 {1.0f, 0.0f}};
  if (restart) {
    elapsed = 0.0f;
    restart = false;
  }
  elapsed += ScaledDt();
  if (elapsed <= duration) return false;
  restart = true;  // the next wait begins
  const Vec2 at = intel.Position();
  for (const Vec2& direction : kVolley) Fire(attackMethod, hitBoxPrefab, at, direction);
  shotCount += 1;
  // With repeatCount 2 the first two volleys return false and wait again; the third makes
  // shotCount 3, which clears it and ends the run.
  if (shotCount <= repeatCount) return false;
  shotCount = 0;
  return true;
}

// --- AIBossOneReposition -----------------------------------------------------------

bool AIBossOneReposition::Update(AIIntel& intel) {
  restart = false;
  Animator* animator = intel.owner ? intel.owner->animator : nullptr;
  SpriteRenderer* sprite = intel.owner ? intel.owner->spriteRenderer : nullptr;
  // Both components must be present for the state to end; until the animator is unlocked on a
  // play-once sprite it keeps waiting.
  if (animator && sprite && !animator->Locked() && sprite->playOnce) return Finish(*this);
  return false;
}

// --- AIBossOnePrepare --------------------------------------------------------------

const std::vector<std::string>& AIBossOnePrepare::SpawnerPrefabs() {
  // The order matters to Update: index 0 gets the charge effect and is the fixed choice of
  // alternate runs, and index 4 gets a sound during the flash.
  static const std::vector<std::string> names = {"ProjectileSpawnerBossMulti", "BossLaserSpawnerAllDir1",
                                                 "BossLaserSpawnerAllDir2", "BossLaserSpawnerSingleCCW",
                                                 "BossLaserSpawnerSingleCW"};
  return names;
}

AIBossOnePrepare* AIBossOnePrepare::Clone() const {
  auto* copy = new AIBossOnePrepare(*this);
  // The destructor ends whatever these handles hold, so the copy must start empty; its own Start
  // fills them.
  copy->spawners.clear();
  copy->spawnerDurations.clear();
  copy->patternIndex = 0;
  copy->patternTimer = copy->chargeTimer = 0.0f;
  copy->alternate = false;
  copy->patternPending = true;
  copy->warningLight.Reset();
  return copy;
}

AIBossOnePrepare::~AIBossOnePrepare() { EndAll(); }

void AIBossOnePrepare::OnDestroy(AIIntel& intel) { EndAll(); }

void AIBossOnePrepare::EndAll() {
  for (const ObjectHandle& spawner : spawners) EndObject(spawner);
  EndObject(warningLight);
}

void AIBossOnePrepare::Start(AIIntel& intel) {
  const Vec2 at = intel.Position();
  for (const std::string& name : SpawnerPrefabs()) {
    GameObject* spawner = SpawnAt(intel, name, at);
    if (!spawner) continue;  // left out: the pick draws among those made
    // Both lists grow together, so one index finds a spawner and its running time even after a
    // prefab was skipped.
    spawners.emplace_back(spawner);
    spawnerDurations.push_back(3.0f);
  }
  for (const ObjectHandle& handle : spawners) {
    GameObject* spawner = handle.Get();
    if (!spawner) continue;
    if (auto* laser = spawner->GetComponent<ALaserDanger>()) laser->on = false;
    // Started here, so the frame's start pass does not start them again.
    for (auto& [id, behaviour] : spawner->behaviours) {
      if (!behaviour || behaviour->started) continue;
      // Marked before the call, so that the behaviour already counts as started while its Start
      // runs.
      behaviour->started = true;
      behaviour->Start();
    }
    // A spawner stays disabled until Update picks it for a pattern.
    spawner->enabled = false;
  }
  warningLight = ObjectHandle(SpawnAt(intel, "WARNINGLIGHT", kFarAway));
}

void AIBossOnePrepare::StopSpawners() {
  for (const ObjectHandle& handle : spawners) {
    GameObject* spawner = handle.Get();
    if (!spawner) continue;
    if (auto* laser = spawner->GetComponent<ALaserDanger>()) laser->on = false;
    spawner->enabled = false;
  }
}

// The phases are tested in the order they run: spike, entry, flash, wind-up, pattern, finish. Each
// returns false until its own clock has run out, so moving a block changes the sequence of the
// attack.
bool AIBossOnePrepare::Update(AIIntel& intel) {
  const Vec2 at = intel.Position();
  if (intel.spikeHit) {
    nextState = "AI_ATTACK_SLAM";
    // The state is about to be left, so no later update would switch off a spawner that is still
    // running.
    StopSpawners();
    return Finish(*this);  // the slam counts the hit
  }
  if (restart) {
    nextState = "AI_ATTACK_SLAM";
    restart = false;
    elapsed = 0.0f;
    // Runs alternate between a random pick and index 0, starting with the pick. With five spawners
    // a draw of 13 gives index 3, and the next run takes 0. The pick may also land on 0, and an
    // empty list skips the modulo by zero.
    if (alternate) {
      patternIndex = 0;
    } else if (!spawners.empty()) {
      patternIndex = RandomInt() % static_cast<int>(spawners.size());
    }
    alternate = !alternate;
    chargeTimer = 0.5f;
    if (patternIndex == 0) {
      GameObject* charge = SpawnAt(intel, "VFXBossCharge", at);
      PlayClip(intel, 8);
      if (charge && charge->particleSystem) {
        // The cast gives null when the updater is absent or of another type, and the list is
        // checked before its first element is moved onto the boss.
        auto attractor = std::dynamic_pointer_cast<particles::updaters::AttractorUpdater>(
            charge->particleSystem->FindUpdater("AttractorUpdater"));
        if (attractor && !attractor->m_attractors.empty()) {
          attractor->m_attractors[0].x = at.x;
          attractor->m_attractors[0].y = at.y;
        }
      }
    }
    StopSpawners();
  }
  SpriteRenderer* sprite = Sprite(intel);
  if (chargeTimer > 0.0f) {
    chargeTimer -= ScaledDt();
    // Only green is taken out here; SetGreenBlue writes green and blue again in the later phases.
    if (sprite) sprite->colour[1] = 0.0f;
    if (patternIndex >= 4) PlayClip(intel, 10);  // every frame of the flash
    restart = false;
    return false;
  }
  const float windUp = intel.ParamOrZero("SlamChargeTimer");
  if (elapsed < windUp) {
    MoveObject(warningLight.Get(), at);
    soundIndex = 4;
    elapsed += ScaledDt();
    SetParticleEmitter(intel, "ParticleEmitter0", false);
    // With a wind-up of 2 s and 0.5 s on this clock, green and blue become (2 - 0.5) / 2 = 0.75.
    // The slam sets the clock to 0 when it counts a spike hit, which lets the fade begin again.
    intel.hitFlashTimer += ScaledDt();
    // The tint follows the hit-flash clock, which nothing resets here: from
    // the second run on it is full red. Kept within a colour's range.
    if (windUp != 0.0f) SetGreenBlue(intel, std::clamp((windUp - intel.hitFlashTimer) / windUp, 0.0f, 1.0f));
    restart = false;
    return false;
  }
  MoveObject(warningLight.Get(), kFarAway);
  SetGreenBlue(intel, 1.0f);
  if (patternPending && !spawners.empty()) {
    // An index beyond the list falls back to the first spawner.
    const size_t index = static_cast<size_t>(patternIndex) < spawners.size() ? static_cast<size_t>(patternIndex) : 0;
    GameObject* spawner = spawners[index].Get();
    ALaserDanger* laser = spawner ? spawner->GetComponent<ALaserDanger>() : nullptr;
    // The clock runs even if the spawner is gone, so the pattern still ends after its 3 s.
    patternTimer += ScaledDt();
    if (patternTimer < spawnerDurations[index]) {
      if (spawner) {
        spawner->enabled = true;
        if (laser) {
          soundIndex = 3;
          laser->on = true;
        }
        MoveObject(spawner, at);
      }
    } else {
      soundIndex = 3;
      if (spawner) spawner->enabled = false;
      if (laser) laser->on = false;
      // The next update then skips this block, sets the flag again for the following run and
      // finishes.
      patternPending = false;
      patternTimer = 0.0f;
    }
    restart = false;
    return false;
  }
  // Without any spawner there is no pattern to run: the slam follows the wind-up.
  patternPending = true;
  return Finish(*this);
}

// --- AIBossOneSlam -----------------------------------------------------------------

AIBossOneSlam* AIBossOneSlam::Clone() const {
  auto* copy = new AIBossOneSlam(*this);
  copy->dying = false;
  copy->dyingTimer = 0.0f;
  // The copy makes its own exploder when it dies, and its destructor must not end this one's.
  copy->bossExploder.Reset();
  return copy;
}

AIBossOneSlam::~AIBossOneSlam() { EndObject(bossExploder); }

void AIBossOneSlam::OnDestroy(AIIntel& intel) { EndObject(bossExploder); }

void AIBossOneSlam::RegisterParameters(AIIntel& intel) {
  // Other states read these through intel: the hunt uses "Speed", and both prepare and hurt use
  // "SlamChargeTimer", so changing that one alters two phases.
  RegisterDefault(intel, "Speed", 3.0f);
  RegisterDefault(intel, "Health", 3.0f);
  RegisterDefault(intel, "MaxDistance", 20.0f);
  RegisterDefault(intel, "SlamTime", 1.0f);
  RegisterDefault(intel, "SlamChargeTimer", 2.0f);
}

void AIBossOneSlam::Start(AIIntel& intel) {
  soundIndex = 7;
  // The cast drops any fraction, so 2.9 would give 2 hit points.
  intel.hitPoints = static_cast<int32_t>(intel.ParamOrZero("Health"));
}

bool AIBossOneSlam::Update(AIIntel& intel) {
  AIBossOneBall* head = Head();
  // Handled before the entry block: a landing carried over from prepare goes to "AI_HURT" without
  // making the head drop again. The flag is cleared at once so one landing costs one point. From
  // 3, two landings lead to the hurt and the third starts the dying.
  if (intel.spikeHit) {
    intel.hitFlashTimer = 0.0f;
    if (SpriteRenderer* sprite = Sprite(intel)) sprite->colour[1] = 0.0f;
    intel.spikeHit = false;
    intel.hitPoints -= 1;
    if (intel.hitPoints > 0) {
      nextState = "AI_HURT";
      return Finish(*this);
    }
    // The head deactivates itself on its next update.
    if (head) head->finished = true;
    dying = true;
  }
  const Vec2 at = intel.Position();
  if (restart) {
    // The head waits out its own delay before it falls. The unfinished paths below clear restart,
    // so this is asked once per entry.
    if (head) head->holding = true;
    nextState = "AI_HUNT";
    elapsed = 0.0f;
  }
  if (dying) {
    // The exploder is made on the first dying frame and moved with the boss on the following ones.
    if (GameObject* exploder = bossExploder.Get()) {
      MoveObject(exploder, at);
    } else {
      bossExploder = ObjectHandle(SpawnAt(intel, "BossExploderController1", at));
    }
    dyingTimer += ScaledDt();
    if (dyingTimer < 2.0f) {
      restart = false;
      return false;
    }
    nextState = "AI_DEATH";
    MoveObject(bossExploder.Get(), kFarAway);  // the waves go on out of sight
    return Finish(*this);
  }
  SetParticleEmitter(intel, "ParticleEmitter1", false);
  elapsed += ScaledDt();
  if (elapsed < intel.ParamOrZero("SlamTime")) {
    restart = false;
    return false;
  }
  return Finish(*this);
}

void AIBossOneSlam::OnTriggerEnter(AIIntel& intel, GameObject* other) {
  if (other && other->m_TagString == "PLAYER") ContactHit(other);
}
