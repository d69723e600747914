// The particle engine's core: the parallel attribute arrays of one system,
// the generator and updater interfaces, the emitter and the system itself.
//
// Owns: the particle slots of each system (structure of arrays, allocated
// once per system), its emitters and updaters.
// Calls: the generators and updaters of the lists it holds.
// Called by: the particle effect (KorvoPS), inside the render frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace particles {

// The arrays of one system. Live particles occupy slots 0 .. countAlive - 1.
class ParticleData {
 public:
  ParticleData() = default;
  explicit ParticleData(size_t maxCount) { Generate(maxCount); }
  ParticleData(const ParticleData&) = delete;
  ParticleData& operator=(const ParticleData&) = delete;

  // Allocates n zero-filled slots (size.x = 1) and frees any previous arrays.
  void Generate(size_t maxCount);
  // Retires live particle i: the last live particle moves into slot i.
  void Kill(size_t id);
  // Makes dead slot i live by swapping it with slot countAlive.
  void Wake(size_t id);
  void SwapData(size_t a, size_t b);

  std::unique_ptr<glm::vec4[]> pos;       // world units; w = 1 from the position generators
  std::unique_ptr<glm::vec4[]> col;       // RGBA 0..1, drawn this frame
  std::unique_ptr<glm::vec4[]> startCol;
  std::unique_ptr<glm::vec4[]> endCol;
  std::unique_ptr<glm::vec4[]> vel;       // world units per second
  std::unique_ptr<glm::vec4[]> acc;       // world units per second squared, summed each step
  std::unique_ptr<glm::vec4[]> time;      // x remaining s, y lifetime s, z age 0..1, w 1/lifetime
  std::unique_ptr<glm::vec4[]> size;      // x size factor
  std::unique_ptr<uint8_t[]> alive;
  uint64_t count = 0;
  uint64_t countAlive = 0;
};

class ParticleGenerator {
 public:
  explicit ParticleGenerator(std::string n) : name(std::move(n)) {}
  virtual ~ParticleGenerator() = default;
  virtual ParticleGenerator* Clone() const = 0;
  // Fills the dead slots startId .. endId - 1 about to be woken.
  virtual void Generate(double dt, ParticleData* data, size_t startId, size_t endId) = 0;
  std::string name;
};

class ParticleUpdater {
 public:
  explicit ParticleUpdater(std::string n) : name(std::move(n)) {}
  virtual ~ParticleUpdater() = default;
  virtual ParticleUpdater* Clone() const = 0;
  // Acts on the live slots 0 .. countAlive - 1.
  virtual void Update(double dt, ParticleData* data) = 0;
  std::string name;
};

class ParticleEmitter {
 public:
  explicit ParticleEmitter(std::string n) : name(std::move(n)) {}
  // Copies the rate, flag and name; clones every generator in order.
  ParticleEmitter(const ParticleEmitter& other);
  ParticleEmitter& operator=(const ParticleEmitter&) = delete;
  virtual ~ParticleEmitter() = default;

  // Spawns rate x dt particles (truncated, no carry), at most up to count - 1 live.
  virtual void Emit(double dt, ParticleData* data);
  void AddGenerator(std::shared_ptr<ParticleGenerator> generator);
  std::shared_ptr<ParticleGenerator> FindGenerator(const std::string& generatorName) const;

  std::vector<std::shared_ptr<ParticleGenerator>> generators;
  float m_emitRate = 0.0f;  // particles per second
  bool m_emit_active = true;
  std::string name;
};

class MParticleSystem {
 public:
  explicit MParticleSystem(size_t maxCount);
  // Same count, fresh arrays with no live particle, copies of every emitter
  // and clones of every updater.
  MParticleSystem(const MParticleSystem& other);
  MParticleSystem& operator=(const MParticleSystem&) = delete;
  virtual ~MParticleSystem() = default;

  // Emit, zero every slot's acceleration, run the updaters in order.
  virtual void Update(double dt);
  virtual void Reset() { particles.countAlive = 0; }
  virtual size_t NumAllParticles() const { return count; }
  virtual size_t NumAliveParticles() const { return particles.countAlive; }

  void AddEmitter(std::shared_ptr<ParticleEmitter> emitter);
  void AddUpdater(std::shared_ptr<ParticleUpdater> updater);
  std::shared_ptr<ParticleEmitter> FindEmitter(const std::string& name) const;
  std::shared_ptr<ParticleUpdater> FindUpdater(const std::string& name) const;

  ParticleData particles;
  uint64_t count;
  std::vector<std::shared_ptr<ParticleEmitter>> emitters;
  std::vector<std::shared_ptr<ParticleUpdater>> updaters;
};

}  // namespace particles
