/*
 * A landing gives the body a single push through PushBody, and Update does the rest: it stops the
 * body at the limit, counts the wait, pushes back and holds the start height. "IsPlayerOn" and
 * "PrepareToDrop" carry the state from the contacts to Update. Start stores the home point that
 * Update measures from, so it must run before the first update.
 */
#include "gameplay/level/platforms/weighted_platform_behaviour.h"

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"
#include "gameplay/level/platforms/weighted_behaviour.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/rigid_body.h"

WeightedPlatformBehaviour::WeightedPlatformBehaviour() : MonoBehaviour("MonoBehaviour") {
  SetParameter("ForceDownX", 0.0f);       // the push on landing
  SetParameter("ForceDownY", -0.03f);
  SetParameter("ForceUpX", 0.0f);         // the push back
  SetParameter("ForceUpY", 0.03f);
  SetParameter("InitPosX", 0.0f);         // state: the start point
  SetParameter("InitPosY", 0.0f);
  SetParameter("IsPlayerOn", 0.0f);       // state
  SetParameter("RequirePound", 0.0f);     // not 0: only a slam landing counts
  SetParameter("MaxDistance", 20.0f);     // limit of the squared distance from the start
  SetParameter("StopAtMaxHeight", 0.0f);  // not 0: it never comes back
  SetParameter("GoesDown", 1.0f);         // 1: never above the start height; 0: never below
  SetParameter("KeepDropping", 1.0f);     // flag: stepping off prepares the push back
  SetParameter("PrepareToDrop", 0.0f);    // state: a push back is pending
  SetParameter("TimeToDrop", 2.0f);       // seconds, unscaled, before each push back
  SetParameter("TimeElapsedDrop", 0.0f);  // state
}

// Asks for the transform as well as the body, because both the landing test and the home point
// need a position.
bool WeightedPlatformBehaviour::HasBody() {
  if (owner && owner->rigidBody && owner->transform) return true;
  ReportOnce(reportedNoBody_, "WeightedPlatformBehaviour on " + (owner ? owner->m_Name : std::string("?")) +
                                  ": no RigidBody2D to push; the platform stays put");
  return false;
}

void WeightedPlatformBehaviour::Start() {
  playerObject = ObjectHandle(FindWithTag("PLAYER"));
  if (!HasBody()) return;
  // The same point is kept twice: startPosition serves the reset on death, the two parameters
  // serve the distance and height tests.
  startPosition = owner->transform->position;
  SetParameter("InitPosX", startPosition.x);
  SetParameter("InitPosY", startPosition.y);
}

void WeightedPlatformBehaviour::OnCollisionEnter(GameObject* other) {
  // While "IsPlayerOn" is set, further contacts give no second push. With "StopAtMaxHeight" on,
  // OnCollisionExit leaves it set, so this also turns away later landings.
  if (!other || other->m_TagString != "PLAYER" || Param("IsPlayerOn") != 0.0f) return;
  if (!HasBody() || !other->transform) return;
  // Landed from below the centre: no weight on it.
  if (owner->transform->position.y - other->transform->position.y > 0.0f) return;
  if (Param("RequirePound") != 0.0f) {
    const auto* skills = other->GetComponent<SkillControllerV2>();
    // A player without a SkillControllerV2 passes even when a slam is required.
    if (skills && !skills->isSlamming) return;
  }
  SetParameter("IsPlayerOn", 1.0f);
  PushBody(*owner, Vec2(Param("ForceDownX"), Param("ForceDownY")));
}

void WeightedPlatformBehaviour::OnCollisionExit(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER") return;
  if (Param("StopAtMaxHeight") == 0.0f) SetParameter("IsPlayerOn", 0.0f);
  // With "KeepDropping" at 0 stepping off starts no countdown, so no push back follows.
  if (Param("KeepDropping") > 0.0f) SetParameter("PrepareToDrop", 1.0f);
}

void WeightedPlatformBehaviour::Update() {
  if (!owner->rigidBody || !owner->transform) return;
  Transform& t = *owner->transform;
  RigidBody2D& body = *owner->rigidBody;
  const PlayerHealth* health = HealthOfPlayer(playerObject.Get());
  // Done before the distance is measured, so the tests below already see the platform at its
  // start. It repeats on each update while the player is dead.
  if (health && health->isDead) t.position = startPosition;

  const Vec2 home(Param("InitPosX"), Param("InitPosY"));
  const float d2 = (t.position - home).LengthSquared();
  const bool playerOn = Param("IsPlayerOn") != 0.0f;
  // The two tests are split by the player's presence for a reason. Snapping home with the player
  // on would undo the first small steps of sinking, and applying the limit with the player off
  // would cancel a push back that begins beyond it.
  if (playerOn) {
    if (d2 > Param("MaxDistance")) body.velocity = Vec2(0.0f, 0.0f);
  } else if (d2 < 0.002f) {
    body.velocity = Vec2(0.0f, 0.0f);
    t.position = home;
  }
  // A landing during the wait drops the pending push back; the next step off starts a full wait.
  if (playerOn) {
    SetParameter("PrepareToDrop", 0.0f);
    SetParameter("TimeElapsedDrop", 0.0f);
  }
  if (Param("PrepareToDrop") > 0.0f) {
    const float waited = Param("TimeElapsedDrop") + GameTime.dt;
    SetParameter("TimeElapsedDrop", waited);
    if (waited > Param("TimeToDrop")) {
      // The request stays set and only the clock restarts, so with "TimeToDrop" 2 a push comes
      // roughly every two seconds until the player lands again.
      SetParameter("PrepareToDrop", 1.0f);
      SetParameter("TimeElapsedDrop", 0.0f);
      PushBody(*owner, Vec2(Param("ForceUpX"), Param("ForceUpY")));
    }
  }
  const float y = t.position.y;
  // Runs last so that it holds whether or not the player is on. With home height 3 and "GoesDown"
  // 1, a y of 3.02 is put back to 3; x is left alone.
  if ((Param("GoesDown") > 0.0f && y > home.y) || (Param("GoesDown") == 0.0f && y < home.y)) {
    body.velocity = Vec2(0.0f, 0.0f);
    t.position.y = home.y;
  }
}
