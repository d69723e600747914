// The seven particle updaters: forces, integration, colour and ageing,
// each one loop over the live slots.
#pragma once

#include <vector>

#include <glm/vec4.hpp>

#include "particles/particle_data.h"

namespace particles::updaters {

#define MW_UPDATER(Name)                                   \
 public:                                                   \
  Name() : ParticleUpdater(#Name) {}                       \
  Name* Clone() const override { return new Name(*this); } \
  void Update(double dt, ParticleData* data) override;

// Integrates acceleration into velocity and velocity into position; kept
// last in an effect's list.
class EulerUpdater : public ParticleUpdater {
  MW_UPDATER(EulerUpdater)
  glm::vec4 m_globalAcceleration{0.0f};  // world units per second squared
};

// Reflects the vertical velocity, damped, of particles below m_floorY.
class FloorUpdater : public ParticleUpdater {
  MW_UPDATER(FloorUpdater)
  float m_floorY = 0.0f;
  float m_bounceFactor = 0.2f;
};

// Pulls particles toward points: x, y, z position, w strength.
class AttractorUpdater : public ParticleUpdater {
  MW_UPDATER(AttractorUpdater)
  void Add(const glm::vec4& attractor) { m_attractors.push_back(attractor); }
  std::vector<glm::vec4> m_attractors;
};

class BasicColorUpdater : public ParticleUpdater {
  MW_UPDATER(BasicColorUpdater)
};

// Colour from position within [m_minPos, m_maxPos], alpha by age; unclamped.
class PosColorUpdater : public ParticleUpdater {
  MW_UPDATER(PosColorUpdater)
  glm::vec4 m_minPos{0.0f};
  glm::vec4 m_maxPos{1.0f};
};

class VelColorUpdater : public ParticleUpdater {
  MW_UPDATER(VelColorUpdater)
  glm::vec4 m_minVel{0.0f};
  glm::vec4 m_maxVel{1.0f};
};

// Ages particles and kills those whose remaining life drops below 0.
class BasicTimeUpdater : public ParticleUpdater {
  MW_UPDATER(BasicTimeUpdater)
};

#undef MW_UPDATER

}  // namespace particles::updaters
