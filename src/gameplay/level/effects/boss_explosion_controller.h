// BossExplosionController: the chain of explosions that ends a boss fight.
// It scatters "BossExploder" objects at random points of a box around its
// own object, one after another at random intervals, in waves that repeat
// until "Stop" is set; a finished wave vanishes "TimeBfReset" seconds later
// and the next begins.
//
// Owns: handles to the exploders of the running wave (the Factory owns them).
// Calls: the Factory (prefab "BossExploder"), the one random source, the
// parameters of each exploder's BossExplosionFX.
// Called by: the frame (Start, Update); other behaviours write "Reset" and
// "Stop". All timers count scaled seconds.
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/vec2.h"

class BossExplosionController : public MonoBehaviour {
  MW_BEHAVIOUR(BossExplosionController)

 public:
  BossExplosionController();
  BossExplosionController(const BossExplosionController&) = default;
  // Deactivates every exploder of the running wave.
  ~BossExplosionController() override;

  void Start() override;
  void Update() override;
  // A "BossExploder" at p, handed this controller's ranges; counted in the wave.
  GameObject* SpawnExploder(const Vec2& p);
  // Ends the wave's exploders and begins a new wave with one exploder that
  // the new wave does not count.
  void Restart();

  // The running wave's exploders in spawn order; room for 1000 is kept so a
  // wave never reallocates.
  std::vector<ObjectHandle> spawnedExploders;

 private:
  Vec2 RandomSpawnPoint() const;
};
