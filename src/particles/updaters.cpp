/*
 * Advances the particles in the live slots, 0 up to countAlive, of the shared ParticleData arrays.
 * Some updaters add to acceleration or change velocity, EulerUpdater turns these into movement,
 * and the colour updaters write col. The alpha and colour blends read the age fraction in time.z
 * that BasicTimeUpdater sets, so the order of updaters decides whether they see this step's age or
 * the last one's.
 */
#include "particles/updaters.h"

#include <algorithm>

namespace particles::updaters {

void EulerUpdater::Update(double dt, ParticleData* data) {
  const glm::vec4 g(static_cast<float>(m_globalAcceleration.x * dt), static_cast<float>(m_globalAcceleration.y * dt),
                    static_cast<float>(m_globalAcceleration.z * dt), 0.0f);
  const float localDT = static_cast<float>(dt);
  const size_t n = data->countAlive;
  glm::vec4* acc = data->acc.get();
  glm::vec4* vel = data->vel.get();
  glm::vec4* pos = data->pos.get();
  // The order matters: velocity takes in this step's acceleration, and position this step's
  // velocity. With dt 0.5, acceleration 2 and velocity 1, velocity becomes 2 and position moves by
  // 1.
  for (size_t i = 0; i < n; ++i) acc[i] += g;
  for (size_t i = 0; i < n; ++i) vel[i] += localDT * acc[i];
  for (size_t i = 0; i < n; ++i) pos[i] += localDT * vel[i];
}

void FloorUpdater::Update(double, ParticleData* data) {
  const size_t n = data->countAlive;
  for (size_t i = 0; i < n; ++i) {
    if (data->pos[i].y < m_floorY) {
      // This equals minus m_bounceFactor times the old velocity: -10 with a factor of 0.2 becomes
      // 2.
      data->vel[i].y = data->vel[i].y - (1.0f + m_bounceFactor) * data->vel[i].y;
      // Drops gathered downward acceleration so that it does not work against the bounce; upward
      // acceleration is kept.
      if (data->acc[i].y < 0.0f) data->acc[i].y = 0.0f;
    }
  }
}

void AttractorUpdater::Update(double, ParticleData* data) {
  const size_t n = data->countAlive;
  for (const glm::vec4& a : m_attractors) {
    for (size_t i = 0; i < n; ++i) {
      const float ox = a.x - data->pos[i].x;
      const float oy = a.y - data->pos[i].y;
      const float oz = a.z - data->pos[i].z;
      const float d = ox * ox + oy * oy + oz * oz;
      // A particle sitting on the attractor feels no pull instead of an infinite one.
      if (d == 0.0f) continue;
      // Dividing the full offset by the squared distance gives a pull of strength over distance:
      // strength 8 at distance 2 pulls with 4. A negative strength pushes away.
      const float k = a.w / d;
      data->acc[i].x += ox * k;
      data->acc[i].y += oy * k;
      data->acc[i].z += oz * k;
    }
  }
}

void BasicColorUpdater::Update(double, ParticleData* data) {
  const size_t n = data->countAlive;
  for (size_t i = 0; i < n; ++i)
    data->col[i] = data->startCol[i] + (data->endCol[i] - data->startCol[i]) * data->time[i].z;
}

namespace {
// (v - lo) / (hi - lo), 0 where the range is empty.
float RangeFraction(float v, float lo, float hi) {
  const float span = hi - lo;
  // With lo 2 and hi 6, a value of 3 gives 0.25.
  return span != 0.0f ? (v - lo) / span : 0.0f;
}

void ColourFromRange(ParticleData* data, const glm::vec4* source, const glm::vec4& lo, const glm::vec4& hi) {
  const size_t n = data->countAlive;
  for (size_t i = 0; i < n; ++i) {
    data->col[i].r = RangeFraction(source[i].x, lo.x, hi.x);
    data->col[i].g = RangeFraction(source[i].y, lo.y, hi.y);
    data->col[i].b = RangeFraction(source[i].z, lo.z, hi.z);
    data->col[i].a = data->startCol[i].a + (data->endCol[i].a - data->startCol[i].a) * data->time[i].z;
  }
}
}  // namespace

void PosColorUpdater::Update(double, ParticleData* data) { ColourFromRange(data, data->pos.get(), m_minPos, m_maxPos); }

void VelColorUpdater::Update(double, ParticleData* data) { ColourFromRange(data, data->vel.get(), m_minVel, m_maxVel); }

void BasicTimeUpdater::Update(double dt, ParticleData* data) {
  if (data->countAlive == 0) return;
  const float localDT = static_cast<float>(dt);
  size_t bound = data->countAlive;
  for (size_t i = 0; i < bound; ++i) {
    data->time[i].x -= localDT;
    // x is the remaining life and w its scale: with w 0.25, x falling from 4 to 3 raises z from 0
    // to 0.25.
    data->time[i].z = 1.0f - data->time[i].x * data->time[i].w;
    if (data->time[i].x < 0.0f) {
      data->Kill(i);
      // Read again after a kill, so the loop follows the live count that Kill leaves.
      bound = std::min<size_t>(data->countAlive, data->count);
    }
  }
}

}  // namespace particles::updaters
