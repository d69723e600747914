/*
 * Start fixes the two ends of the stroke from the object's position, and Update drives the body
 * between them by comparing its distance to each end. Between the ends the velocity is left as
 * last set, which is why a change of the time slow has to rescale it there. TestCrush runs only
 * while `slamming` is set, from the start of the smash until the far end is reached.
 */
#include "gameplay/level/hazards/piston_behaviour.h"

#include "audio/audio_source.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/level/level_object_support.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/time_slow.h"
#include "physics/collider.h"
#include "physics/raycast.h"
#include "physics/rigid_body.h"

PistonBehaviour::PistonBehaviour() : MonoBehaviour("MonoBehaviour") {
  SetParameter("SlamSpeed", 5.0f);           // world units per second, smashing
  SetParameter("RetractSpeed", 1.0f);        // world units per second, back
  SetParameter("DistanceToSmash", 5.0f);     // stroke length, world units
  SetParameter("YDirectionToSmash", -1.0f);  // -1 down, +1 up; scales both speeds
}

void PistonBehaviour::Start() {
  strokeLength = Param("DistanceToSmash");
  direction = Param("YDirectionToSmash");
  // Grows with the smashing speed so a faster piston looks further ahead: speed 5 at time scale 1
  // gives 5 * 0.02 + 0.1 = 0.2.
  rayLength = Param("SlamSpeed") * 0.02f * GameTime.timeScale + 0.1f;
  if (const Collider2D* collider = owner->collider) {
    colliderWidth = collider->size.x;
    colliderHeight = collider->size.y + 0.2f;
  }
  if (owner->transform) startPoint = owner->transform->position;
  endPoint = Vec2(startPoint.x, startPoint.y + strokeLength * direction);
  player = ObjectHandle(FindWithTag("PLAYER"));
  GameObject* controller = FindWithTag("GameController");
  gameController = ObjectHandle(controller);
  // Read once here; without a SkillController it stays 0 and Update never rescales.
  if (const auto* slow = GetComponentOf<SkillController>(controller)) slowFactor = slow->slowScale;
}

void PistonBehaviour::Update() {
  RigidBody2D* body = owner->rigidBody;
  if (!body || !owner->transform) return;
  const Vec2 p = owner->transform->position;
  const float length2 = strokeLength * strokeLength;
  // With the start at y 10, stroke 5 and direction -1 the end is y 5: at 10 or above the distance
  // is at least 5, so it smashes; at 5 or below the other branch sends it back.
  if ((p - endPoint).LengthSquared() >= length2) {
    // At or behind the start: the smash.
    body->velocity = Vec2(0.0f, direction * Param("SlamSpeed") * GameTime.timeScale);
    slamming = true;
    shakePending = true;
  } else if ((p - startPoint).LengthSquared() >= length2) {
    // At the end: the shake and the thud, then back.
    if (shakePending) {
      GameObject* near = FindWithTag("PLAYER");
      player = ObjectHandle(near);
      if (near && near->transform && (near->transform->position - p).LengthSquared() <= shakeRadius * shakeRadius) {
        CameraShake.Start(0.16f, 0.1f);
        AudioSource* source = GetComponent<AudioSource>();
        if (!source->clips.empty()) source->Play(0);
      }
      // Cleared before the crush test below, so a retracting piston kills nobody; `shakePending`
      // keeps the thud to one per stroke though this branch may run for several frames.
      slamming = false;
      shakePending = false;
    }
    body->velocity = Vec2(0.0f, -(direction * Param("RetractSpeed") * GameTime.timeScale));
  }
  if (slamming) TestCrush();

  if (const auto* slow = GetComponentOf<SkillController>(gameController.Get())) {
    // Acts only on the frame the state flips; repeating it would compound the factor.
    if (slow->slowMotionActive != lastSlowState) {
      // A factor of 0 would wipe the speed out (or divide by zero): skipped.
      if (slowFactor != 0.0f) {
        if (slow->slowMotionActive) {
          body->velocity *= slowFactor;
        } else {
          body->velocity = body->velocity / slowFactor;
        }
      }
      lastSlowState = slow->slowMotionActive;
    }
  }
}

void PistonBehaviour::TestCrush() {
  const Transform& t = *owner->transform;
  // Half of the extra 0.2 puts the origin 0.1 past the face of a centred collider.
  const float y = t.position.y + colliderHeight * direction * 0.5f;
  // A width of 3 gives offsets of 0.5 and 1.45 either side; the outer rays stay 0.05 inside the
  // edges.
  const float xs[4] = {t.position.x + colliderWidth / 6.0f, t.position.x - colliderWidth / 6.0f,
                       t.position.x + colliderWidth * 0.5f - 0.05f, t.position.x - colliderWidth * 0.5f + 0.05f};
  bool hit = false;
  for (float x : xs) {
    float distance = rayLength;
    if (RaycastFirstWithTag(Vec2(x, y), Vec2(0.0f, -1.0f), distance, "PLAYER")) {
      hit = true;
      break;
    }
  }
  GameObject* kept = player.Get();
  const auto* controller = GetComponentOf<PlayerController>(kept);
  if (hit && controller && controller->isGrounded) {
    CameraShake.Start(0.18f, 0.1f);
    if (PlayerHealth* health = controller->Health(); health && !health->noDamage) {
      // Rays can hit on several frames of one smash, so only the change to dead is counted.
      if (!health->isDead) ++DdaCounters.PistonDeaths;
      health->isDead = true;
    }
  }
  // Refreshed after the casts, so the next test uses this frame's time scale.
  rayLength = Param("SlamSpeed") * 0.02f * GameTime.timeScale + 0.1f;
}
