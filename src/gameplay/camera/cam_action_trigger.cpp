/*
 * Runs the camera action as a small state machine: OnTriggerEnter starts it, Update advances it
 * and StopAction ends it. While a glide is still moving, Update returns early; once FollowTarget
 * answers false, Hold counts the time until the stop. Start must run first, since it stores the
 * camera handle, the first target, the break triggers and the speed to restore. A missing region
 * does not block the action: the glide is skipped and the hold still runs out.
 */
#include "gameplay/camera/cam_action_trigger.h"

#include <iostream>

#include "audio/audio_source.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/camera/camera_regions.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "gameplay/player/player_controller.h"

namespace {
bool On(float flag) { return flag != 0.0f; }
}  // namespace

CamActionTrigger::CamActionTrigger() : MonoBehaviour("MonoBehaviour") {
  SetParameter("Lerp Bool", 1.0f);
  SetParameter("Target PosX", 0.0f);
  SetParameter("Target PosY", 0.0f);
  SetParameter("Stay Delay", 5.0f);
  SetParameter("Trigger Once", 1.0f);
  SetParameter("Lerp SpeedChange Bool", 0.0f);
  SetParameter("New LerpSpeed", 8.0f);
  SetParameter("DoubleLerp Bool", 0.0f);
  SetParameter("Target2 PosX", 0.0f);
  SetParameter("Target2 PosY", 0.0f);
  SetParameter("TriggersMusic", 0.0f);
  SetParameter("MusicIndex", 0.0f);
}

// Resolves the handle stored by Start on each call and does not search again. Callers must test
// for null.
CameraBehaviourV2* CamActionTrigger::Region() {
  CameraBehaviourV2* region = GetComponentOf<CameraBehaviourV2>(cameraBound.Get());
  if (!region) missing_("region", "CamActionTrigger: no \"CAMBOUND\" camera region; the camera does not move");
  return region;
}

PlayerController* CamActionTrigger::Player() {
  // Searches again when the stored handle no longer resolves, so a player created after Start is
  // still found.
  if (!player.Get()) player = ObjectHandle(FindWithTag("PLAYER"));
  PlayerController* controller = GetComponentOf<PlayerController>(player.Get());
  if (!controller) missing_("player", "CamActionTrigger: no \"PLAYER\" with a PlayerController; control is not locked");
  return controller;
}

void CamActionTrigger::Start() {
  cameraBound = ObjectHandle(FindWithTag("CAMBOUND"));
  player = ObjectHandle(FindWithTag("PLAYER"));
  // The first target is fixed here, so later writes to these two parameters have no effect. The
  // second target is read on each step instead.
  firstTargetX = Param("Target PosX");
  firstTargetY = Param("Target PosY");
  breakTriggers.clear();
  for (GameObject* object : FindObjectsByGameObjectName("BreakTrigger")) breakTriggers.emplace_back(object);
  // This is the speed StopAction restores. It is taken before any action can replace it with "New
  // LerpSpeed".
  if (CameraBehaviourV2* region = Region()) savedLerpSpeed = region->speed;
}

void CamActionTrigger::OnTriggerEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || usedUp) return;
  if (PlayerController* controller = Player()) controller->inputLocked = true;
  CameraBehaviourV2* region = Region();
  // The region's own following would compete with the scripted move, so it stays off until
  // StopAction.
  if (region) region->followEnabled = false;
  actionActive = true;
  if (On(Param("Lerp SpeedChange Bool")) && region) region->speed = Param("New LerpSpeed");
  // Set on entry rather than at the stop, so walking in again during the action does not restart
  // it.
  if (On(Param("Trigger Once"))) usedUp = true;
  if (On(Param("TriggersMusic")) && owner && owner->audioSource) {
    int clip = 0;
    if (ToIndex(Param("MusicIndex"), clip) && owner->audioSource->Clip(clip)) {
      owner->audioSource->Play(clip);
    } else {
      missing_("music", "CamActionTrigger on " + owner->m_Name + ": no music clip " +
                            std::to_string(Param("MusicIndex")) + " to play");
    }
  }
  // The arena's boss comes with the scripted move of a room that breaks open.
  if (!breakTriggers.empty()) {
    SpawnAt("EnemyBossOneV2");
    SpawnAt("MinibossLazer");
  }
  // The action timer runs on: an action without glide may end on its first update.
}

