/*
 * Keeps the view within a rectangular box while it tracks the player or a set point. Start turns
 * its object's Transform into the box edges and must run before Update, which then picks between
 * holding the tracked point and following the player. SnapTo places the camera in one jump; Follow
 * and FollowTarget both end in Step, which moves it by one frame. All of them read and write the
 * position in the global CameraState, so a step begins wherever the camera was last put.
 */
#include "gameplay/camera/camera_regions.h"

#include <cmath>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/player/player_facing.h"
#include "physics/rigid_body.h"

CameraBehaviourV2::CameraBehaviourV2() : MonoBehaviour("CameraBehaviourV2") {
  SetParameter("Cam View Units", 20.0f);
  SetParameter("Default Snap Center", 0.0f);
  SetParameter("Smooth Lerp", 0.0f);
}

float CameraBehaviourV2::ViewHalfHeight(float viewWidth) {
  // Shared by all regions; 1280 x 720 serves until the window reports a width. A view 20 wide then
  // gives 20 / 1280 x 720 / 2 = 5.625.
  static int lastWidth = 1280, lastHeight = 720;
  if (WindowConfig.clientWidth > 0) {
    lastWidth = WindowConfig.clientWidth;
    lastHeight = WindowConfig.clientHeight;
  }
  return viewWidth / static_cast<float>(lastWidth) * static_cast<float>(lastHeight) / 2.0f;
}

void CameraBehaviourV2::Start() {
  const Transform* own = GetComponent<Transform>();
  minX = own->position.x - own->scale.x / 2.0f;
  maxX = own->position.x + own->scale.x / 2.0f;
  minY = own->position.y - own->scale.y / 2.0f;
  maxY = own->position.y + own->scale.y / 2.0f;

  CameraState.viewWidth = Param("Cam View Units");
  viewHeight = 2.0f * ViewHalfHeight(CameraState.viewWidth);

  GameObject* found = FindWithTag("PLAYER");
  if (found && found->transform) {
    player = ObjectHandle(found);
    SnapTo(found->transform->position);
    if (found->rigidBody) found->rigidBody->velocity = Vec2(0.0f, 0.0f);
    hasPlayer = true;
  } else {
    if (Param("Default Snap Center") != 0.0f) {
      CameraState.x = (minX + maxX) / 2.0f;
      CameraState.y = (minY + maxY) / 2.0f;
    }
    hasPlayer = false;
  }
  // Comes after the placement above, so the camera then stands still here unless `snap` is set or
  // following is turned on.
  if (CurrentSceneFile == "Level0.txt") followEnabled = false;
}

void CameraBehaviourV2::Update() {
  if (snap) {
    GameObject* tracked = target.Get();
    if (tracked && tracked->transform) trackedPoint = tracked->transform->position;
    SnapTo(trackedPoint);
    return;
  }
  if (!hasPlayer || !followEnabled) return;
  GameObject* p = player.Get();
  if (!p || !p->transform) return;  // the player is gone: nothing to hold
  const Vec2 at = p->transform->position;
  // Strict on all sides, so two regions sharing an edge never both claim a player standing on it.
  if (minX < at.x && at.x < maxX && minY < at.y && at.y < maxY) {
    if (!playerInside) SnapTo(at);
    Follow(*p);
    playerInside = true;
  } else {
    playerInside = false;  // another region takes over
  }
}

void CameraBehaviourV2::SnapTo(Vec2 point) {
  const float w = CameraState.viewWidth;
  const float h = ViewHalfHeight(w);
  CameraState.x = point.x;
  CameraState.y = point.y;
  // A region narrower than the view is held on its left (bottom) side.
  if (minX > point.x - w / 2.0f) {
    // With minX 0, a view 20 wide and point.x 4, the view would start at -6, so the camera goes to
    // 10.1. The extra 0.1 keeps the view edge strictly inside, as the easing tests in Step
    // require.
    CameraState.x = minX + w / 2.0f + 0.1f;
  } else if (maxX < point.x + w / 2.0f) {
    CameraState.x = maxX - w / 2.0f - 0.1f;
  }
  if (minY > point.y - h) {
    CameraState.y = minY + viewHeight / 2.0f + 0.1f;
  } else if (maxY < point.y + h) {
    CameraState.y = maxY - viewHeight / 2.0f - 0.1f;
  }
}

