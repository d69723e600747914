// LazerParticle: the visible beams of the laser hazard on the same object.
// Every frame it stretches a "TestLazer" sprite along each ray of the
// object's ALaserDanger, from the laser to the ray's end (the sprite's y
// scale is the ray's length, centred half-way, turned along it), shown
// while the laser is on and hidden while it is off.
//
// One beam follows the direction ("x", "y") when it is one of the four axis
// directions, else straight up; with "rotate" not 0 it follows the laser's
// turning rays instead: one beam per ray when the laser has more than one.
// A copy makes beams of its own; the beams go with the laser. Without the
// laser's rays or the beam prefab it says so once and shows nothing.
//
// Owns: handles to its beam objects (the Factory owns them).
// Calls: the Factory ("TestLazer"), the object's ALaserDanger, the beams'
// Transform and SpriteRenderer. Called by: the frame (Start, Update).
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class ALaserDanger;

class LazerParticle : public MonoBehaviour {
  MW_CLASS(LazerParticle)

 public:
  LazerParticle();
  LazerParticle(const LazerParticle& other);
  LazerParticle& operator=(const LazerParticle&) = delete;
  // Ends its beams.
  ~LazerParticle() override;
  LazerParticle* Clone() const override { return new LazerParticle(*this); }
  void Start() override;
  void Update() override;

  ObjectHandle firstBeam;       // the beam made at Start
  Vec2 direction{0.0f, 1.0f};   // the single beam's direction
  bool raysCounted = false;
  bool multiBeam = false;
  std::vector<ObjectHandle> beams;  // multi-beam mode: one per ray, in ray order

 private:
  ALaserDanger* Laser() const;
  // Lays a beam along `d` from the laser, `length` long, shown or hidden.
  static void Place(GameObject& beam, Vec2 from, Vec2 d, float length, float alpha);
  void HideAll();
  bool reportedPrefab_ = false;
  bool reportedRays_ = false;
};

// Degrees a beam is turned to lie along `d`: -(atan2 in degrees, plus 360
// when negative) - 90.
float BeamAngle(Vec2 d);
