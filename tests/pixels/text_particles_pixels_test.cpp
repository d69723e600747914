#include <cstdlib>
// Text and particles drawn in a real window (Xvfb, Mesa's software GL) and
// read back pixel by pixel.
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/timer.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "platform/platform.h"
#include "render/sprite_text.h"

namespace {

// A store of the test's own as the live store, for the length of a scope.
struct InstalledStore {
  InstalledStore() { FactoryInstance = &store; }
  ~InstalledStore() { FactoryInstance = nullptr; }
  Factory store;
};

constexpr int kSide = 600;  // square window, pixels

// The window and its GL context live until the process ends and are never
// torn down: closing them unloads the GL driver, whose still-reachable
// allocations the leak checker would then report as leaks.
platform::Platform* sharedPlatform = nullptr;

class PixelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display: the pixel tests run under tools/test.sh";
    ASSERT_EQ(chdir(MARROWIN_SOURCE_DIR), 0);  // shaders/ and Sprites/ of the repository
    if (sharedPlatform) {
      platform::Install(std::unique_ptr<platform::Platform>(sharedPlatform));
    } else {
      platform::Install(platform::MakeSdlPlatform());
      platform::WindowDesc desc;
      desc.width = desc.height = kSide;
      std::string error;
      ASSERT_TRUE(platform::Current().CreateMainWindow(desc, error)) << error;
      glewExperimental = GL_TRUE;
      ASSERT_EQ(glewInit(), static_cast<GLenum>(GLEW_OK));
    }
    glGetError();
    glViewport(0, 0, kSide, kSide);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    savedCamera_ = CameraState;
    CameraState = CameraStateRecord();
  }
  void TearDown() override {
    CameraState = savedCamera_;
    if (platform::Installed()) sharedPlatform = platform::Uninstall().release();
  }
  // RGBA of the back buffer, bottom row first.
  std::vector<unsigned char> Pixels() {
    glFinish();
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    glReadPixels(0, 0, kSide, kSide, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  static const unsigned char* At(const std::vector<unsigned char>& p, int x, int y) {
    return &p[(static_cast<size_t>(y) * kSide + x) * 4];
  }
  // Bounding box of the pixels whose red channel exceeds 100 in the rows [y0, y1).
  struct Box {
    int minX = kSide, maxX = -1, minY = kSide, maxY = -1;
    bool Empty() const { return maxX < 0; }
  };
  static Box Lit(const std::vector<unsigned char>& p, int y0, int y1) {
    Box box;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kSide; ++x)
        if (At(p, x, y)[0] > 100) {
          box.minX = std::min(box.minX, x);
          box.maxX = std::max(box.maxX, x);
          box.minY = std::min(box.minY, y);
          box.maxY = std::max(box.maxY, y);
        }
    return box;
  }

  CameraStateRecord savedCamera_;
};

TEST_F(PixelTest, TextStartsAtItsCanvasPointAndBreaksFortyUnitsLower) {
  SpriteText text;
  ASSERT_EQ(text.glyphs.size(), 128u);
  text.fontWidth = text.fontHeight = kSide;  // one canvas unit per pixel
  text.color[0] = text.color[1] = text.color[2] = 1.0f;
  text.visibleText = "HHHHH";
  DialogueState.firstLine = "HHH";  // the break falls after three characters
  text.RenderText(100, 300);
  const auto pixels = Pixels();

  // "H" of OpenSans at 30 px: a cap height of about 21, sitting on the pen line.
  const Box first = Lit(pixels, 290, 340);
  const Box second = Lit(pixels, 250, 300 - 1);
  ASSERT_FALSE(first.Empty());
  ASSERT_FALSE(second.Empty());
  EXPECT_NEAR(first.minY, 300, 2);
  EXPECT_NEAR(first.maxY, 321, 3);
  EXPECT_NEAR(second.minY, 260, 2);
  EXPECT_EQ(first.maxY - second.maxY, 40);
  EXPECT_NEAR(first.minX, 103, 3);   // pen x plus the glyph's left bearing
  EXPECT_EQ(second.minX, first.minX);
  // Three glyphs on the first line, two on the second: the first is wider.
  const int advance = (first.maxX - first.minX) - (second.maxX - second.minX);
  EXPECT_GT(advance, 15);
  EXPECT_LT(advance, 30);
  EXPECT_TRUE(Lit(pixels, 0, 250).Empty());
  EXPECT_TRUE(Lit(pixels, 340, kSide).Empty());

  // Inactive texts draw nothing.
  glClear(GL_COLOR_BUFFER_BIT);
  text.active = false;
  text.RenderText(100, 300);
  EXPECT_TRUE(Lit(Pixels(), 0, kSide).Empty());
  DialogueState = DialogueStateRecord();
}

