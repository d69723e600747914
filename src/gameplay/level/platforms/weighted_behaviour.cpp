/*
 * Contact handlers record whether the player is on the platform and push it down; Update measures
 * how far it has moved, counts the wait, pushes it back and snaps it home. The two sides talk only
 * through the parameters and poundLatched: the handlers write "IsPlayerOn" and reset
 * "TimeElapsedDrop", and Update reads them. Start has to run first, since every distance and the
 * home test are taken from the "InitPosX"/"InitPosY" it stores. PushBody is a free function
 * because WeightedPlatformBehaviour moves its body with it too.
 */
#include "gameplay/level/platforms/weighted_behaviour.h"

#include <iostream>

#include "audio/sound_behaviours.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

// The object must have a RigidBody2D, which is dereferenced unchecked, and a mass other than 0.
// Clearing the velocity first means repeated pushes hold a steady speed instead of adding up:
// force -0.03 with mass 1 and dt 0.02 leaves -0.0006 however often it is applied.
void PushBody(GameObject& object, Vec2 force) {
  RigidBody2D& body = *object.rigidBody;
  body.velocity = Vec2(0.0f, 0.0f);
  body.velocity += force / body.m_Mass * GameTime.dt;
}

WeightedBehaviour::WeightedBehaviour() : MonoBehaviour("MonoBehaviour") {
  SetParameter("IsMovingNow", 0.0f);      // kept for the data; nothing reads it
  SetParameter("IsPlayerOn", 0.0f);       // state
  SetParameter("StayAtMax", 0.0f);        // flag: no move back by itself
  SetParameter("ForceDownX", 0.0f);       // push while the player stands on it
  SetParameter("ForceDownY", -0.03f);
  SetParameter("ForceUpX", 0.0f);         // push back toward the start
  SetParameter("ForceUpY", 0.03f);
  SetParameter("RequirePound", 0.0f);     // flag: only a slam landing counts
  SetParameter("StopIfOff", 0.0f);        // flag: stop when the player steps off
  SetParameter("StopAtMaxHeight", 0.0f);  // flag: stop beyond "MaxDistance"
  SetParameter("MaxDistance", 5.0f);      // world units from the start
  SetParameter("InitPosX", 0.0f);         // state: the start point
  SetParameter("InitPosY", 0.0f);
  SetParameter("HasMoved", 0.0f);         // state
  SetParameter("IsAtMax", 0.0f);          // state
  SetParameter("IsAtMin", 1.0f);          // state
  SetParameter("GoesDown", 1.0f);         // 1: home is above the start height; 0: below
  SetParameter("TimeToDrop", 2.0f);       // seconds, unscaled, before the move back
  SetParameter("TimeElapsedDrop", 0.0f);  // state
  SetParameter("IsMovingBack", 0.0f);     // state
  SetParameter("ResetIfDead", 0.0f);      // flag: later returns wait for a death
}

bool WeightedBehaviour::HasBody() {
  if (owner && owner->rigidBody) return true;
  ReportOnce(reportedNoBody_, "WeightedBehaviour on " + (owner ? owner->m_Name : std::string("?")) +
                                  ": no RigidBody2D to push; the platform stays put");
  return false;
}

void WeightedBehaviour::Push(Vec2 force) { PushBody(*owner, force); }

// An object without an SFXManager simply stays silent.
void WeightedBehaviour::SetSound(float playing) {
  if (auto* sound = GetComponentOf<SFXManager>(owner)) sound->SetParameter("StartPlaying", playing);
}

void WeightedBehaviour::Start() {
  playerObject = ObjectHandle(FindWithTag("PLAYER"));
  if (owner->transform) {
    SetParameter("InitPosX", owner->transform->position.x);
    SetParameter("InitPosY", owner->transform->position.y);
  }
  SetSound(0.0f);
  // The result is ignored on purpose: the call is here so that a missing body is reported at the
  // start and not at the first landing.
  HasBody();
}

void WeightedBehaviour::OnCollisionEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  if (Flag("RequirePound")) {
    // A player without skills is taken as it lands.
    if (const auto* skills = other->GetComponent<SkillControllerV2>()) {
      if (!skills->isSlamming) return;
      // The latch outlives this contact. It is cleared only when Update snaps the platform home,
      // so until then an ordinary landing is enough for OnCollisionStay to go on sinking it.
      poundLatched = true;
    }
  }
  // A landing that counts cancels a return under way and makes the wait start from zero again.
  SetParameter("TimeElapsedDrop", 0.0f);
  SetParameter("IsPlayerOn", 1.0f);
  SetParameter("IsMovingBack", 0.0f);
}

