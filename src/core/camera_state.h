// The one camera and its shake record. Camera behaviours write position,
// view width and follow velocity; rendering, the physics grid and the editor
// read them.
#pragma once

struct CameraStateRecord {
  float x = 0.0f, y = 0.0f;       // world units, centre of the view
  float viewWidth = 30.0f;        // world units across the square viewport
  float moveSpeed = 20.0f;        // editor panning, world units per second
  float followVelX = 0.0f, followVelY = 0.0f;  // world units per second of the last follow step
  unsigned char gridOn = 0;
  int gridUnit = 1;
  float gridColour[4] = {0.0f, 0.0f, 0.0f, 0.3f};
};

struct CameraShakeRecord {
  float originX = 0.0f, originY = 0.0f;
  float magnitude = 0.0f;  // world units
  float timeLeft = 0.0f;   // seconds
  // Sets all four, the origin from the current camera position.
  void Start(float magnitude, float seconds);
};

extern CameraStateRecord CameraState;
extern CameraShakeRecord CameraShake;
