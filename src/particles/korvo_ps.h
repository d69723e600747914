// KorvoPS: one particle effect. A particle system of fixed size with its
// emitters and updaters, the GL renderer for it, the shared particle shader,
// a texture and the object the effect follows.
//
// Owns: its system and renderer. Shares: the one particle shader program.
// Calls: the particle core, the Factory's texture table, CameraState, GameTime.
// Called by: the ParticleSystem component, the render frame (DrawParticleSystems),
// gameplay and enemy behaviours (by emitter, generator and updater name).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/handle.h"
#include "particles/generators.h"
#include "particles/particle_data.h"
#include "particles/particle_renderer.h"
#include "particles/updaters.h"

class GameObject;

namespace GAME_ENGINE {

// The particle shader program record: one program shared by every effect.
struct ParticleShader {
  unsigned ID = 0;
};

struct KorvoPS {
  KorvoPS();
  KorvoPS(const KorvoPS& other);
  KorvoPS& operator=(const KorvoPS& other);
  ~KorvoPS();

  // A new system of maxParticles slots and a new renderer for it.
  void Rebuild();
  // Follows the owner with the active emitters' position generators, steps
  // the system by the unscaled frame time and uploads the live particles.
  void Update();
  // Draws the live particles as point sprites; no GL state is touched when
  // none is alive.
  void Render();

  // Restarts the effect with n slots, keeping emitters and updaters; every
  // emission rate becomes 0.4 x n. A count below 1 is refused.
  void SetMaxParticles(uint64_t n);
  void AddEmitter();
  std::shared_ptr<particles::ParticleEmitter> FindEmitter(const std::string& name) const;
  void RemoveEmitter(const std::string& name);
  void AddGenerator(const std::string& emitterName, const std::string& typeName);
  std::shared_ptr<particles::ParticleGenerator> FindGenerator(const std::string& emitterName,
                                                              const std::string& generatorName) const;
  void RemoveGenerator(const std::string& emitterName, const std::string& generatorName);
  // Adds one updater of the type if none is there, keeping the Euler integrator last.
  void AddUpdater(const std::string& typeName);
  std::shared_ptr<particles::ParticleUpdater> FindUpdater(const std::string& name) const;
  void RemoveUpdater(const std::string& name);
  // textureId := the table's id of the name, else its first entry's (0 when empty).
  // Without a table the Factory's is used.
  void SetTexture(const std::string& name, const std::map<std::string, int32_t>* table = nullptr);

  std::shared_ptr<particles::MParticleSystem> particleSystem;
  std::shared_ptr<particles::IParticleRenderer> renderer;
  ParticleShader shader;
  uint64_t maxParticles = 10000;
  float m_scale = 100.0f;
  int texLocation = 0;
  std::string textureName;
  unsigned textureId = 0;
  // The object the effect follows: a handle, so an effect copied off an
  // object that is gone (or off a prefab, which is never live) follows nothing.
  ObjectHandle owner;
  bool m_active = true;
};

}  // namespace GAME_ENGINE

// The text without every character that is not an ASCII letter.
std::string RemoveNonLetters(const std::string& text);