TEST_F(PixelTest, ParticlesAppearAsPointSpritesInTheEffectsColourAtTheOwner) {
  // A white particle image.
  GLuint white = 0;
  const unsigned char texel[4 * 4 * 4] = {
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
      255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  glGenTextures(1, &white);
  glBindTexture(GL_TEXTURE_2D, white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);

  ParticleSystem ps;
  ASSERT_NE(ps.shader.ID, 0u);
  ps.AddEmitter();
  ps.AddGenerator("ParticleEmitter0", "BoxPosGen");
  ps.AddGenerator("ParticleEmitter0", "BasicColorGen");
  ps.AddGenerator("ParticleEmitter0", "BasicTimeGen");
  auto& colour = static_cast<particles::generators::BasicColorGen&>(*ps.FindGenerator("ParticleEmitter0", "BasicColorGen"));
  colour.m_minStartCol = colour.m_maxStartCol = colour.m_minEndCol = colour.m_maxEndCol = glm::vec4(1, 0, 0, 1);
  auto& time = static_cast<particles::generators::BasicTimeGen&>(*ps.FindGenerator("ParticleEmitter0", "BasicTimeGen"));
  time.m_minTime = time.m_maxTime = 10;
  ps.AddUpdater("BasicColorUpdater");
  ps.AddUpdater("BasicTimeUpdater");
  ps.AddUpdater("EulerUpdater");

  InstalledStore installed;  // the effect finds its owner in the live store
  std::unique_ptr<ParticleSystem> copy(ps.Clone());
  GameObject& owner = *installed.store.CreateEmptyObject();
  owner.transform->position = Vec2(3, 0);  // 3 of the camera's 15 half-width: 60 px right of centre
  owner.particleSystem = copy.get();
  copy->SetOwnerObject(&owner);
  copy->textureId = white;

  // Paused: neither advanced nor drawn.
  DrawObjectParticles(owner, 0.0f);
  EXPECT_EQ(copy->particleSystem->NumAliveParticles(), 0u);

  const float savedDt = GameTime.dt;
  GameTime.dt = 1.0f / 60.0f;
  copy->KorvoPS::Update();
  GameTime.dt = savedDt;
  ASSERT_EQ(copy->particleSystem->NumAliveParticles(), 66u);
  copy->Render();
  const auto pixels = Pixels();
  const unsigned char* centre = At(pixels, 360, 300);
  EXPECT_EQ(centre[0], 255);
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
  const Box spot = Lit(pixels, 0, kSide);
  ASSERT_FALSE(spot.Empty());
  // A point sprite: a small square around the particle, nothing elsewhere.
  EXPECT_NEAR((spot.minX + spot.maxX) / 2.0, 360, 1.5);
  EXPECT_NEAR((spot.minY + spot.maxY) / 2.0, 300, 1.5);
  EXPECT_GT(spot.maxX - spot.minX, 3);
  EXPECT_LT(spot.maxX - spot.minX, 40);
  EXPECT_EQ(spot.maxX - spot.minX, spot.maxY - spot.minY);

  // The blend function is restored for the passes that follow.
  GLint dst = 0;
  glGetIntegerv(GL_BLEND_DST_RGB, &dst);
  EXPECT_EQ(dst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  copy.reset();
  glDeleteTextures(1, &white);
}

}  // namespace

// The session bus library SDL loads keeps a buffer it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

// The pixel tests drive the system's GL driver in a real window; its worker
// threads can bring LeakSanitizer's exit-time scan down, so this program
// leaves leaks to the headless tests, which run the same paths checked.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
