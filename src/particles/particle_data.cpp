/*
 * Stores the particles of a system and moves them through birth, update and death. Live particles
 * are kept packed at the front of parallel arrays, so waking or killing one is a swap across the
 * countAlive border and no memory is allocated per particle. In each step the emitters fill and
 * wake dead slots, accelerations are cleared, and then the updaters run, so new particles are
 * updated in the frame that spawns them.
 */
#include "particles/particle_data.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace particles {

namespace {
std::unique_ptr<glm::vec4[]> ZeroedVec4(size_t n) {
  std::unique_ptr<glm::vec4[]> array(new glm::vec4[n]);
  // new[] on glm vectors may leave them uninitialised, so each is set explicitly.
  for (size_t i = 0; i < n; ++i) array[i] = glm::vec4(0.0f);
  return array;
}
}  // namespace

void ParticleData::Generate(size_t maxCount) {
  count = maxCount;
  countAlive = 0;
  pos = ZeroedVec4(maxCount);
  col = ZeroedVec4(maxCount);
  startCol = ZeroedVec4(maxCount);
  endCol = ZeroedVec4(maxCount);
  vel = ZeroedVec4(maxCount);
  acc = ZeroedVec4(maxCount);
  time = ZeroedVec4(maxCount);
  size = ZeroedVec4(maxCount);
  alive.reset(new uint8_t[maxCount]);
  if (maxCount) std::memset(alive.get(), 0, maxCount);
  for (size_t i = 0; i < maxCount; ++i) size[i].x = 1.0f;
}

// Every array must be swapped here; an attribute left out would end up with the wrong particle
// after a Kill.
void ParticleData::SwapData(size_t a, size_t b) {
  std::swap(pos[a], pos[b]);
  std::swap(col[a], col[b]);
  std::swap(startCol[a], startCol[b]);
  std::swap(endCol[a], endCol[b]);
  std::swap(vel[a], vel[b]);
  std::swap(acc[a], acc[b]);
  std::swap(time[a], time[b]);
  std::swap(size[a], size[b]);
  std::swap(alive[a], alive[b]);
}

// With 5 live, Kill(1) puts slot 4's particle in slot 1 and leaves 4 live. A loop that kills must
// therefore look at the same index again. Ids outside the live range are ignored.
void ParticleData::Kill(size_t id) {
  if (countAlive == 0 || id >= countAlive) return;
  alive[id] = 0;
  SwapData(id, countAlive - 1);
  --countAlive;
}

void ParticleData::Wake(size_t id) {
  if (countAlive >= count || id < countAlive || id >= count) return;
  alive[id] = 1;
  SwapData(id, countAlive);
  ++countAlive;
}

ParticleEmitter::ParticleEmitter(const ParticleEmitter& other)
    : m_emitRate(other.m_emitRate), m_emit_active(other.m_emit_active), name(other.name) {
  for (const auto& generator : other.generators) {
    if (generator) generators.emplace_back(generator->Clone());
  }
}

void ParticleEmitter::Emit(double dt, ParticleData* data) {
  if (!data || data->count == 0) return;
  // The fraction is lost each frame: 400 a second over 0.016 s is 6.4 and spawns 6, while 50 a
  // second gives 0.8 and spawns none.
  const double wanted = static_cast<double>(m_emitRate) * dt;
  // A negative or non-finite rate emits nothing rather than a huge count.
  const uint64_t maxNew = wanted > 0.0 && wanted < 1.8e19 ? static_cast<uint64_t>(wanted) : 0;
  const uint64_t start = data->countAlive;
  const uint64_t bound = data->count - 1;
  // Emission stops with one slot still dead. With count 100, 97 live and 6 wanted, end is min(103,
  // 99), so 2 are spawned.
  const uint64_t end = start >= bound ? start : std::min(start + maxNew, bound);
  if (end <= start) return;
  // Generators run first, on slots that are still dead. Wake then finds i equal to countAlive each
  // time, so its swap is of a slot with itself and the generated values stay put.
  for (auto& generator : generators) {
    if (generator) generator->Generate(dt, data, start, end);
  }
  for (uint64_t i = start; i < end; ++i) data->Wake(i);
}

void ParticleEmitter::AddGenerator(std::shared_ptr<ParticleGenerator> generator) {
  if (generator) generators.push_back(std::move(generator));
}

std::shared_ptr<ParticleGenerator> ParticleEmitter::FindGenerator(const std::string& generatorName) const {
  for (const auto& generator : generators) {
    if (generator && generator->name == generatorName) return generator;
  }
  return nullptr;
}

MParticleSystem::MParticleSystem(size_t maxCount) : particles(maxCount), count(maxCount) {}

MParticleSystem::MParticleSystem(const MParticleSystem& other) : particles(other.count), count(other.count) {
  for (const auto& emitter : other.emitters) {
    if (emitter) emitters.push_back(std::make_shared<ParticleEmitter>(*emitter));
  }
  for (const auto& updater : other.updaters) {
    if (updater) updaters.emplace_back(updater->Clone());
  }
}

void MParticleSystem::Update(double dt) {
  for (auto& emitter : emitters) {
    if (emitter && emitter->m_emit_active) emitter->Emit(dt, &particles);
  }
  // Acceleration must start from zero because updaters add to it; otherwise it would build up from
  // frame to frame.
  for (size_t i = 0; i < count; ++i) particles.acc[i] = glm::vec4(0.0f);
  for (auto& updater : updaters) {
    if (updater) updater->Update(dt, &particles);
  }
}

void MParticleSystem::AddEmitter(std::shared_ptr<ParticleEmitter> emitter) {
  if (emitter) emitters.push_back(std::move(emitter));
}

void MParticleSystem::AddUpdater(std::shared_ptr<ParticleUpdater> updater) {
  if (updater) updaters.push_back(std::move(updater));
}

std::shared_ptr<ParticleEmitter> MParticleSystem::FindEmitter(const std::string& name) const {
  for (const auto& emitter : emitters) {
    if (emitter && emitter->name == name) return emitter;
  }
  return nullptr;
}

std::shared_ptr<ParticleUpdater> MParticleSystem::FindUpdater(const std::string& name) const {
  for (const auto& updater : updaters) {
    if (updater && updater->name == name) return updater;
  }
  return nullptr;
}

}  // namespace particles
