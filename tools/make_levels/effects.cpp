// The particle effects' prefabs.
//
// The render frame lists only objects with a SpriteRenderer, and a listed
// object's effect is the only one it advances and draws; so every prefab that
// carries a ParticleSystem gets a renderer. An effect's own renderer is fully
// transparent (the particles are the picture) and sits on layer 3, above the
// player (2) and the terrain (1), so sparks and dust show in front of them.
//
// A colour or lifetime generator only sets where a particle starts; the
// colour and time updaters carry it through its life (a particle without one
// keeps the zero colour, unseen, and never dies). An effect with the
// generators gets the updaters.
//
// A frame emits its rate times its time, truncated: at 60 frames per second
// an emitter slower than 60 a second emits nothing at all, so such rates are
// raised to 60.
#include <algorithm>

#include "core/factory.h"
#include "level_kit.h"
#include "particles/particle_system.h"

namespace {
constexpr int kEffectLayer = 3;
constexpr float kLeastRate = 60.0f;  // particles a second: one a frame

bool AnyEmitterHas(const ParticleSystem& effect, const char* generator) {
  for (const auto& emitter : effect.particleSystem->emitters) {
    if (emitter && emitter->FindGenerator(generator)) return true;
  }
  return false;
}
}  // namespace

MW_PREFAB_RULE([](GameObject& prefab) {
  ParticleSystem* effect = prefab.particleSystem;
  if (!effect) return;
  const bool colours = effect->FindUpdater("BasicColorUpdater") || effect->FindUpdater("PosColorUpdater") ||
                       effect->FindUpdater("VelColorUpdater");
  if (AnyEmitterHas(*effect, "BasicColorGen") && !colours) effect->AddUpdater("BasicColorUpdater");
  if (AnyEmitterHas(*effect, "BasicTimeGen")) effect->AddUpdater("BasicTimeUpdater");  // none when one is there
  for (auto& emitter : effect->particleSystem->emitters) {
    if (emitter && emitter->m_emitRate < kLeastRate) emitter->m_emitRate = kLeastRate;
  }
});

MW_PREFAB_RULE([](GameObject& prefab) {
  if (!prefab.particleSystem || prefab.spriteRenderer) return;
  Factory& factory = *FactoryInstance;
  const auto at = std::find(factory.liveObjects.begin(), factory.liveObjects.end(), &prefab);
  factory.AddComponentToObject(static_cast<size_t>(at - factory.liveObjects.begin()), "SpriteRenderer:");
  Placed placed(&prefab);
  placed.Line("SpriteRenderer", "m_SortingLayerID: " + std::to_string(kEffectLayer))
      .Line("SpriteRenderer", "m_Color: {r: 1, g: 1, b: 1, a: 0}")
      .Line("SpriteRenderer", "m_Sprite: {fileID: 0, guid: " + prefab.particleSystem->texture + ", type: 0}")
      .Line("SpriteRenderer", "animate: 0");
});
