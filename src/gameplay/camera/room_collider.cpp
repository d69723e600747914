/*
 * Passes its collider's bounds to the room camera when the player overlaps it. The three trigger
 * callbacks share two flags, `entered` and `stayed`, so that ApplyRoom runs on chosen steps and
 * not throughout the overlap.
 */
#include "gameplay/camera/room_collider.h"

#include <cmath>

#include "core/factory.h"
#include "gameplay/camera/camera_behavour.h"
#include "physics/collider.h"

namespace {
bool IsPlayer(const GameObject* other) { return other && other->m_TagString == "PLAYER"; }
}  // namespace

void RoomCollider::Start() { roomCamera = ObjectHandle(FindWithTag("GameController")); }

void RoomCollider::ApplyRoom() {
  CameraBehavour* camera = GetComponentOf<CameraBehavour>(roomCamera.Get());
  if (!camera) {
    // The kept controller of an earlier level may have taken the scene's place.
    roomCamera = ObjectHandle(FindWithTag("GameController"));
    camera = GetComponentOf<CameraBehavour>(roomCamera.Get());
  }
  if (!camera) {
    missing_("camera", "RoomCollider: no \"GameController\" with a CameraBehavour; the room is not applied");
    return;
  }
  const Collider2D* box = owner ? owner->collider : nullptr;
  if (!box) {
    missing_("box", "RoomCollider on " + (owner ? owner->m_Name : std::string("nothing")) +
                        ": no collider, so no room to apply");
    return;
  }
  // Rounding goes toward minus infinity on all edges: -3.2 becomes -4 and 7.9 becomes 7. The owner
  // goes along so the camera can drop the box once that object is gone.
  camera->ApplyRoom(std::floor(box->max.x), std::floor(box->min.x), std::floor(box->max.y), std::floor(box->min.y),
                    owner);
}

void RoomCollider::OnTriggerEnter(GameObject* other) {
  if (!IsPlayer(other) || entered) return;
  ApplyRoom();
  entered = true;
  stayed = false;
}

void RoomCollider::OnTriggerStay(GameObject* other) {
  if (!IsPlayer(other) || stayed) return;
  ApplyRoom();
  // Set here too, so an exit clears both flags even when no enter call came first.
  entered = true;
  stayed = true;
}

void RoomCollider::OnTriggerExit(GameObject* other) {
  if (!IsPlayer(other) || !entered) return;
  entered = false;
  stayed = false;
}
