/*
 * Defines the global camera records; a shake starts from the camera's current position.
 */
#include "core/camera_state.h"

CameraStateRecord CameraState;
CameraShakeRecord CameraShake;

void CameraShakeRecord::Start(float m, float seconds) {
  originX = CameraState.x;
  originY = CameraState.y;
  magnitude = m;
  timeLeft = seconds;
}
