// SkillControllerV2: the player's movement skills, second behaviour on the
// player object next to its PlayerController.
//
// Owns the air jump (one more jump in mid-air after a ground jump), the dash
// (three charges, one back every 2 s counted in fixed 1/60 steps; 4 units or
// 0.3 s, then 0.6 s from its start before dash input is read again) and the
// ground slam (hang 0.1 s, drive down, shake the camera on landing, leave one
// hit box, end 0.2 s into the landing). Also the floating dash-charge icon
// "PlayerSkill" and the "DashUILock" icon shown while time is slowed, both
// kept across scenes, the dash lock ("dashLocked", 1 until the level
// sequence unlocks the dash in "Level3v2.txt") and two toggle keys.
//
// Everything it holds of other objects across frames is a handle: the
// icons, the particle objects "DashEffect", "SlamTrail" and "SlamEffect"
// (made again whenever a scene load took them), the slam's frame effect and
// the "GameController" object whose SkillController says whether time is
// slowed. The player's own flags (isGrounded, isJumping, isDashing, facing,
// jumpForce, inputLocked) are read through the owner's PlayerController each
// frame, never through kept addresses.
//
// Calls: the owner's PlayerController, RigidBody2D, SpriteRenderer and
// AudioSource (clips 2 slam start, 6 air jump, 7 dash, 13 refused, 14 slam
// landing), Input ("Jump", "Dash", "GroundPound", "Lightning",
// "DashLockToggle"), the Factory, CameraShake, the "PlayerHitBox" AttackBox.
// Called by: the main loop; PlayerController reads isSlamming, jumpCount and
// dashActive; platforms read isSlamming; SceneManager unlocks the dash.
#pragma once

#include <string>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class PlayerController;
class SkillController;
class SpriteRenderer;
class RigidBody2D;
namespace particles {
class ParticleEmitter;
}

// Seconds left of the dash icon's flash after a charge came back; 0 at
// start-up.
extern float DashChargeFlashTimer;

class SkillControllerV2 : public MonoBehaviour {
  MW_BEHAVIOUR(SkillControllerV2)

 public:
  SkillControllerV2();
  void Start() override;
  void Update() override;

  void UpdateJumpSkill();
  void UpdateCharges();
  void UpdateDash();
  void UpdateSlam();
  void UpdateToggles();

  // True while the "GameController"'s time slow runs; off (reported once)
  // when there is no such object or it has no SkillController.
  bool TimeSlowActive();

  ObjectHandle playerSkillIcon;  // the "PlayerSkill" dash-charge icon
  ObjectHandle dashLockIcon;     // the "DashUILock" icon
  ObjectHandle gameController;   // the object tagged "GameController"
  ObjectHandle dashEffect;       // "DashEffect" particles
  ObjectHandle slamTrail;        // "SlamTrail" particles
  ObjectHandle slamEffect;       // "SlamEffect" particles
  ObjectHandle slamFrameEffect;  // "SlamFrameEffect" while the slam pose holds

  bool unlimitedAirJumps = false;  // toggled by "Lightning"
  int maxJumps = 2;                // an air jump needs jumpCount below this
  float airJumpFactor = 1.0f;      // air-jump impulse = jumpForce x this
  int jumpCount = 0;               // jumps since the player last stood on ground

  int maxCharges = 3;
  float rechargeTime = 2.0f;  // seconds, counted at 1/60 a frame
  float dashSpeed = 600.0f;   // dash impulse
  float dashDistance = 4.0f;  // world units from the start
  float dashTime = 0.3f;      // seconds
  float dashCooldown = 0.6f;  // seconds from a dash's start to the next read
  int charges = 3;
  float rechargeTimer = 0.0f;  // seconds toward the next charge
  float dashTimer = 0.0f;      // seconds into the current dash
  float cooldownTimer = 0.0f;  // seconds of cooldown left
  bool dashActive = false;     // a dash started and has not ended
  Vec2 dashStart;              // where the current dash began

  std::string sheetFile;      // the player's sprite sheet at Start, restored after a slam
  float sheetColumns = 1.0f;  // its frame columns and rows at Start
  float sheetRows = 1.0f;

  float slamHoverTime = 0.1f;    // seconds hanging still at the start
  float slamRecoverTime = 0.2f;  // seconds on the ground before the slam ends
  float slamForce = 1400.0f;     // downward slam impulse
  bool isSlamming = false;       // a ground slam is in progress
  bool slamPushed = false;       // this slam's downward impulse was given
  bool slamLanded = false;       // this slam's hit box and sound are done
  float slamTimer = 0.0f;        // seconds since the slam began
  float slamLandTimer = 0.0f;    // seconds of landing phase

 private:
  PlayerController* Player();
  // The live particle object of the handle, made again at the player when it
  // is gone (a scene load), its first emitter switched off.
  GameObject* Effect(ObjectHandle& handle, const char* prefab);
  void SetEmitter(ObjectHandle& handle, const char* prefab, bool on);
  void MoveTo(const ObjectHandle& handle, Vec2 at) const;
  SpriteRenderer* IconSprite() const;
  void Play(int clip) const;
  void SetSheet(SpriteRenderer& sprite, const std::string& file) const;
  void SlamPose(SpriteRenderer& sprite) const;
  void AfterSlamPose(SpriteRenderer& sprite) const;
  void CancelSlam();
  void EndSlamFrameEffect();
  void MakeSlamHitBox(Vec2 at);
  Vec2 Position() const;

  bool reportedNoPlayer_ = false;
  bool reportedNoBody_ = false;
  bool reportedNoTimeSlow_ = false;
  bool reportedNoAttackBox_ = false;
};
