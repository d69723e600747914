// PlayerController: the player's behaviour on the object tagged "PLAYER".
//
// Every frame it reads the input axes, pushes the body sideways, jumps off
// the ground, finds the ground with three short downward rays, damps runaway
// speeds, picks the sprite-sheet row (run, idle, jump, air, death), plays the
// footstep, jump and landing sounds and keeps the dust and the "BallTrail"
// on the player. It also runs the hit, death and respawn cycle: hit boxes
// and hazards raise `hitPending` (or the HUD's `isDead`), the next update
// takes the point, opens the invulnerability window and, at zero health,
// shows the death, counts it for the difficulty logs and respawns the player
// at the last "CheckPoint" 0.8 s later.
//
// The player runs on plain `dt`: the time-slow skill does not slow it.
// Friction and drag take at most the whole speed in one frame, so a long
// frame stops the player instead of throwing it backwards.
// Everything kept across frames is a handle (the HUD, the trail, the death
// effect, the checkpoint) or is read again from the owner each frame.
//
// Calls: Input, the Factory (prefabs, finds, the arena reload), ray casts,
// the owner's components, PlayerHealth, SkillControllerV2 (through the
// owner), CameraBehaviourV2::SnapTo, DdaCounters and the adjusters.
// Called by: the main loop and the physics callbacks; its flags are read and
// written by the level sequence, hazards, platforms, cameras and enemies.
#pragma once

#include <string>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class PlayerHealth;
class SkillControllerV2;
class SpriteRenderer;

// Seconds the current death effect has been finished (reset at start-up).
extern float ExploderLingerTimer;

class PlayerController : public MonoBehaviour {
  MW_BEHAVIOUR(PlayerController)

 public:
  PlayerController();
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;

  // Puts the player at the last checkpoint (or the first active one), makes
  // the body dynamic again, unlocks input and re-centres the camera; in the
  // two miniboss arenas the arena reloads at once.
  void Respawn();

  // The HUD object's PlayerHealth, or null when the HUD is gone.
  PlayerHealth* Health() const;
  // The owner's skill controller, or null.
  SkillControllerV2* Skills() const;

  // The steps of Update, in their order.
  void UpdateDeathEffect();
  void UpdateHit();
  void Move();
  void PlayFootsteps();
  // Casts the ground probes and sets `isGrounded`.
  void CheckGround();
  void Jump();
  void ApplyDrag();
  void UpdateDeath();
  void PlayDeathSounds();
  void UpdateAnimation();
  void UpdateBlink();
  void UpdateBallTrail();

  // --- fields ---
  std::string exploderScene;      // scene in which the death effect was last seen
  ObjectHandle exploder;          // the current "Exploder" death effect
  bool sceneReloaded = false;     // Respawn reloaded a miniboss arena
  ObjectHandle lastCheckpoint;    // last object tagged "CheckPoint" entered
  ObjectHandle ballTrail;         // the "BallTrail" following the player
  ObjectHandle healthHud;         // the "PlayerHealth" HUD object
  ObjectHandle textAdvIndicator;  // the "TextAdvIndicator" object
  int horizontalInput = 0;        // this frame's "Horizontal": -1, 0, +1
  int jumpInput = 0;              // this frame's "Jump" key-down value
  float moveForce = 200.0f;       // horizontal force per unit of input
  float jumpForce = 1000.0f;      // upward jump impulse
  float groundFriction = 50.0f;   // damping when not running, per second
  float dragCoefficient = 20.0f;  // damping above the speed limits, per second
  float maxRunSpeed = 5.0f;       // units per second
  float maxFallSpeed = 70.0f;     // units per second, either sign
  int facing = 1;                 // +1 right, -1 left
  bool isGrounded = true;         // a ground probe found "TERRAIN" this frame
  bool isJumping = false;         // a jump is rising
  bool isFalling = false;         // airborne and moving down
  bool isDashing = false;         // written by the skill controller
  bool hitPending = false;        // a hit arrived and is not yet applied
  // Running and jumping are ignored: a death, doors and camera moves set it;
  // the level sequence, the camera move's end and the respawn clear it.
  bool inputLocked = false;
  float probeLength = 0.0f;       // world units
  float deathTime = 0.8f;         // seconds from death to respawn
  float deathTimer = 0.0f;        // seconds into the current death
  float baseScaleX = 1.0f;        // the transform's x scale at Start
  int footstepClip = 0;           // clip index of the last footstep
  bool isInvulnerable = false;    // the window after a hit runs
  float invulnerableTime = 1.0f;  // seconds
  float invulnerableTimer = 0.0f; // seconds into the window
  float flashTimer = 0.0f;        // seconds since the last full-alpha flash
  float flashInterval = 0.1f;     // seconds
  float flashAlpha = 0.3f;        // sprite alpha while invulnerable

  // Set while the current death has been counted without a checkpoint to
  // come back to: it is counted once, not again every `deathTime`.
  bool deathCountedWithoutCheckpoint = false;

 private:
  // An instance of `prefab`, or null (reported once per controller) when
  // no prefab of that name exists.
  GameObject* Make(const std::string& prefab);
  void SetSprite(const std::string& file, float columns, float rows);
  std::string reportedMissing_;  // "|"-joined names already reported
  bool reportedNoCheckpoint_ = false;
};
