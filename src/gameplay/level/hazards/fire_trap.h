// FireTrap: a flame trap. It shoots a "TrapFlame" hit box 3 units from
// itself, upward ("Direction" exactly 1, the sprite flipped) or downward
// (any other value), in one of two modes, both on plain `dt`:
//   automatic ("Auto" 1): after "InitialDelay" seconds it counts
//     "TrapInterval" more and fires once its own sprite has reached frame 18
//     (the ready flames loop over frames 17 and 18), then starts over;
//   triggered: the "Trigger" zone it places 1.5 units out on its firing side
//     arms it when the player steps in; "ActivateDelay" seconds later, once
//     the sprite has run up to frame 19, it fires. Unarmed, it rests on
//     frame 0. While the player stays in the zone it re-arms at once.
// The sprite's own animation runs the frames, so the row needs at least 20
// of them. Without a zone the trap never arms.
//
// Owns: handles to its zone object (the Factory owns it).
// Calls: the Factory ("Trigger", "TrapFlame"), the owner's SpriteRenderer,
// the flame's AttackBox. Called by: the frame (Start, Update).
#pragma once

#include <cstdint>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class TriggerZone;

class FireTrap : public MonoBehaviour {
  MW_BEHAVIOUR(FireTrap)

 public:
  FireTrap();
  void Start() override;
  void Update() override;

  // The five parameters into the fields; flips the sprite of an upward trap.
  void ReadParameters();
  void UpdateTriggered();
  void UpdateAuto();

  // The zone's behaviour, or null when the zone is gone or has none.
  TriggerZone* Zone() const;

  ObjectHandle triggerObject;  // the "Trigger" zone it placed
  bool armed = false;
  bool automatic = false;
  float cycleTimer = 0.0f;     // seconds, unscaled
  float interval = 0.0f;
  float initialDelay = 0.0f;
  float activateDelay = 0.0f;
  float shotTimer = 0.0f;      // seconds, unscaled
  float flameDistance = 3.0f;  // world units from the trap to the flame
  int32_t direction = 1;       // +1 fires up, -1 down

 private:
  void Fire();
  bool reportedPrefab_ = false;
};
