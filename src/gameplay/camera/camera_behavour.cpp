#include "gameplay/camera/camera_behavour.h"

#include <cmath>
#include <string>
#include <utility>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"

namespace {
const Transform* TransformOf(const ObjectHandle& handle) {
  GameObject* object = handle.Get();
  return object ? object->transform : nullptr;
}
}  // namespace

bool CameraBehavour::FindMarkers() {
  right_ = ObjectHandle(FindWithTag("Right"));
  left_ = ObjectHandle(FindWithTag("Left"));
  top_ = ObjectHandle(FindWithTag("Top"));
  bottom_ = ObjectHandle(FindWithTag("Bottom"));
  std::string lacking;
  int found = 0;
  for (const auto& [handle, tag] : {std::pair<const ObjectHandle*, const char*>{&right_, "Right"},
                                    {&left_, "Left"}, {&top_, "Top"}, {&bottom_, "Bottom"}}) {
    if (TransformOf(*handle)) {
      ++found;
    } else {
      lacking += lacking.empty() ? tag : std::string(", ") + tag;
    }
  }
  // No marker at all is a level for the region cameras; some of them is a
  // level of rooms that lacks the rest.
  if (found > 0 && found < 4) {
    missing_("markers " + CurrentSceneFile, "CameraBehavour: " + CurrentSceneFile + " lacks the room marker(s) " +
                                                lacking + "; the room camera stays off there");
  }
  return found == 4;
}

bool CameraBehavour::ReadRoom() {
  const Transform* r = TransformOf(right_);
  const Transform* l = TransformOf(left_);
  const Transform* t = TransformOf(top_);
  const Transform* b = TransformOf(bottom_);
  if (!r || !l || !t || !b) return false;
  roomRight = r->position.x;
  roomLeft = l->position.x;
  roomTop = t->position.y;
  roomBottom = b->position.y;
  return true;
}

void CameraBehavour::ApplyRoom(float right, float left, float top, float bottom, const GameObject* source) {
  roomRight = right;
  roomLeft = left;
  roomTop = top;
  roomBottom = bottom;
  roomSource = ObjectHandle(source);
}

void CameraBehavour::TurnOn() {
  on_ = true;
  CameraState.viewWidth = kViewWidth;
  if (!roomSource.Get()) ReadRoom();
  player = ObjectHandle(FindWithTag("PLAYER"));
  viewWidth = CameraState.viewWidth;
  // A minimised (0-wide) window keeps the height it had.
  if (WindowConfig.clientWidth > 0) {
    viewHeight = std::floor(viewWidth * static_cast<float>(WindowConfig.clientHeight) /
                            static_cast<float>(WindowConfig.clientWidth));
  }
  // The camera goes on from where the level's start left it.
  targetX = CameraState.x;
  targetY = CameraState.y;
}

bool CameraBehavour::Decide() {
  // A level with a camera region is the region camera's.
  if (FindWithTag("CAMBOUND")) return on_ = false;
  if (!TransformOf(right_) || !TransformOf(left_) || !TransformOf(top_) || !TransformOf(bottom_)) {
    on_ = false;  // the markers went with their level
    if (!FindMarkers()) return false;
  }
  if (!on_) TurnOn();
  return true;
}

void CameraBehavour::Start() { Decide(); }

void CameraBehavour::Update() {
  if (!Decide()) return;
  // Markers rule until a room volume has written its box.
  if (!roomSource.Get()) ReadRoom();
  GameObject* p = player.Get();
  if (!p) {
    player = ObjectHandle(FindWithTag("PLAYER"));
    p = player.Get();
  }
  if (!p || !p->transform) {
    missing_("player", "CameraBehavour: " + CurrentSceneFile + " has no \"PLAYER\" for the room camera to follow");
    return;
  }
  const float dt = GameTime.dt;  // unscaled: the camera keeps up in slow motion
  const float halfViewW = viewWidth / 2.0f, halfViewH = viewHeight / 2.0f;

  roomShort = roomBottom + halfViewH > roomTop - halfViewH;
  roomNarrow = roomLeft + halfViewW > roomRight - halfViewW;
  frameStartX = CameraState.x;
  frameStartY = CameraState.y;

  halfDeadZoneHeight = deadZoneHeight * 0.5f;
  halfDeadZoneWidth = deadZoneWidth * 0.5f;
  deadZoneRight = frameStartX + halfDeadZoneWidth + deadZoneOffsetX;
  deadZoneLeft = frameStartX - halfDeadZoneWidth + deadZoneOffsetX;
  deadZoneTop = frameStartY + halfDeadZoneHeight + deadZoneOffsetY;
  deadZoneBottom = frameStartY - halfDeadZoneHeight + deadZoneOffsetY;
  // Near an edge the dead zone reaches to it: the camera does not follow toward it.
  if (frameStartY + halfViewH > roomTop - 1.0f) deadZoneTop = roomTop;
  if (roomBottom + 1.0f > frameStartY - halfViewH) deadZoneBottom = roomBottom;
  if (frameStartX + halfViewW > roomRight - 1.0f) deadZoneRight = roomRight;
  if (roomLeft + 1.0f > frameStartX - halfViewW) deadZoneLeft = roomLeft;

  const Vec2 at = p->transform->position;
  if (at.x > deadZoneRight || at.x < deadZoneLeft) FollowOnce(at, dt);
  if (at.y > deadZoneTop || at.y < deadZoneBottom) FollowOnce(at, dt);

  // The clamp looks at where the camera stood when the frame began.
  if (frameStartY + halfViewH > roomTop) targetY = roomTop - halfViewH;
  if (roomBottom > frameStartY - halfViewH) targetY = roomBottom + halfViewH;
  if (frameStartX + halfViewW > roomRight) targetX = roomRight - halfViewW;
  if (roomLeft > frameStartX - halfViewW) targetX = roomLeft + halfViewW;

  CameraState.x = targetX;
  CameraState.y = targetY;
  // A room smaller than the view is centred; the target keeps its own value.
  if (roomNarrow) CameraState.x = (roomLeft + roomRight) / 2.0f;
  if (roomShort) CameraState.y = (roomBottom + roomTop) / 2.0f;
}

void CameraBehavour::FollowOnce(Vec2 playerAt, float dt) {
  // Both steps of a frame measure from the camera as it stood at the frame's start.
  followDirectionX = playerAt.x - CameraState.x;
  followDirectionY = playerAt.y - CameraState.y;
  targetX += followDirectionX * dt * 2.0f * followSpeed;
  targetY += followDirectionY * dt * 2.0f * followSpeed;
}
