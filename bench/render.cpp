// One render frame on the CPU.
//
// ours/frame: both passes' draw lists (culling and layer order), the frame
// coordinates and the animation step of every listed sprite, with GL going to
// the null device. sort/frame sorts the same list by layer, the least any
// frame must do.
//
// The gl cases draw n sprites of four shipped sheets (one sheet a layer, four
// layers, three in four sprites in view, animating) into a 1600 x 900 window
// through real OpenGL (under Xvfb with Mesa's software GL, as the pixel tests
// run) and time the CPU's submission of a frame, up to and including
// glFlush: the calling thread's CPU time (CLOCK_THREAD_CPUTIME_ID), so the
// software rasteriser's own threads, which stand in for a GPU, are not
// counted, nor the time the frame waits for them (the post effect reads the
// world pass's picture). The wall time of the same span is the "wall_us"
// counter. Finishing the GPU's work and the swap stay outside the span.
//   ours/gl/<n>          the frame as the game draws it, sprites batched
//   reference/gl/<n>     the same frame with one draw and its uniforms a sprite
//   sdl_renderer/gl/<n>  the same sprites, in the same order, stepped, culled
//                        and placed the same way, through SDL2's own 2D
//                        renderer (OpenGL driver, SDL_HINT_RENDER_BATCHING
//                        set, SDL_RenderCopyEx with the frame, the turn and
//                        the flips), in a second window on the same display
// Without a display the gl cases are skipped with a message.
#include <GL/glew.h>
#include <SDL.h>
#include <SOIL/SOIL.h>
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// The four sheets and their grids (columns, rows, frames), as their shipped
// animations cut them; sprite k of a layer shows the sheet of that layer.
struct Sheet {
  const char* file;
  float columns, rows;
  int frames;
};
constexpr Sheet kSheets[4] = {
    {"Knight.png", 4, 2, 4}, {"Explosion.png", 4, 1, 4}, {"Door.png", 4, 1, 4}, {"HitBoxFire.png", 4, 4, 4}};

// n sprites on layers 0..3, three in four inside the view, animating; the
// texture of layer k is textures[k] (0 for the null device).
void Populate(int n, const unsigned* textures = nullptr) {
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
    o->transform->scale = Vec2(RandomRange(1, 2), RandomRange(1, 2));
    auto* r = new SpriteRenderer();
    const int layer = static_cast<int>(RandomInt() % 4);
    r->sortingLayerId = layer;
    r->columns = kSheets[layer].columns;
    r->rows = kSheets[layer].rows;
    r->frameCount = kSheets[layer].frames;
    r->frameColumn = static_cast<int>(RandomInt() % 4);
    r->flipX = RandomInt() % 2 == 0;
    r->spriteFile = kSheets[layer].file;
    r->textureId = textures ? textures[layer] : 0;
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

// The windows the GL cases draw into, made once for the whole run, 1600 x 900
// each: the game's (with its context) and SDL's renderer's. Empty `error`
// when they are ready.
struct GLWindows {
  std::string error;
  SDL_Window* gameWindow = nullptr;
  SDL_GLContext gameContext = nullptr;
  unsigned textures[4] = {};
  SDL_Window* sdlWindow = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  SDL_Texture* sdlTextures[4] = {};
  int sdlWidth[4] = {}, sdlHeight[4] = {};
  void UseGameContext() { SDL_GL_MakeCurrent(gameWindow, gameContext); }
};

GLWindows& Windows() {
  static GLWindows w = [] {
    GLWindows w;
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      w.error = "no display: the gl cases draw into a real window (run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1)";
      return w;
    }
    if (chdir(MARROWIN_SOURCE_DIR) != 0) {  // the shaders and sprites of the repository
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
    w.gameWindow = SDL_GL_GetCurrentWindow();
    w.gameContext = SDL_GL_GetCurrentContext();
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
      w.error = "GLEW could not load the OpenGL functions";
      return w;
    }
    glGetError();
    for (int k = 0; k < 4; ++k) {
      const std::string path = std::string("Sprites/") + kSheets[k].file;
      // As the game loads its sprites (LoadTextureFolder).
      w.textures[k] = SOIL_load_OGL_texture(path.c_str(), SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID,
                                            SOIL_FLAG_DDS_LOAD_DIRECT | SOIL_FLAG_TEXTURE_REPEATS);
      if (!w.textures[k]) {
        w.error = "cannot load " + path;
        return w;
      }
    }

    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    w.sdlWindow = SDL_CreateWindow("sdl_renderer", 0, 0, 1600, 900, SDL_WINDOW_OPENGL);
    if (w.sdlWindow) w.sdlRenderer = SDL_CreateRenderer(w.sdlWindow, -1, SDL_RENDERER_ACCELERATED);
    if (!w.sdlRenderer) {
      w.error = std::string("SDL's renderer did not start: ") + SDL_GetError();
      return w;
    }
    for (int k = 0; k < 4; ++k) {
      const std::string path = std::string("Sprites/") + kSheets[k].file;
      int channels = 0;
      unsigned char* rgba = SOIL_load_image(path.c_str(), &w.sdlWidth[k], &w.sdlHeight[k], &channels, SOIL_LOAD_RGBA);
      if (!rgba) {
        w.error = "cannot read " + path;
        return w;
      }
      w.sdlTextures[k] = SDL_CreateTexture(w.sdlRenderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                           w.sdlWidth[k], w.sdlHeight[k]);
      SDL_UpdateTexture(w.sdlTextures[k], nullptr, rgba, w.sdlWidth[k] * 4);
      SDL_SetTextureBlendMode(w.sdlTextures[k], SDL_BLENDMODE_BLEND);
      SOIL_free_image_data(rgba);
    }
    w.UseGameContext();
    return w;
  }();
  return w;
}

