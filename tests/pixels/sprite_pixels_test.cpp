// Pixels read back from a real window (Xvfb and Mesa's software GL under
// tools/test.sh): placement in the square viewport, layer order, flipped
// frames, the post effect, the frame buffer's resize and texture loading.
#include <GL/glew.h>
#include <SOIL/SOIL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/factory.h"
#include "core/globals.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "support/render_fixture.h"

namespace {

using Rgba = std::array<int, 4>;
// Colours are packed as 0xRRGGBBAA, red in the highest byte and alpha in the lowest, so 0xC86432FF
// further down reads back as (200, 100, 50, 255).
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0x00FF00FF, kBlue = 0x0000FFFF;

// Each test here begins with a running 1600 x 900 window and reads exact pixels from it. Px and Py
// turn world units into the coordinates Pixel() takes, so an expectation can be written either as
// a world point or as a worked-out pixel.
class Pixels : public testing_support::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    // A skip raised inside the base SetUp only returns from that function, so without this check
    // Start would still run.
    if (IsSkipped()) return;
    ASSERT_EQ(Start(1600, 900), 0);
  }
  // World point to window pixel for a 1600 x 900 window, view width 30,
  // camera at the origin: viewport (0, -350, 1600, 1600).
  static int Px(float x) { return static_cast<int>((x / 15.0f + 1.0f) / 2.0f * 1600.0f); }
  // The viewport is a 1600 square centred on a 900 high window, so it begins (900 - 1600) / 2 =
  // -350 rows below the bottom edge. For y = 2: (2 / 15 + 1) / 2 * 1600 = 906, less 350 gives row
  // 556, counted from the bottom.
  static int Py(float y) { return -350 + static_cast<int>((y / 15.0f + 1.0f) / 2.0f * 1600.0f); }
};