bool CameraBehaviourV2::FollowTarget(Vec2 point) { return Step(point, Vec2(), Vec2(), false); }

bool CameraBehaviourV2::Follow(const GameObject& object) {
  Vec2 goal = object.transform ? object.transform->position : Vec2(CameraState.x, CameraState.y);
  const Vec2 body = object.rigidBody ? object.rigidBody->velocity : Vec2();
  if (object.m_TagString == "PLAYER") {
    goal.x += static_cast<float>(PlayerFacing(object)) * lookAheadX;
    goal.y += body.y * lookAheadY;
  }
  const Vec2 half = object.transform ? Vec2(object.transform->scale.x / 2.0f, object.transform->scale.y / 2.0f) : Vec2();
  return Step(goal, body, half, true);
}

bool CameraBehaviourV2::Step(Vec2 goal, Vec2 body, Vec2 half, bool withBody) {
  const float w = CameraState.viewWidth;
  const float h = ViewHalfHeight(w);
  const float dt = GameTime.dt;  // camera steps run on unscaled time
  const float v = speed;
  float cx = CameraState.x, cy = CameraState.y;
  const float startX = cx, startY = cy;

  if (Param("Smooth Lerp") != 0.0f) {
    // Overwritten at each step, so a height set from elsewhere does not last.
    deadZoneY = 1.0f;
    // Inside the dead zones the camera eases toward the goal in proportion.
    if (minX < cx - w / 2.0f && maxX > cx + w / 2.0f && std::fabs(goal.x - cx) <= deadZoneX / 2.0f &&
        deadZoneX > 0.0f) {
      // With a zone 2 wide and speed 8, a goal 0.5 away gives 0.5 / 1 x 8 = 4 units per second.
      CameraState.followVelX = (goal.x - cx) / (deadZoneX / 2.0f) * v;
      cx += CameraState.followVelX * dt;
    }
    if (minY < cy - h && maxY > cy + h && std::fabs(goal.y - cy) <= deadZoneY / 2.0f) {
      CameraState.followVelY = (goal.y - cy) / (deadZoneY / 2.0f) * v;
      cy += CameraState.followVelY * dt;
    }
  } else {
    deadZoneY = 0.1f;
  }

  // The camera moves toward a side only while the view has not reached the box edge there.
  if ((minX < cx - w / 2.0f && goal.x < cx - deadZoneX / 2.0f) ||
      (maxX > cx + w / 2.0f && goal.x > cx + deadZoneX / 2.0f)) {
    // The speed is shared out by direction: a goal 3 right and 4 up is 5 away, so x gets 3 / 5 x 8
    // = 4.8.
    const float d = (goal - Vec2(cx, cy)).Length();
    float vx = d > 0.0f ? (goal.x - cx) / d * v : 0.0f;
    const float reach = half.x + 1.0f;
    // Near the view's rim the body's own velocity is added, so a fast object does not outrun the
    // camera. With half.x 0.5 and half a view of 10, this starts beyond 8.5 from the centre.
    if (withBody && (goal.x - reach < cx - w / 2.0f || goal.x + reach > cx + w / 2.0f)) vx += body.x;
    CameraState.followVelX = vx;
    cx += vx * dt;
  } else {
    CameraState.followVelX = 0.0f;
  }

  if ((minY < cy - h && goal.y < cy - deadZoneY / 2.0f) || (maxY > cy + h && goal.y > cy + deadZoneY / 2.0f)) {
    const float d = (goal - Vec2(cx, cy)).Length();
    float vy = d > 0.0f ? (goal.y - cy) / d * v : 0.0f;
    const float reach = half.y + 1.0f;
    if (withBody && (goal.y - reach < cy - h || goal.y + reach > cy + h)) vy += body.y;
    CameraState.followVelY = vy;
    cy += vy * dt;
  } else {
    CameraState.followVelY = 0.0f;
  }

  CameraState.x = cx;
  CameraState.y = cy;
  return cx != startX || cy != startY;
}
