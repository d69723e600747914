// Particle update cost per frame for 100,000 live particles: the effect's
// default-style updaters (colour, time, Euler) beside one plain loop doing
// the same Euler, time and colour steps over the same arrays.
#include <benchmark/benchmark.h>

#include <memory>

#include "particles/generators.h"
#include "particles/particle_data.h"
#include "particles/updaters.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

// A system filled to `n` live particles that live far longer than the run.
std::unique_ptr<particles::MParticleSystem> Filled(size_t n) {
  using namespace particles;
  auto system = std::make_unique<MParticleSystem>(n + 1);
  auto emitter = std::make_shared<ParticleEmitter>("ParticleEmitter0");
  emitter->m_emitRate = static_cast<float>(n / kDt) + 1.0f;
  auto box = std::make_shared<generators::BoxPosGen>();
  box->m_maxStartPosOffset = glm::vec4(1, 1, 0, 0);
  auto colour = std::make_shared<generators::BasicColorGen>();
  colour->m_maxStartCol = glm::vec4(1);
  colour->m_minEndCol = glm::vec4(0.5f);
  colour->m_maxEndCol = glm::vec4(1);
  auto vel = std::make_shared<generators::BasicVelGen>();
  vel->m_minStartVel = glm::vec4(-1, -1, 0, 0);
  vel->m_maxStartVel = glm::vec4(1, 1, 0, 0);
  auto time = std::make_shared<generators::BasicTimeGen>();
  time->m_minTime = 1e6f;
  time->m_maxTime = 2e6f;
  for (std::shared_ptr<ParticleGenerator> g :
       std::initializer_list<std::shared_ptr<ParticleGenerator>>{box, colour, vel, time})
    emitter->AddGenerator(g);
  emitter->Emit(kDt, &system->particles);
  auto euler = std::make_shared<updaters::EulerUpdater>();
  euler->m_globalAcceleration = glm::vec4(0, -9.8f, 0, 0);
  system->AddUpdater(std::make_shared<updaters::BasicColorUpdater>());
  system->AddUpdater(std::make_shared<updaters::BasicTimeUpdater>());
  system->AddUpdater(euler);
  return system;
}

void Ours(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  auto system = Filled(n);
  for (auto _ : state) {
    system->Update(kDt);
    benchmark::ClobberMemory();
  }
  if (system->NumAliveParticles() != n) state.SkipWithError("particles died");
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

// The least the same work can cost: one pass, every step fused.
void Plain(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  auto system = Filled(n);
  particles::ParticleData& d = system->particles;
  const float dt = static_cast<float>(kDt);
  const glm::vec4 g(0, static_cast<float>(-9.8 * kDt), 0, 0);
  for (auto _ : state) {
    for (size_t i = 0; i < d.count; ++i) d.acc[i] = glm::vec4(0.0f);
    const size_t alive = d.countAlive;
    for (size_t i = 0; i < alive; ++i) {
      d.time[i].x -= dt;
      d.time[i].z = 1.0f - d.time[i].x * d.time[i].w;
      d.col[i] = d.startCol[i] + (d.endCol[i] - d.startCol[i]) * d.time[i].z;
      d.acc[i] += g;
      d.vel[i] += dt * d.acc[i];
      d.pos[i] += dt * d.vel[i];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(n));
}

}  // namespace

BENCHMARK(Ours)->Name("ours/update")->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(Plain)->Name("plain/update")->Arg(100000)->Unit(benchmark::kMicrosecond);
