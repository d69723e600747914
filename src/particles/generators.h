// The seven particle generators: each fills one attribute of new particles,
// drawing from the one seedable random source (RandomRange).
#pragma once

#include <glm/vec4.hpp>

#include "particles/particle_data.h"

namespace particles::generators {

#define MW_GENERATOR(Name)                                                         \
 public:                                                                           \
  Name() : ParticleGenerator(#Name) {}                                             \
  Name* Clone() const override { return new Name(*this); }                         \
  void Generate(double dt, ParticleData* data, size_t startId, size_t endId) override;

class BoxPosGen : public ParticleGenerator {
  MW_GENERATOR(BoxPosGen)
  glm::vec4 m_origin{0.0f};  // follows the owner's position
  glm::vec4 m_offset{0.0f};
  glm::vec4 m_maxStartPosOffset{0.0f};
};

class RoundPosGen : public ParticleGenerator {
  MW_GENERATOR(RoundPosGen)
  glm::vec4 m_origin{0.0f};
  glm::vec4 m_offset{0.0f};
  float m_radX = 0.0f;  // world units
  float m_radY = 0.0f;
};

class BasicColorGen : public ParticleGenerator {
  MW_GENERATOR(BasicColorGen)
  glm::vec4 m_minStartCol{0.0f};
  glm::vec4 m_maxStartCol{0.0f};
  glm::vec4 m_minEndCol{0.0f};
  glm::vec4 m_maxEndCol{0.0f};
};

class BasicVelGen : public ParticleGenerator {
  MW_GENERATOR(BasicVelGen)
  glm::vec4 m_minStartVel{0.0f};  // world units per second
  glm::vec4 m_maxStartVel{0.0f};
};

class SphereVelGen : public ParticleGenerator {
  MW_GENERATOR(SphereVelGen)
  float m_minVel = 0.0f;  // world units per second
  float m_maxVel = 0.0f;
};

class BasicTimeGen : public ParticleGenerator {
  MW_GENERATOR(BasicTimeGen)
  float m_minTime = 0.0f;  // seconds
  float m_maxTime = 0.0f;
};

class BasicSizeGen : public ParticleGenerator {
  MW_GENERATOR(BasicSizeGen)
  float m_minSize = 1.0f;
  float m_maxSize = 1.0f;
};

#undef MW_GENERATOR

}  // namespace particles::generators