void WeightedBehaviour::OnCollisionStay(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  if (Param("RequirePound") != 0.0f && !poundLatched) return;
  SetParameter("IsPlayerOn", 1.0f);
  SetParameter("TimeElapsedDrop", 0.0f);
  const Collider2D* own = owner->collider;
  const Collider2D* theirs = other->collider;
  // Pushes only while the platform's top edge is above the player's bottom edge: top 2.0 and feet
  // 1.98 push, feet exactly at 2.0 do not. "IsAtMax" keeps a platform stopped at its limit from
  // being pushed further.
  if (own && theirs && own->max.y > theirs->min.y && Param("IsAtMax") == 0.0f) MoveDown();
}

void WeightedBehaviour::MoveDown() {
  if (!HasBody()) return;
  SetSound(1.0f);
  Push(Vec2(Param("ForceDownX"), Param("ForceDownY")));
  // "HasMoved" opens the part of Update that counts the wait, and clearing "IsAtMin" allows the
  // push back.
  SetParameter("HasMoved", 1.0f);
  SetParameter("IsAtMin", 0.0f);
  // Said once a sinking, not at every step of it.
  if (!sinking_) std::cout << "Moving down" << std::endl;
  sinking_ = true;
}

void WeightedBehaviour::OnCollisionExit(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  SetParameter("IsPlayerOn", 0.0f);
  sinking_ = false;
  // Without "StopIfOff" the velocity of the last push is left on the body, so the platform may go
  // on moving after the player has gone.
  if (Flag("StopIfOff") && owner->rigidBody) owner->rigidBody->velocity = Vec2(0.0f, 0.0f);
  SetSound(0.0f);
}

// Relies on the caller for the body check, which Update makes at its top. Clearing "IsAtMax" lets
// the next landing push the platform down again.
void WeightedBehaviour::MoveBack() {
  Push(Vec2(Param("ForceUpX"), Param("ForceUpY")));
  SetParameter("HasMoved", 1.0f);
  SetParameter("IsMovingBack", 1.0f);
  SetParameter("IsAtMax", 0.0f);
}

void WeightedBehaviour::Update() {
  if (!owner->transform || !owner->rigidBody) return;
  if (Flag("ResetIfDead")) {
    const PlayerHealth* health = HealthOfPlayer(playerObject.Get());
    // A death lifts the hold that the end of Update sets under "ResetIfDead", so the platform may
    // return once more.
    if (health && health->isDead) SetParameter("StayAtMax", 0.0f);
  }
  Transform& t = *owner->transform;
  const float dx = t.position.x - Param("InitPosX"), dy = t.position.y - Param("InitPosY");
  const float max = Param("MaxDistance");
  // Squares are compared to spare the root: with "MaxDistance" 5 the limit is 25, so an offset of
  // (3, -4.1) gives 25.81 and stops. This has to come before the push back below; a platform still
  // beyond the limit is halted first and then pushed home in the same update.
  if (dx * dx + dy * dy > max * max && Flag("StopAtMaxHeight")) {
    SetParameter("IsAtMax", 1.0f);
    owner->rigidBody->velocity = Vec2(0.0f, 0.0f);
    SetSound(0.0f);
    sinking_ = false;
  }
  if (Param("HasMoved") == 0.0f) return;
  if (Param("IsPlayerOn") == 0.0f) {
    SetParameter("TimeElapsedDrop", Param("TimeElapsedDrop") + GameTime.dt);
    // The elapsed time is not reset here, so once the wait is over the push is renewed on every
    // update until the platform is home, the player lands or "StayAtMax" is set.
    if (Param("TimeElapsedDrop") > Param("TimeToDrop") && Param("IsAtMin") == 0.0f && Param("StayAtMax") == 0.0f) {
      MoveBack();
    }
  }
  if (Flag("IsMovingBack")) {
    const float y = t.position.y, home = Param("InitPosY");
    // Home is detected by passing the start height, not by reaching it: with home 3 and "GoesDown"
    // 1, y going from 2.99 to 3.01 triggers the snap to 3. Only the height is tested, but x is
    // restored as well.
    if ((Flag("GoesDown") && y > home) || (Param("GoesDown") == 0.0f && y < home)) {
      owner->rigidBody->velocity = Vec2(0.0f, 0.0f);
      t.position = Vec2(Param("InitPosX"), home);
      SetParameter("HasMoved", 0.0f);
      SetParameter("IsAtMax", 0.0f);
      SetParameter("IsAtMin", 1.0f);
      SetParameter("TimeElapsedDrop", 0.0f);
      SetParameter("IsMovingBack", 0.0f);
      if (Flag("RequirePound")) poundLatched = false;
    }
    // Set from the first update of the return, so no further push follows while the player lives;
    // the home test above still runs because it depends on "IsMovingBack".
    if (Flag("ResetIfDead")) SetParameter("StayAtMax", 1.0f);
  }
}
