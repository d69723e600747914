/*
 * Fills slots startId to endId - 1 of one system's attribute arrays with random start values.
 * ParticleEmitter::Emit calls the generators in list order just before it wakes those slots, so
 * nothing here touches countAlive or the alive flags. Where two generators write the same array,
 * the later one wins. An attribute without a generator keeps whatever its slot last held.
 */
#include "particles/generators.h"

#include <cmath>

#include "core/transform.h"

namespace particles::generators {

namespace {
// Draws the components independently, so results fill the whole box between lo and hi, not just
// the line joining them.
glm::vec4 RandomVec4(const glm::vec4& lo, const glm::vec4& hi) {
  return glm::vec4(RandomRange(lo.x, hi.x), RandomRange(lo.y, hi.y), RandomRange(lo.z, hi.z),
                   RandomRange(lo.w, hi.w));
}
}  // namespace

void BoxPosGen::Generate(double, ParticleData* data, size_t startId, size_t endId) {
  // Both corners have w = 1, so a position keeps w = 1 as long as m_offset.w is 0. With origin x 5
  // and spread 2, x falls between 3 and 7 before the offset.
  const glm::vec4 lo(m_origin.x - m_maxStartPosOffset.x, m_origin.y - m_maxStartPosOffset.y,
                     m_origin.z - m_maxStartPosOffset.z, 1.0f);
  const glm::vec4 hi(m_origin.x + m_maxStartPosOffset.x, m_origin.y + m_maxStartPosOffset.y,
                     m_origin.z + m_maxStartPosOffset.z, 1.0f);
  for (size_t i = startId; i < endId; ++i) data->pos[i] = RandomVec4(lo, hi) + m_offset;
}

void RoundPosGen::Generate(double, ParticleData* data, size_t startId, size_t endId) {
  for (size_t i = startId; i < endId; ++i) {
    // One angle for both axes puts the particle on the rim of an ellipse, not inside it.
    const double a = RandomRange(0.0f, 6.28318f);
    const glm::vec4 ring(static_cast<float>(m_radX * std::sin(a)), static_cast<float>(m_radY * std::cos(a)), 0.0f,
                         1.0f);
    data->pos[i] = m_offset + m_origin + ring;
  }
}

void BasicColorGen::Generate(double, ParticleData* data, size_t startId, size_t endId) {
  for (size_t i = startId; i < endId; ++i) {
    data->startCol[i] = RandomVec4(m_minStartCol, m_maxStartCol);
    data->endCol[i] = RandomVec4(m_minEndCol, m_maxEndCol);
  }
}

void BasicVelGen::Generate(double, ParticleData* data, size_t startId, size_t endId) {
  for (size_t i = startId; i < endId; ++i) data->vel[i] = RandomVec4(m_minStartVel, m_maxStartVel);
}

void SphereVelGen::Generate(double, ParticleData* data, size_t startId, size_t endId) {
  for (size_t i = startId; i < endId; ++i) {
    const float phi = RandomRange(-3.14159f, 3.14159f);
    const float theta = RandomRange(-3.14159f, 3.14159f);
    // The vector's length is v: z takes v cos(phi), and x and y share v sin(phi). Uniform angles
    // crowd directions towards the z axis. vel.w is left as it was.
    const float v = RandomRange(m_minVel, m_maxVel);
    const float s = v * std::sin(phi);
    data->vel[i].z = v * std::cos(phi);
    data->vel[i].x = s * std::cos(theta);
    data->vel[i].y = s * std::sin(theta);
  }
}

void BasicTimeGen::Generate(double, ParticleData* data, size_t startId, size_t endId) {
  for (size_t i = startId; i < endId; ++i) {
    const float t = RandomRange(m_minTime, m_maxTime);
    // A lifetime of 0 gives an infinite 1/t: the particle dies in its first update.
    data->time[i] = glm::vec4(t, t, 0.0f, 1.0f / t);
  }
}

void BasicSizeGen::Generate(double, ParticleData* data, size_t startId, size_t endId) {
  for (size_t i = startId; i < endId; ++i) data->size[i].x = RandomRange(m_minSize, m_maxSize);
}

}  // namespace particles::generators
