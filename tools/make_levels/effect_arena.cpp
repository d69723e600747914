// Effects in their test arena: a debris burst, an elemental aura, sparks that
// wait before they run, a sprite explosion and a particle one, a turning
// laser with its beams, and two background pieces that scroll for ever.
#include "level_kit.h"

MW_LEVEL("EffectArena.txt", 40, [](LevelKit& kit) {
  kit.Place("ScrollingBackdrop", 0, 0);
  kit.Place("BGPiece", 0, 0);
  kit.Place("BGPiece", 0, -9);
  kit.Place("ChunkBurst", -4, 0);
  kit.Place("ElementAura", 4, 0);
  kit.Place("DelayedSparks", 8, 0);
  kit.Place("Explosion", 12, 0);
  kit.Place("PlayerDeathExplosion", 16, 0);
  kit.Place("LaserEmitter", 22, 3);
});
