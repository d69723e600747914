// One render frame on the CPU.
//
// ours/frame: both passes' draw lists (culling and layer order), the frame
// coordinates and the animation step of every listed sprite, with GL going to
// the null device. sort/frame sorts the same list by layer, the least any
// frame must do.
//
// reference/gl/<n>: today's whole frame drawn through real OpenGL into a
// window (under Xvfb with Mesa's software GL, as the pixel tests run), timing
// the CPU's submission of it: the draw calls up to the swap. Finishing the
// GPU's work and the swap are left outside the timed span. Without a display
// these cases are skipped with a message.
#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/timer.h"
#include "core/transform.h"
#include "platform/platform.h"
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

// The window the GL cases draw into, made once for the whole run: 1600 x 900,
// the size the frame's own tests use. Empty `error` when it is ready.
struct GLWindow {
  std::string error;
  unsigned int texture = 0;  // a 4 x 4 sprite image every sprite shows
};

GLWindow& Window() {
  static GLWindow window = [] {
    GLWindow w;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      w.error = "no display: reference/gl draws into a real window (run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1)";
      return w;
    }
    if (chdir(MARROWIN_SOURCE_DIR) != 0) {  // the shaders of the repository
      w.error = "cannot enter " + std::string(MARROWIN_SOURCE_DIR);
      return w;
    }
    platform::Install(platform::MakeSdlPlatform());
    platform::WindowDesc desc;
    desc.width = 1600;
    desc.height = 900;
    if (!platform::Current().CreateMainWindow(desc, w.error)) {
      if (w.error.empty()) w.error = "no window";
      return w;
    }
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
      w.error = "GLEW could not load the OpenGL functions";
      return w;
    }
    glGetError();
    const unsigned char texels[4 * 4 * 4] = {
        255, 255, 255, 255, 200, 200, 200, 255, 255, 255, 255, 255, 200, 200, 200, 255,
        200, 200, 200, 255, 255, 255, 255, 255, 200, 200, 200, 255, 255, 255, 255, 255,
        255, 255, 255, 255, 200, 200, 200, 255, 255, 255, 255, 255, 200, 200, 200, 255,
        200, 200, 200, 255, 255, 255, 255, 255, 200, 200, 200, 255, 255, 255, 255, 255};
    glGenTextures(1, &w.texture);
    glBindTexture(GL_TEXTURE_2D, w.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    return w;
  }();
  return window;
}

void ReferenceGLFrame(benchmark::State& state) {
  GLWindow& window = Window();
  if (!window.error.empty()) {
    state.SkipWithError(window.error.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  Populate(n);
  for (GameObject* o : FactoryInstance->liveObjects) o->spriteRenderer->textureId = window.texture;
  GAME_ENGINE::OpenglSystem system(true);
  std::string error;
  if (!system.Init(error)) {
    state.SkipWithError(("the renderer did not start: " + error).c_str());
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    system.DrawFrame();
    const auto submitted = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(submitted - start).count());
    glFinish();  // the GPU's share stays out of the span, and no frame queues behind another
    platform::Current().SwapBuffers();
  }
  if (n > 0) {
    state.counters["per_sprite"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
  system.Shutdown();
  delete FactoryInstance;
  FactoryInstance = nullptr;
}

}  // namespace

BENCHMARK(ReferenceGLFrame)
    ->Name("reference/gl")
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OursFrame)->Name("ours/frame")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursFrame)->Name("ours/frame")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortFrame)->Name("sort/frame")->Arg(10000)->Unit(benchmark::kMicrosecond);