void CamActionTrigger::SpawnAt(const char* prefab) {
  if (!FactoryInstance || !FactoryInstance->GetPrefab(prefab)) {
    // Checking the prefab first matters because the result of Instantiate is used below without a
    // test.
    missing_(prefab, std::string("CamActionTrigger: no prefab \"") + prefab + "\"; nothing is spawned");
    return;
  }
  GameObject* made = FactoryInstance->Instantiate(prefab);
  if (made->transform) made->transform->position = Vec2(kBossX, kBossY);
  made->SyncBounds();
}

void CamActionTrigger::Update() {
  const float dt = GameTime.dt;  // scripted camera moves run on unscaled time
  if (!On(Param("Lerp Bool"))) {
    // Without glide the timer counts in every frame, action or not.
    actionTimer += dt;
    // With a delay of 5, a player who enters 7 s after the start has the action ended on the next
    // update, because the timer already stands above 5.
    if (actionActive && actionTimer >= Param("Stay Delay")) StopAction();
    return;
  }
  if (!actionActive) return;
  if (Input::GetKeyDown("GroundPound") != 0) {
    // The stop puts the camera back on the player; stepping on toward the
    // target in the same frame would pull it away again.
    StopAction();
    return;
  }
  CameraBehaviourV2* region = Region();
  const Vec2 first(firstTargetX, firstTargetY);
  if (!On(Param("DoubleLerp Bool"))) {
    // True means the camera is still on its way, so the hold timer does not start yet.
    if (region && region->FollowTarget(first)) return;
  } else {
    if (!firstTargetReached) {
      const bool moved = region && region->FollowTarget(first);
      // The first leg also ends once the camera is above the target's height: with a target y of
      // 10, a camera at 10.2 moves on. The second leg begins on the next update.
      if (!moved || CameraState.y > firstTargetY) firstTargetReached = true;
      return;
    }
    if (region && region->FollowTarget(Vec2(Param("Target2 PosX"), Param("Target2 PosY")))) return;
  }
  Hold(dt);
}

void CamActionTrigger::Hold(float dt) {
  actionTimer += dt;
  if (!breakTriggers.empty() && !triggersBroken && actionTimer >= kBreakAfterSeconds) BreakTriggers();
  if (actionTimer >= Param("Stay Delay")) StopAction();
}

void CamActionTrigger::BreakTriggers() {
  for (const ObjectHandle& handle : breakTriggers) {
    GameObject* object = handle.Get();
    if (!object) continue;  // gone with its scene or broken away already
    if (BreakingBehaviour* breaking = object->GetComponent<BreakingBehaviour>()) {
      breaking->Break();
    } else {
      missing_("breaking", "CamActionTrigger: a \"BreakTrigger\" has no BreakingBehaviour; it does not break");
    }
  }
  CameraShake.Start(kShakeMagnitude, kShakeSeconds);
  // Set even when some handles were empty, so the shake and the breaking are not repeated by a
  // later hold or stop.
  triggersBroken = true;
}

void CamActionTrigger::StopAction() {
  std::cout << "stopping cam action" << std::endl;
  CameraBehaviourV2* region = Region();
  Player();  // finds the player again when the one of Start is gone
  GameObject* p = player.Get();
  // The camera jumps to the player before following is switched on again, so the region resumes
  // from the player's position.
  if (region && p && p->transform) region->SnapTo(p->transform->position);
  if (PlayerController* controller = GetComponentOf<PlayerController>(p)) controller->inputLocked = false;
  if (region) region->followEnabled = true;
  if (On(Param("Lerp SpeedChange Bool")) && region) region->speed = savedLerpSpeed;
  // Without glide, the count for the next stop begins again from this moment.
  actionTimer = 0.0f;
  actionActive = false;
  if (!breakTriggers.empty() && !triggersBroken) BreakTriggers();
}
