// The end-of-frame sweep of inactive objects.
//
// ours/sweep/<n>: Factory::DestroyInactiveObjects over a list of 2n objects
// of which every other one (n in all) is inactive. described/sweep/<n>: the
// same objects destroyed one by one through Factory::DestroyObject, each
// found in the list and erased from it, as the sweep used to do. Every
// object carries a transform and a behaviour whose OnDestroy runs (time
// scale 1); building the list is outside the timed span.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"

namespace {

class Mortal : public MonoBehaviour {
  MW_BEHAVIOUR(Mortal)

 public:
  Mortal() : MonoBehaviour("Mortal") {}
  void OnDestroy() override { ++ended; }
  static int64_t ended;
};
int64_t Mortal::ended = 0;

// 2n live objects, the odd ones inactive.
void Fill(Factory& factory, int n) {
  for (int i = 0; i < 2 * n; ++i) {
    GameObject* o = factory.CreateEmptyObject();
    o->m_IsActive = i % 2 == 0 ? 1 : 0;
    auto* b = new Mortal();
    b->owner = o;
    o->behaviours["Mortal"] = b;
  }
}

template <typename Sweep>
void Run(benchmark::State& state, Sweep sweep) {
  const int n = static_cast<int>(state.range(0));
  GameTime = Timer(kFrameSeconds);
  GameTime.timeScale = 1.0f;
  for (auto _ : state) {
    Factory factory;
    factory.RegisterComponentPrototype("Transform:", new Transform());
    Fill(factory, n);
    const auto start = std::chrono::steady_clock::now();
    sweep(factory);
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    if (factory.liveObjects.size() != static_cast<size_t>(n)) state.SkipWithError("the sweep left the wrong objects");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void OursSweep(benchmark::State& state) {
  Run(state, [](Factory& f) { f.DestroyInactiveObjects(false); });
}

void DescribedSweep(benchmark::State& state) {
  Run(state, [](Factory& f) {
    std::vector<GameObject*> doomed;
    for (GameObject* o : f.liveObjects) {
      if (o->m_IsActive == 0) doomed.push_back(o);
    }
    for (GameObject* o : doomed) f.DestroyObject(o);
  });
}

}  // namespace

BENCHMARK(OursSweep)->Name("ours/sweep")->Arg(1000)->Arg(10000)->Arg(80000)->UseManualTime()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(DescribedSweep)
    ->Name("described/sweep")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(80000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
