/*
 * Moves four tagged groups of pieces upward and wraps those that leave the view to the bottom of
 * their own group. Start fixes the top edge and collects the groups, so pieces created later do
 * not scroll.
 */
#include "gameplay/level/effects/scrolling_bg.h"

#include <algorithm>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"

namespace {
std::vector<ObjectHandle> Group(const char* tag) {
  std::vector<ObjectHandle> group;
  for (GameObject* piece : FindObjectsWithTag(tag)) group.emplace_back(piece);
  return group;
}
}  // namespace

void ScrollingBG::Start() {
  const float width = static_cast<float>(WindowConfig.clientWidth);
  const float height = static_cast<float>(WindowConfig.clientHeight);
  // Half the view height, from the view width and the window's shape: a width of 32 in a 1600 x
  // 900 window gives 32 / 1600 x 900 x 0.5 = 9 above the camera. A zero window width would divide
  // by zero, so it adds nothing.
  viewTop = CameraState.y + (width > 0.0f ? CameraState.viewWidth / width * height * 0.5f : 0.0f);
  bg = Group("BG");
  elWall = Group("ELwall");
  elTrack = Group("ELTrack");
  elBg = Group("ELBG");
}

void ScrollingBG::Update() {
  ScrollGroup(bg, scrollSpeed - 3.0f, 5.0f);
  ScrollGroup(elWall, scrollSpeed - 1.0f, 10.0f);
  ScrollGroup(elTrack, scrollSpeed - 1.0f, 7.0f);
  ScrollGroup(elBg, scrollSpeed - 1.0f, 5.0f);
}

void ScrollingBG::ScrollGroup(const std::vector<ObjectHandle>& group, float speed, float margin) {
  passed.clear();
  float lowest = 0.0f;
  for (const ObjectHandle& handle : group) {
    GameObject* piece = handle.Get();
    if (!piece || !piece->transform) continue;
    Transform& t = *piece->transform;
    t.position.y += speed * kFrameSeconds;  // a fixed sixtieth of a second a frame
    if (t.position.y > t.scale.y * 0.5f + viewTop + margin) passed.push_back(piece);
    lowest = std::min(lowest, t.position.y);
  }
  // Waits until the whole group has moved, since only then is lowest final: with lowest -20, a
  // piece 10 high goes to -30.
  for (GameObject* piece : passed) piece->transform->position.y = lowest - piece->transform->scale.y;
  passed.clear();
}
