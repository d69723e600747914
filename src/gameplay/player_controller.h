// PlayerController: the player's behaviour on the object tagged "PLAYER".
//
// This form holds what the level objects and the level sequence read and
// write of the player: its health HUD, the last checkpoint, the dead flag,
// the "TextAdvIndicator", the facing, the hit flags and the ground probes.
// Running, jumping, hits and respawn grow here with the player's own feature.
//
// Calls: the Factory (the HUD prefabs), ray casts for the ground. Called by:
// the main loop, the level sequence, hazards, platforms, cameras.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class PlayerHealth;

class PlayerController : public MonoBehaviour {
  MW_BEHAVIOUR(PlayerController)

 public:
  PlayerController() : MonoBehaviour("PlayerController") {}
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;

  // The HUD object's PlayerHealth, or null when the HUD is gone.
  PlayerHealth* Health() const;
  // Casts the ground probes and sets `isGrounded`.
  void CheckGround();

  ObjectHandle lastCheckpoint;    // last object tagged "CheckPoint" entered
  ObjectHandle healthHud;         // the "PlayerHealth" HUD object
  ObjectHandle textAdvIndicator;  // the "TextAdvIndicator" object
  int facing = 1;                 // +1 right, -1 left
  float jumpForce = 1000.0f;      // upward jump impulse
  bool isJumping = false;         // a jump is rising
  bool isDead = false;            // cleared by the level sequence
  bool isGrounded = true;         // a ground probe found "TERRAIN" this frame
  bool isDashing = false;
  bool hitPending = false;        // a hit arrived and is not yet applied
  bool inputLocked = false;
  bool isInvulnerable = false;
  float probeLength = 0.0f;       // world units
};
