// CamActionTrigger: a trigger volume that runs a short scripted camera move
// when the player walks in. It takes the camera from the region camera (the
// CameraBehaviourV2 of the first "CAMBOUND" object) and locks the player's
// input; with "Lerp Bool" it glides the camera to "Target PosX/Y" (and on to
// "Target2 PosX/Y" with "DoubleLerp Bool"), holds it there for "Stay Delay"
// seconds and gives camera and control back, snapping onto the player.
// Without glide the camera stays where it is and the timer runs from the
// scene's start (or the last stop). "GroundPound" ends a glide action at
// once; a text trigger ends a hold by setting "Stay Delay" to 0.
//
// Options: "Trigger Once", a region speed ("New LerpSpeed") for the action
// only, a music clip of its own AudioSource ("TriggersMusic", "MusicIndex"),
// and, when the scene holds "BreakTrigger" objects, the arena boss spawned on
// entry ("EnemyBossOneV2" and "MinibossLazer" at (-10, 18)) and the triggers
// broken half a second into the hold (or at an earlier stop) with a camera
// shake of 0.16 for 1 s.
//
// All timers run on unscaled dt. Objects are kept as handles; a missing
// region, player, prefab, clip or BreakingBehaviour is reported once and its
// step skipped.
//
// Calls: CameraBehaviourV2 (FollowTarget, SnapTo, speed, followEnabled), the
// player's inputLocked, BreakingBehaviour::Break, CameraShake, AudioSource,
// Factory::Instantiate. Called by: the frame and the physics step; text
// triggers write "Stay Delay".
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "gameplay/report_once.h"

class CameraBehaviourV2;
class PlayerController;

class CamActionTrigger : public MonoBehaviour {
  MW_BEHAVIOUR(CamActionTrigger)

 public:
  CamActionTrigger();
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;
  // Ends the action: the camera back on the player, control and region
  // following back, the region's speed restored, the timer at 0, and the
  // break triggers broken if they were not yet.
  void StopAction();

  static constexpr float kBreakAfterSeconds = 0.5f;
  static constexpr float kShakeMagnitude = 0.16f;
  static constexpr float kShakeSeconds = 1.0f;
  static constexpr float kBossX = -10.0f, kBossY = 18.0f;

  ObjectHandle player;
  ObjectHandle cameraBound;
  std::vector<ObjectHandle> breakTriggers;
  bool triggersBroken = false;
  bool actionActive = false;
  bool usedUp = false;
  float firstTargetX = 0.0f, firstTargetY = 0.0f;
  float savedLerpSpeed = 0.0f;
  float actionTimer = 0.0f;  // seconds, unscaled
  bool firstTargetReached = false;

 private:
  CameraBehaviourV2* Region();
  PlayerController* Player();
  // One hold step: the timer, the break triggers after 0.5 s, the stop.
  void Hold(float dt);
  void BreakTriggers();
  void SpawnAt(const char* prefab);
  ReportOnce missing_;
};
