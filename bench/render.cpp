// One render frame's preparation on the CPU: both passes' draw lists (culling
// and layer order), the frame coordinates and the animation step of every
// listed sprite, with GL going to the null device. The baseline sorts the same
// list by layer, the least any frame must do.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/timer.h"
#include "core/transform.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

namespace {

// n sprites on layers 0..3, three in four inside the view, animating.
void Populate(int n) {
  delete FactoryInstance;
  FactoryInstance = new Factory();
  FactoryInstance->RegisterComponentPrototype("Transform:", new Transform());
  SeedRandom(42);
  WindowConfig.clientWidth = 1600;
  WindowConfig.clientHeight = 900;
  CameraState = CameraStateRecord{};
  GameTime = Timer(kFrameSeconds);
  for (int i = 0; i < n; ++i) {
    GameObject* o = FactoryInstance->CreateEmptyObject();
    o->m_IsActive = 1;
    const float spread = i % 4 == 0 ? 60.0f : 14.0f;
    o->transform->position = Vec2(RandomRange(-spread, spread), RandomRange(-spread / 2, spread / 2));
    o->transform->scale = Vec2(1, 1);
    auto* r = new SpriteRenderer();
    r->sortingLayerId = RandomInt() % 4;
    r->columns = 4;
    r->rows = 2;
    r->frameCount = 4;
    o->components["SpriteRenderer"] = r;
    r->CacheInto(*o);
  }
}

void OursFrame(benchmark::State& state) {
  Populate(static_cast<int>(state.range(0)));
  GAME_ENGINE::OpenglSystem system(false);
  system.Init();
  for (auto _ : state) {
    system.DrawFrame();
    benchmark::ClobberMemory();
  }
  delete FactoryInstance;
  FactoryInstance = nullptr;
}

void SortFrame(benchmark::State& state) {
  Populate(static_cast<int>(state.range(0)));
  std::vector<GameObject*> list;
  for (auto _ : state) {
    list = FactoryInstance->liveObjects;
    std::stable_sort(list.begin(), list.end(), [](const GameObject* a, const GameObject* b) {
      return a->spriteRenderer->sortingLayerId < b->spriteRenderer->sortingLayerId;
    });
    benchmark::DoNotOptimize(list.data());
  }
  delete FactoryInstance;
  FactoryInstance = nullptr;
}

}  // namespace

BENCHMARK(OursFrame)->Name("ours/frame")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursFrame)->Name("ours/frame")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortFrame)->Name("sort/frame")->Arg(10000)->Unit(benchmark::kMicrosecond);
