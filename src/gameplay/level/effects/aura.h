// Aura: an elemental aura. At Start it makes six particle effects at its
// owner ("aFire", "cFire", "aEarth", "cEarth", "aLightning", "cLightning"),
// which follow the owner from then on. The three "c" effects burst from
// their first emitter for 0.2 s of plain time; the three "a" effects never
// emit from their first emitter. Nothing removes the effects.
//
// Owns: handles to the six effects (the Factory owns them).
// Calls: the Factory, the effects' ParticleSystem. Called by: the frame.
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class Aura : public MonoBehaviour {
  MW_BEHAVIOUR(Aura)

 public:
  Aura() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;

  ObjectHandle aFire, cFire, aEarth, cEarth, aLightning, cLightning;
  std::vector<ObjectHandle> followers;  // cFire, cLightning, cEarth, aFire, aLightning, aEarth
  std::vector<ObjectHandle> bursting;   // whose first emitter bursts: cFire, cLightning, cEarth
  std::vector<ObjectHandle> held;       // whose first emitter never emits: aFire, aLightning, aEarth
  float burstDuration = 0.2f;  // seconds
  float burstCountdown = 0.0f; // seconds left of the burst

 private:
  bool reportedPrefab_ = false;
  bool reportedEmitter_ = false;
  void SetFirstEmitter(const ObjectHandle& effect, bool active);
};
