// Draws one particle system's live particles as GL points from three
// streamed buffers (position, colour, size: attributes 0, 1 and 2).
#pragma once

#include <memory>
#include <string>

#include "particles/particle_data.h"

namespace particles {

class IParticleRenderer {
 public:
  virtual ~IParticleRenderer() = default;
  virtual void CreateBuffers(MParticleSystem* sys) = 0;
  virtual void DestroyBuffers() = 0;
  virtual void UploadParticles() = 0;
  virtual void DrawParticles() = 0;
};

class GLParticleRenderer : public IParticleRenderer {
 public:
  GLParticleRenderer() = default;
  GLParticleRenderer(const GLParticleRenderer&) = delete;
  GLParticleRenderer& operator=(const GLParticleRenderer&) = delete;
  ~GLParticleRenderer() override { DestroyBuffers(); }

  // Without a GL context only the system is remembered; upload and draw then do nothing.
  void CreateBuffers(MParticleSystem* sys) override;
  void DestroyBuffers() override;
  void UploadParticles() override;
  void DrawParticles() override;

  MParticleSystem* system = nullptr;  // not owned
  unsigned posBuffer = 0;
  unsigned colBuffer = 0;
  unsigned sizeBuffer = 0;
  unsigned vertexArray = 0;
};

// "gl" gives a GLParticleRenderer; any other name null.
std::shared_ptr<IParticleRenderer> CreateParticleRenderer(const std::string& name);

}  // namespace particles
