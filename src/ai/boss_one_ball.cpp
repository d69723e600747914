/*
 * Carries the boss's head through a cycle of riding on the boss, waiting, falling and flying back.
 * The flags hold the phase: the slam sets holding, Update turns it into falling after the delay, a
 * landing in OnTriggerEnter turns that into returning, and arrival ends it. The boss is disabled
 * from the start of the fall until the head arrives or strikes a spike.
 */
#include "ai/boss_one_ball.h"

#include "ai/ai_intel.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "render/animator.h"

namespace {
Vec2 PositionOf(const GameObject* object) { return object && object->transform ? object->transform->position : Vec2(); }
}  // namespace

AIBossOneBall::AIBossOneBall() : MonoBehaviour("AIBossOneBall") {
  SetParameter("Speed", 5.0f);
  SetParameter("Delay", 1.5f);
  SetParameter("FollowScene", 0.0f);
}

AIBossOneBall* AIBossOneBall::Clone() const {
  auto* copy = new AIBossOneBall(*this);
  // The copy's own Start looks up both objects again.
  copy->boss.Reset();
  copy->playerObject.Reset();
  copy->holding = copy->falling = copy->returning = copy->finished = false;
  copy->dropDelayTimer = 0.0f;
  copy->reportedAnimator_ = false;
  return copy;
}

void AIBossOneBall::Start() {
  dropDelayTimer = ParamOrZero("Delay");
  boss = ObjectHandle(FindByGameObjectName("EnemyBossOneV4"));
  playerObject = ObjectHandle(FindWithTag("PLAYER"));
}

void AIBossOneBall::Update() {
  if (!owner || !owner->transform) return;
  if (finished) {
    owner->m_IsActive = 0;
    return;
  }
  Transform& t = *owner->transform;
  const float followScene = ParamOrZero("FollowScene");
  if (followScene != 0.0f) {
    // In this mode the head only copies the boss's position; the drop logic below is never
    // reached. Modes 1 and 2 search again under another name while the handle is empty.
    if (GameObject* stage = boss.Get()) {
      t.position = PositionOf(stage);
    } else if (followScene == 1.0f) {
      boss = ObjectHandle(FindByGameObjectName("EnemyBossOneV3"));
    } else if (followScene == 2.0f) {
      boss = ObjectHandle(FindByGameObjectName("EnemyBossOneV2"));
    }
    return;
  }
  if (owner->animator) {
    owner->animator->Play("AIBOSSHEAD2", *owner);
  } else if (!reportedAnimator_) {
    reportedAnimator_ = true;
    ReportError("AIBossOneBall: " + owner->m_Name + " has no Animator; the head plays no animation");
  }
  GameObject* host = boss.Get();
  if (!host) return;
  const float dt = GameTime.dt * GameTime.timeScale;
  if (holding) {
    dropDelayTimer -= dt;
    if (dropDelayTimer > 0.0f) return;  // it stays where it is
    // The fall begins in this same update, because falling is tested next.
    falling = true;
    host->enabled = false;  // the boss freezes while its head is away
    holding = false;
  }
  if (falling) {
    // With "Speed" 5 the head falls at 25 units per second and returns at 5.
    t.position += Vec2(0.0f, -1.0f) * (5.0f * ParamOrZero("Speed") * dt);
  } else if (returning) {
    if (MoveTowards(t.position, PositionOf(host), ParamOrZero("Speed") * dt, 0.1f)) {
      host->enabled = true;
      // The delay is refilled for the next hold, which counts this same timer down.
      dropDelayTimer = ParamOrZero("Delay");
      returning = false;
    }
  } else {
    const auto* controller = GetComponentOf<PlayerController>(playerObject.Get());
    const PlayerHealth* health = controller ? controller->Health() : nullptr;
    // Once the player is dead the head stays put; a player without a health object does not stop
    // it following.
    if (!health || !health->isDead) t.position = PositionOf(host);
  }
  owner->SyncBounds();
}

void AIBossOneBall::OnTriggerEnter(GameObject* other) {
  if (!other || !owner || ParamOrZero("FollowScene") != 0.0f) return;
  // Tested before the tags, so breakable terrain breaks as well as stopping the fall.
  if (auto* breaking = other->GetComponent<BreakingBehaviour>()) {
    breaking->Break();
    returning = true;
    falling = false;
  } else if (auto* controller = other->GetComponent<PlayerController>()) {
    // Touching the player changes no phase, so a falling head goes on down.
    controller->hitPending = true;
  } else if (other->m_TagString == "TERRAIN") {
    returning = true;
    falling = false;
  } else if (other->m_TagString == "SPIKE") {
    returning = true;
    falling = false;
    if (GameObject* host = boss.Get()) {
      if (auto* intel = host->GetComponent<AIIntel>()) intel->spikeHit = true;
      // The boss wakes before the head is back, so its states can act on spikeHit.
      host->enabled = true;
    }
  }
  // The prefab is looked up first, so a missing one merely leaves out the spark.
  if (FactoryInstance && FactoryInstance->GetPrefab("VFXPROJECTILEHIT") && owner->transform) {
    GameObject* spark = FactoryInstance->Instantiate("VFXPROJECTILEHIT");
    if (spark->transform) spark->transform->position = owner->transform->position;
    spark->SyncBounds();
  }
}
