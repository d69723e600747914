// BossExplosionFX: one explosion of a boss's death chain. At Start it makes
// a fire, a smoke and a sparks effect ("BossFireExplosion",
// "BossSmokeExplosion", "BossSparksExplosion") at its position and sizes the
// fire at random; it burns them for "TimeTillDestroy" seconds and meanwhile
// throws off small "MovingFireExplosion" objects that fly away under gravity
// and stop emitting after a random time.
//
// Owns: handles to the effect objects it spawned (the Factory owns them).
// Calls: the Factory, the one random source, the particle effects and the
// moving fires' bodies.
// Called by: the frame (Start, Update); BossExplosionController writes its
// ranges into the parameters. All timers count scaled seconds.
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class BossExplosionFX : public MonoBehaviour {
  MW_BEHAVIOUR(BossExplosionFX)

 public:
  // Draws "TimeTillDestroy" once: every copy of this object shares it.
  BossExplosionFX();
  BossExplosionFX(const BossExplosionFX&) = default;
  // Deactivates every moving fire and the three effect objects.
  ~BossExplosionFX() override;

  void Start() override;
  void Update() override;
  // Sizes the moving fire `movingFire` after the fire object and launches it.
  void ScaleEmitter(GameObject* movingFire, GameObject* fire);

  ObjectHandle fireExplosion, smokeExplosion, sparksExplosion;
  std::vector<ObjectHandle> movingFires;  // in spawn order
  std::vector<float> movingFireElapsed;   // seconds each one's emitter has run
  std::vector<float> movingFireLifetime;  // seconds each one's emitter may run
};
