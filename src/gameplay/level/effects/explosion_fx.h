// ExplosionFX: a one-shot particle explosion. At Start it makes a fire, a
// smoke and a sparks effect ("FireExplosion", "SmokeExplosion",
// "SparksExplosion") at its position, runs them for one second of unscaled
// time and then stops their emission; "Ended" tells its watcher (the
// player's death effect) that the run is over.
//
// A copy makes effects of its own at its Start. A missing effect prefab, or
// an effect without its particle system or its "ParticleEmitter0", is said
// once; the run then ends at once ("Ended" 1).
//
// Owns: handles to the three effect objects (the Factory owns them).
// Calls: the Factory, the particle effects.
// Called by: the frame (Start, Update).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class ExplosionFX : public MonoBehaviour {
  MW_BEHAVIOUR(ExplosionFX)

 public:
  ExplosionFX();
  // Copies the parameters; the copy shares no effect with the original.
  ExplosionFX(const ExplosionFX& other);
  ExplosionFX& operator=(const ExplosionFX&) = delete;
  // Deactivates the three effect objects.
  ~ExplosionFX() override;

  // Resets the five parameters whatever the data says, then makes the effects.
  void Start() override;
  void Update() override;

  ObjectHandle fireExplosion, smokeExplosion, sparksExplosion;

 private:
  bool reportedPrefab_ = false;
  bool reportedEffect_ = false;
};