// The calling thread's CPU time, in seconds.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One timed span: the thread's CPU time as the case's time, the wall time
// summed for the "wall_us" counter.
struct Span {
  explicit Span(double& wallTotal) : wall(wallTotal) {}
  void Start() {
    cpu0 = ThreadSeconds();
    wall0 = std::chrono::steady_clock::now();
  }
  void Stop(benchmark::State& state) {
    const double cpu = ThreadSeconds() - cpu0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.SetIterationTime(cpu);
  }
  double& wall;
  double cpu0 = 0;
  std::chrono::steady_clock::time_point wall0;
};

void PerSprite(benchmark::State& state, int n, double wallSeconds) {
  state.counters["wall_us"] =
      benchmark::Counter(wallSeconds * 1e6, benchmark::Counter::kAvgIterations);
  if (n > 0) {
    state.counters["per_sprite"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  }
}

// The game's frame, batched (ours) or one draw a sprite (reference).
void GLFrame(benchmark::State& state, bool batched) {
  GLWindows& w = Windows();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  w.UseGameContext();
  const int n = static_cast<int>(state.range(0));
  Populate(n, w.textures);
  GAME_ENGINE::OpenglSystem system(true);
  std::string error;
  if (!system.Init(error)) {
    state.SkipWithError(("the renderer did not start: " + error).c_str());
    return;
  }
  if (batched && !system.spriteBatch.Ready()) {
    state.SkipWithError("the sprite batch program did not build");
    return;
  }
  system.batchSprites = batched;
  double wall = 0;
  Span span(wall);
  for (auto _ : state) {
    span.Start();
    system.DrawFrame();
    glFlush();
    span.Stop(state);
    glFinish();  // the GPU's share stays out of the span, and no frame queues behind another
    platform::Current().SwapBuffers();
  }
  PerSprite(state, n, wall);
  system.Shutdown();
  delete FactoryInstance;
  FactoryInstance = nullptr;
}

void OursGLFrame(benchmark::State& state) { GLFrame(state, true); }
void ReferenceGLFrame(benchmark::State& state) { GLFrame(state, false); }

// The same sprites through SDL's renderer: the draw list's order (layers,
// then creation), the same animation step and culling, each sprite's frame,
// place, turn and flips worked out for SDL_RenderCopyEx.
void SdlRendererFrame(benchmark::State& state) {
  GLWindows& w = Windows();
  if (!w.error.empty()) {
    state.SkipWithError(w.error.c_str());
    return;
  }
  const int n = static_cast<int>(state.range(0));
  Populate(n, w.textures);
  std::vector<GameObject*> sprites = FactoryInstance->liveObjects;
  std::stable_sort(sprites.begin(), sprites.end(), [](const GameObject* a, const GameObject* b) {
    return a->spriteRenderer->sortingLayerId < b->spriteRenderer->sortingLayerId;
  });
  const float W = 1600.0f, H = 900.0f;
  double wall = 0;
  Span span(wall);
  for (auto _ : state) {
    span.Start();
    SDL_SetRenderDrawColor(w.sdlRenderer, 0, 0, 0, 255);
    SDL_RenderClear(w.sdlRenderer);
    const float pixelsPerUnit = W / CameraState.viewWidth;
    for (GameObject* o : sprites) {
      SpriteRenderer& r = *o->spriteRenderer;
      r.StepAnimation(GameTime.dt * GameTime.timeScale, GameTime.dt);
      if (!GAME_ENGINE::IsInCameraView(o, 1600, 900)) continue;
      const int k = r.sortingLayerId;
      const int frameW = static_cast<int>(static_cast<float>(w.sdlWidth[k]) / r.columns);
      const int frameH = static_cast<int>(static_cast<float>(w.sdlHeight[k]) / r.rows);
      const SDL_Rect src{r.frameColumn * frameW, (r.animationRow + r.rowOffset) * frameH, frameW, frameH};
      const Transform& t = *o->transform;
      const float wPx = std::fabs(t.scale.x) * pixelsPerUnit, hPx = std::fabs(t.scale.y) * pixelsPerUnit;
      const float cx = (t.position.x - CameraState.x) * pixelsPerUnit + W / 2;
      const float cy = H / 2 - (t.position.y - CameraState.y) * pixelsPerUnit;
      const SDL_Rect dst{static_cast<int>(cx - wPx / 2), static_cast<int>(cy - hPx / 2), static_cast<int>(wPx),
                         static_cast<int>(hPx)};
      const int flip = ((r.flipX != (t.scale.x < 0)) ? SDL_FLIP_HORIZONTAL : 0) |
                       ((r.flipY != (t.scale.y < 0)) ? SDL_FLIP_VERTICAL : 0);
      SDL_SetTextureColorMod(w.sdlTextures[k], static_cast<Uint8>(r.colour[0] * 255),
                             static_cast<Uint8>(r.colour[1] * 255), static_cast<Uint8>(r.colour[2] * 255));
      SDL_SetTextureAlphaMod(w.sdlTextures[k], static_cast<Uint8>(r.colour[3] * 255));
      SDL_RenderCopyEx(w.sdlRenderer, w.sdlTextures[k], &src, &dst, t.angle, nullptr,
                       static_cast<SDL_RendererFlip>(flip));
    }
    SDL_RenderFlush(w.sdlRenderer);
    glFlush();
    span.Stop(state);
    glFinish();
    SDL_RenderPresent(w.sdlRenderer);
  }
  PerSprite(state, n, wall);
  delete FactoryInstance;
  FactoryInstance = nullptr;
}

}  // namespace

BENCHMARK(OursGLFrame)->Name("ours/gl")->Arg(0)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(ReferenceGLFrame)
    ->Name("reference/gl")
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(SdlRendererFrame)
    ->Name("sdl_renderer/gl")
    ->Arg(0)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OursFrame)->Name("ours/frame")->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(OursFrame)->Name("ours/frame")->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(SortFrame)->Name("sort/frame")->Arg(10000)->Unit(benchmark::kMicrosecond);