TEST_F(Pixels, SpriteLandsOnItsComputedPixels) {
  AddSprite("box", 0, Vec2(5, 2), Vec2(2, 2), SolidTexture(kRed));
  Draw();
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  EXPECT_EQ(viewport[0], 0);
  EXPECT_EQ(viewport[1], -350);
  EXPECT_EQ(viewport[2], 1600);
  EXPECT_EQ(viewport[3], 1600);
  // x spans 4..6 -> pixels 1013..1120, y spans 1..3 -> pixels 503..610.
  EXPECT_EQ(Pixel(1016, 506), (Rgba{255, 0, 0, 255}));
  // The two corner samples sit about three pixels inside the edges, so rounding at the border
  // cannot decide the result.
  EXPECT_EQ(Pixel(1117, 607), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(Pixel(Px(5), Py(2)), (Rgba{255, 0, 0, 255}));
  // One point about four pixels beyond each edge: left, right, bottom and top. Together with the
  // corner samples they pin both the size and the place of the sprite.
  for (auto [x, y] : {std::pair{1009, 556}, {1124, 556}, {1066, 499}, {1066, 614}}) {
    EXPECT_EQ(Pixel(x, y)[0], 0) << x << "," << y;
  }
}

// The three squares share a centre and reach 3, 2 and 1 units out for layers 0, 1 and 2000000000.
// Layer 1 is added last, so drawing in list order would put green over blue in the middle. The
// samples at 1.5 and 2.5 units fall in the rings where only green over red, then only red, remain.
TEST_F(Pixels, LayersDrawInLayerOrderNotListOrder) {
  AddSprite("zero", 0, Vec2(0, 0), Vec2(6, 6), SolidTexture(kRed));
  AddSprite("top", 2000000000, Vec2(0, 0), Vec2(2, 2), SolidTexture(kBlue));
  AddSprite("one", 1, Vec2(0, 0), Vec2(4, 4), SolidTexture(kGreen));
  Draw();
  EXPECT_EQ(Pixel(800, 450), (Rgba{0, 0, 255, 255}));
  EXPECT_EQ(Pixel(Px(1.5f), 450), (Rgba{0, 255, 0, 255}));
  EXPECT_EQ(Pixel(Px(2.5f), 450), (Rgba{255, 0, 0, 255}));
  EXPECT_EQ(LayerVisibility.size(), 3u);  // one entry per id in use
  LayerVisibility[2000000000] = 0;         // the editor hides the top layer
  Draw();
  EXPECT_EQ(Pixel(800, 450), (Rgba{0, 255, 0, 255}));
}

TEST_F(Pixels, FlippedFramesMirrorTheTexels) {
  const unsigned int across = MakeTexture(2, 1, {kRed, kGreen});  // left red, right green
  const unsigned int down = MakeTexture(1, 2, {kRed, kGreen});    // top red, bottom green
  struct Case {
    bool flipX, flipY;
    unsigned int texture;
    Rgba firstHalf, secondHalf;  // left / right, or top / bottom
  } cases[] = {
      {false, false, across, {255, 0, 0, 255}, {0, 255, 0, 255}},
      {true, false, across, {0, 255, 0, 255}, {255, 0, 0, 255}},
      {false, false, down, {255, 0, 0, 255}, {0, 255, 0, 255}},
      {false, true, down, {0, 255, 0, 255}, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    // The sprite of the previous case would otherwise still be in the scene at the same place.
    FactoryInstance->DestroyAllObjects();
    GameObject* o = AddSprite("sheet", 0, Vec2(0, 0), Vec2(4, 4), c.texture);
    o->spriteRenderer->flipX = c.flipX;
    o->spriteRenderer->flipY = c.flipY;
    Draw();
    if (c.texture == across) {
      // Each texel covers two world units of the 4 x 4 sprite, so -1 and 1 are texel centres, away
      // from the seam where filtering could mix the colours.
      EXPECT_EQ(Pixel(Px(-1), 450), c.firstHalf) << c.flipX;
      EXPECT_EQ(Pixel(Px(1), 450), c.secondHalf) << c.flipX;
    } else {
      EXPECT_EQ(Pixel(800, Py(1)), c.firstHalf) << c.flipY;
      EXPECT_EQ(Pixel(800, Py(-1)), c.secondHalf) << c.flipY;
    }
  }
  // A sheet frame: the third of four columns.
  FactoryInstance->DestroyAllObjects();
  GameObject* o = AddSprite("frames", 0, Vec2(0, 0), Vec2(4, 4),
                            MakeTexture(4, 1, {kRed, kRed, kBlue, kGreen}));
  o->spriteRenderer->columns = 4;
  // Columns count from zero, so 2 picks the blue texel; its neighbours are red and green, and a
  // slip by one either way shows.
  o->spriteRenderer->frameColumn = 2;
  o->spriteRenderer->animate = false;
  Draw();
  EXPECT_EQ(Pixel(800, 450), (Rgba{0, 0, 255, 255}));
}

TEST_F(Pixels, PauseEffectChangesTheWorldButNotTheScreenLayer) {
  AddSprite("world", 0, Vec2(0, 0), Vec2(8, 8), SolidTexture(0xC86432FF));  // (200, 100, 50)
  // A UI object's position is in viewport units from -1 to 1: 0.5 gives x = 0.75 * 1600 = 1200 and
  // y = -350 + 1200 = 850. The world square ends near x = 1013, so it cannot colour that pixel.
  GameObject* ui = AddSprite("ui", 1, Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f), SolidTexture(0xC86432FF));
  ui->transform->isUIObj = true;
  Draw();
  const Rgba asDrawn = Pixel(800, 450);
  EXPECT_EQ(asDrawn, (Rgba{200, 100, 50, 255}));
  EXPECT_EQ(Pixel(1200, 850), (Rgba{200, 100, 50, 255}));

  OpenglSystemInstance->frameBuffer->effect = 4;
  Draw();
  const Rgba paused = Pixel(800, 450);
  EXPECT_NE(paused, asDrawn);
  // Drained and cold: the warm colour loses most of its red lead over blue.
  EXPECT_LT(paused[0] - paused[2], (asDrawn[0] - asDrawn[2]) / 2);
  EXPECT_EQ(Pixel(1200, 850), (Rgba{200, 100, 50, 255}));  // drawn after the post pass

  OpenglSystemInstance->frameBuffer->effect = 0;
  Draw();
  EXPECT_EQ(Pixel(800, 450), asDrawn);
}

TEST_F(Pixels, EmptySkyTakesTheEditorsSkyboxColour) {
  AddSprite("box", 0, Vec2(0, 0), Vec2(2, 2), SolidTexture(kRed));
  Draw();
  EXPECT_EQ(Pixel(20, 20), (Rgba{0, 0, 0, 255}));  // black until the editor changes it
  Editor.skyboxColor[0] = 0.2f;
  Editor.skyboxColor[1] = 0.4f;
  Editor.skyboxColor[2] = 0.6f;
  Draw();
  // Each channel is the float times 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives 153.
  EXPECT_EQ(Pixel(20, 20), (Rgba{51, 102, 153, 255}));
  EXPECT_EQ(Pixel(800, 450), (Rgba{255, 0, 0, 255}));  // the world still draws over it
  // Editor is global and outlives the test, so black is put back for whatever runs next.
  Editor.skyboxColor[0] = Editor.skyboxColor[1] = Editor.skyboxColor[2] = 0.0f;
}

TEST_F(Pixels, FrameBufferFollowsTheWindowSizeOnTheNextFrame) {
  const FrameBuffer& fb = *OpenglSystemInstance->frameBuffer;
  // Asks GL for the size of the texture's storage, since the width and height fields could change
  // without the texture being reallocated.
  auto textureSize = [&fb]() {
    GLint w = 0, h = 0;
    glBindTexture(GL_TEXTURE_2D, fb.colourTexture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    glBindTexture(GL_TEXTURE_2D, 0);
    return std::pair{w, h};
  };
  EXPECT_EQ(textureSize(), (std::pair{1600, 900}));
  WindowConfig.clientWidth = 800;
  WindowConfig.clientHeight = 600;
  // Changing the config alone does nothing to the buffer; the resize happens inside the next Draw.
  EXPECT_EQ(fb.width, 1600);
  Draw();
  EXPECT_EQ(fb.width, 800);
  EXPECT_EQ(fb.height, 600);
  EXPECT_EQ(textureSize(), (std::pair{800, 600}));
  float quad[24];
  FrameBuffer::FullScreenQuad(1280, 720, quad);
  // The quad's half height is height over width, 720 / 1280 = 0.5625, which is the share of a
  // square viewport that the window shows.
  EXPECT_FLOAT_EQ(quad[1], 0.5625f);
  EXPECT_FLOAT_EQ(quad[5], -0.5625f);
}

// Unlike Pixels, this fixture does not start the program in SetUp, so a test can first change the
// files that start-up reads.
class TextureFolder : public testing_support::RenderFixture {};

TEST_F(TextureFolder, LoadsDdsAndPngAndFallsBackToTheFirstKey) {
  namespace fs = std::filesystem;
  fs::remove_all(data.Path("Sprites"));
  fs::create_directories(data.Path("Sprites/sub"));
  fs::copy_file(fs::path(MARROWIN_SOURCE_DIR) / "Sprites" / "Floor.png", data.Path("Sprites/b.png"));
  std::vector<unsigned char> teal(8 * 8 * 3);
  for (size_t i = 0; i < teal.size(); i += 3) {
    teal[i] = 0;
    teal[i + 1] = 128;
    teal[i + 2] = 128;
  }
  ASSERT_TRUE(SOIL_save_image(data.Path("Sprites/a.dds").c_str(), SOIL_SAVE_TYPE_DDS, 8, 8, 3, teal.data()));
  ASSERT_EQ(Start(1600, 900), 0);

  const auto& ids = FactoryInstance->textureIds;
  ASSERT_EQ(ids.size(), 3u);  // a.dds, b.png and the subfolder (id 0)
  EXPECT_NE(ids.at("a.dds"), 0);
  EXPECT_NE(ids.at("b.png"), 0);
  EXPECT_EQ(ids.at("sub"), 0);

  GameObject* o = AddSprite("dds", 0, Vec2(0, 0), Vec2(4, 4), 0);
  // No such file exists in the folder, so the reload has to settle on the first key, a.dds. The
  // sprite was added with texture 0, so a matching id can only come from that lookup.
  o->spriteRenderer->spriteFile = "c.dds";
  ReloadSprites();
  EXPECT_EQ(o->spriteRenderer->textureId, static_cast<unsigned>(ids.at("a.dds")));
  Draw();
  const auto p = Pixel(800, 450);
  // SOIL writes DDS with lossy block compression, hence the tolerance: 128 kept in five bits
  // becomes 16 of 31, which reads back as about 132.
  EXPECT_LE(p[0], 8);
  EXPECT_NEAR(p[1], 128, 8);
  EXPECT_NEAR(p[2], 128, 8);
}

TEST_F(TextureFolder, MissingShaderIsReportedAndStartUpGoesOn) {
  std::filesystem::remove(data.Path("shaders/FragmentShader2.fs"));
  testing::internal::CaptureStdout();
  const int rc = Start(1600, 900);
  // The capture ends before the assertion on rc, because a failed ASSERT returns at once and would
  // leave stdout captured.
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(rc, 0);
  EXPECT_NE(out.find("ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ"), std::string::npos);
  EXPECT_NE(out.find("ERROR::SHADER::VERTEX::COMPILATION_FAILED"), std::string::npos);
  // The removed file belongs to the main shader, so only that one is unusable; the frame buffer's
  // own shader still has to build.
  EXPECT_FALSE(OpenglSystemInstance->mainShader->ok());
  EXPECT_TRUE(OpenglSystemInstance->frameBuffer->shader->ok());
  Draw();  // draws nothing, does not fail
}

}  // namespace
