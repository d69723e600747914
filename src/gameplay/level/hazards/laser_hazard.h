// ALaserDanger: a laser hazard. From its object's position it sends a fan of
// rays spread evenly over a full turn, switches them on and off on a timer,
// optionally turns them, and hurts the player standing in one. Each ray stops
// at the nearest "PLAYER" or "TERRAIN" collider or at its maximum distance,
// and a "LaserDamageVFX" object marks its end.
//
// Owns: the ray directions and lengths; handles to its end-marker objects
// (the Factory owns those).
// Calls: ray casts, the Factory (markers), the object's AudioSource (clip 0
// when it switches on, clip 1 the hum while on), the player's controller and
// health, the difficulty counters.
// Called by: the frame (Start, Update, OnDestroy); the beam sprites and boss
// stages read `rayDirections`, `rayLengths` and `on`, and switch `on`; the
// difficulty adjuster writes "ToggleOnOffMaxTimer".
#pragma once

#include <string>
#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class ALaserDanger : public MonoBehaviour {
  MW_CLASS(ALaserDanger)

 public:
  ALaserDanger();
  // A copy keeps the parameters only: no rays or markers, on, zero timers.
  ALaserDanger* Clone() const override;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  float toggleTimer = 0.0f;  // seconds of scaled time in the current on or off period
  float startTimer = 0.0f;   // seconds of unscaled time counted against "StartTimerOffset"
  std::vector<Vec2> rayDirections;  // one per ray; not normalised
  std::vector<float> rayLengths;    // world units (times the direction's length) of the last cast
  std::vector<ObjectHandle> effectObjects;  // one "LaserDamageVFX" per ray
  std::vector<std::string> rayTags{"PLAYER", "TERRAIN"};
  bool on = true;

 private:
  void ParkEffects();
  void HitPlayer(GameObject& player);
};

// Turns v by `radians` counter-clockwise (x cos a - y sin a, x sin a + y cos a).
Vec2 RotateVector(const Vec2& v, float radians);
