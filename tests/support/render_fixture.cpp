/*
 * Starts the real program with a GL window, places sprites with known textures and reads single
 * pixels back. Both start paths write config.txt first, then launch on the data copy; Start also
 * empties the scene, while StartIn keeps it. Textures, sprites and drawing need a successful
 * start, since they use the live GL context or the global factory and renderer. Methods that call
 * into GL hold an InsideGL for their scope, which pauses leak checking until they return.
 */
#include "support/render_fixture.h"

#include <GL/glew.h>

#include <cstdlib>
#include <filesystem>

#include "app/app.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/transform.h"
#include "platform/platform.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

namespace fs = std::filesystem;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MW_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro, Clang through the __has_feature test above.
#define MW_LEAK_CHECKED 1
#endif
#ifdef MW_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace testing_support {

// Mesa's driver keeps allocations for the process's life and is unloaded at
// exit, so the leak checker cannot even name them. Allocations made inside a
// GL call are not leak-checked; the same start-up without GL is, in the
// headless tests.
#ifdef MW_LEAK_CHECKED
InsideGL::InsideGL() { __lsan_disable(); }
InsideGL::~InsideGL() { __lsan_enable(); }
#else
InsideGL::InsideGL() {}
InsideGL::~InsideGL() {}
#endif

void RenderFixture::SetUp() {
  const char* display = std::getenv("DISPLAY");
  // GTEST_SKIP leaves SetUp and the test body does not run, but TearDown still does, so it has to
  // cope with a program that never started and an empty savedCwd_.
  if (!display || !*display) GTEST_SKIP() << "no display: the pixel tests run under tools/test.sh";
}

void RenderFixture::TearDown() {
  if (app::started()) {
    InsideGL gl;
    app::shutdown();
  }
  if (!savedCwd_.empty()) fs::current_path(savedCwd_);
}

int RenderFixture::Start(int width, int height, bool editor) {
  const int rc = StartIn("Main_Menu.txt", width, height, nullptr, editor);
  // Only after a successful startup is the factory used; on failure the code goes back untouched.
  if (rc == 0) FactoryInstance->DestroyAllObjects();
  return rc;
}

int RenderFixture::StartIn(const std::string& scene, int width, int height,
                           std::unique_ptr<platform::Platform> window, bool editor) {
  if (savedCwd_.empty()) savedCwd_ = fs::current_path().string();
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: " + std::to_string(width) +
                               "\nHeight: " + std::to_string(height) + "\nStartScene: " + scene + "\n");
  // These records are globals that outlive a test, so a camera position or shake left by an
  // earlier one would shift the pixels of the next.
  CameraState = CameraStateRecord{};
  CameraShake = CameraShakeRecord{};
  app::Options options;
  options.dataRoot = data.Root();
  options.renderer = true;
  options.realSound = false;
  options.seedFromClock = false;
  options.editor = editor;
  InsideGL gl;  // SDL's video start-up (D-Bus, X) is outside our reach too
  options.platform = window ? std::move(window) : platform::MakeSdlPlatform();
  return app::startup(std::move(options));
}

unsigned int RenderFixture::MakeTexture(int width, int height, const std::vector<uint32_t>& rgba) {
  std::vector<unsigned char> bytes;
  for (uint32_t c : rgba) {
    // Shifting fixes the byte order on any machine: 0xFF8000FF becomes FF, 80, 00, FF, the order
    // GL_RGBA reads. The list must hold width * height colours, because glTexImage2D reads that
    // many texels.
    bytes.push_back(static_cast<unsigned char>(c >> 24));
    bytes.push_back(static_cast<unsigned char>(c >> 16));
    bytes.push_back(static_cast<unsigned char>(c >> 8));
    bytes.push_back(static_cast<unsigned char>(c));
  }
  InsideGL gl;
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, bytes.data());
  // GL's default minifying filter expects mipmaps, and with only level 0 uploaded the texture
  // would be incomplete. Nearest sampling also keeps the exact colours, with no blending between
  // texels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
  return id;
}

GameObject* AddSpriteObject(const std::string& name, int layer, Vec2 position, Vec2 scale) {
  GameObject* o = FactoryInstance->CreateEmptyObject();
  o->m_Name = name;
  o->m_IsActive = 1;
  o->transform->position = position;
  o->transform->scale = scale;
  // The empty object already has the prototype's renderer when one is registered.
  SpriteRenderer* r = o->spriteRenderer;
  if (!r) {
    r = new SpriteRenderer();
    o->components["SpriteRenderer"] = r;
    // Puts the new renderer in the object's direct pointer as well as the map, since AddSprite
    // goes through o->spriteRenderer.
    r->CacheInto(*o);
  }
  r->sortingLayerId = layer;
  return o;
}

GameObject* RenderFixture::AddSprite(const std::string& name, int layer, Vec2 position, Vec2 scale,
                                     unsigned int texture) {
  GameObject* o = AddSpriteObject(name, layer, position, scale);
  o->spriteRenderer->textureId = texture;
  return o;
}

void RenderFixture::ReloadSprites() {
  InsideGL gl;
  OpenglSystemInstance->LoadSpriteTextures();
}

void RenderFixture::Draw() {
  InsideGL gl;
  OpenglSystemInstance->DrawFrame();
}

std::array<int, 4> RenderFixture::Pixel(int x, int y) {
  InsideGL gl;
  unsigned char p[4] = {};
  // Draw does not swap, so the finished frame is still in the back buffer; after a swap its
  // contents would be undefined.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
  return {p[0], p[1], p[2], p[3]};
}

}  // namespace testing_support
