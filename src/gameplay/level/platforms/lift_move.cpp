/*
 * Lowers two named parts together until the base reaches the stop height, then deactivates its own
 * object. Start looks the parts up once, so parts that appear later are not picked up. Update
 * keeps looking for a missing player and holds the lift until one is found.
 */
#include "gameplay/level/platforms/lift_move.h"

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/level_object_support.h"

void LiftMove::PlacePlayer(GameObject& player) const {
  GameObject* base = liftBase.Get();
  if (!base || !base->transform || !player.transform) return;
  player.transform->position = base->transform->position;
  player.transform->position.y += 1.0f;
}

void LiftMove::Start() {
  liftBack = ObjectHandle(FindByGameObjectName("LiftBack"));
  liftBase = ObjectHandle(FindByGameObjectName("LiftBase"));
  if (GameObject* player = FindWithTag("PLAYER")) {
    playerObject = ObjectHandle(player);
    PlacePlayer(*player);
  }
}

void LiftMove::Update() {
  GameObject* back = liftBack.Get();
  GameObject* base = liftBase.Get();
  if (!back || !base || !back->transform || !base->transform) {
    ReportOnce(reportedNoParts_, "LiftMove: the scene has no \"LiftBack\" and \"LiftBase\" to lower; the lift stays");
    return;
  }
  if (!playerObject.Get()) {
    GameObject* player = FindWithTag("PLAYER");
    if (!player) return;
    playerObject = ObjectHandle(player);
    PlacePlayer(*player);
  }
  if (base->transform->position.y > stopHeight) {
    // At speed 1 the base needs about 60 frames for each unit.
    const float step = lowerSpeed * kFrameSeconds;  // a fixed sixtieth a frame
    back->transform->position.y -= step;
    // The same step for both parts keeps their spacing.
    base->transform->position.y -= step;
  } else {
    owner->m_IsActive = 0;
  }
}
