// CameraBehavour: the room camera. It keeps the camera on the player with a
// small dead zone and an exponential follow, inside a rectangular room; a
// room narrower or lower than the view is centred on that axis.
//
// The room's edges come from four marker objects tagged "Right", "Left",
// "Top" and "Bottom" (their x, x, y, y), read at the start of every update,
// until a RoomCollider writes its own box; from then on that box holds, for
// as long as its object lives (leaving the level, it goes, and markers rule
// again).
//
// It sits on the "GameController", which is kept from level to level, so a
// level turns it on by holding the four markers and no camera region: in a
// level with a "CAMBOUND" region, or without markers, it leaves the camera
// alone and the region camera (CameraBehaviourV2) drives it. Each level it
// turns on in sets the view width to 25 and takes the view's height from the
// window, as a start would; the camera goes on from where it stands.
//
// Follow step (per axis outside the dead zone, so twice in a frame when the
// player is outside on both): target += d x dt x 2 x followSpeed, with d the
// vector from the camera to the player and dt unscaled, so the camera keeps
// up in slow motion. The clamp is tested on the frame-start position, so a
// step past an edge is pulled back on the next frame.
//
// Calls: the finds, CameraState, WindowConfig, GameTime. Called by: the
// frame; RoomCollider writes the room edges and `roomSource`.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"
#include "gameplay/report_once.h"

class CameraBehavour : public MonoBehaviour {
  MW_BEHAVIOUR(CameraBehavour)

 public:
  CameraBehavour() : MonoBehaviour("CameraBehavour") {}
  void Start() override;
  void Update() override;

  // Writes the four edges and keeps `source` as the room's owner.
  void ApplyRoom(float right, float left, float top, float bottom, const GameObject* source);
  // The room camera drives the camera in this level.
  bool On() const { return on_; }

  static constexpr float kViewWidth = 25.0f;  // world units

  float deadZoneWidth = 1.5f;
  float deadZoneHeight = 1.5f;
  float deadZoneOffsetX = 0.0f;
  float deadZoneOffsetY = -0.5f;
  float roomRight = 1000.0f;
  float roomLeft = -1000.0f;
  float roomTop = 1000.0f;
  float roomBottom = -1000.0f;
  bool roomNarrow = false;
  bool roomShort = false;
  float frameStartX = 0.0f, frameStartY = 0.0f;
  float targetX = 0.0f, targetY = 0.0f;  // the position it writes; kept from frame to frame
  float deadZoneRight = 0.0f, deadZoneLeft = 0.0f, deadZoneTop = 0.0f, deadZoneBottom = 0.0f;
  float halfDeadZoneHeight = 0.0f, halfDeadZoneWidth = 0.0f;
  float viewWidth = 0.0f, viewHeight = 0.0f;
  ObjectHandle player;
  float followDirectionX = 0.0f, followDirectionY = 0.0f;
  float followSpeed = 2.0f;
  ObjectHandle roomSource;  // the RoomCollider whose box holds, if any

 private:
  // True when the level holds all four markers; keeps them as handles.
  bool FindMarkers();
  // Reads the markers into the edges; false when one of them is gone.
  bool ReadRoom();
  // What a start does, for each level the camera turns on in.
  void TurnOn();
  // Whether the room camera drives this level, turning it on on arrival.
  bool Decide();
  void FollowOnce(Vec2 playerAt, float dt);

  bool on_ = false;
  ObjectHandle right_, left_, top_, bottom_;
  ReportOnce missing_;
};
