// The batched frame against the one-draw-per-sprite frame, pixel for pixel,
// in a real window (Xvfb, Mesa's software GL): every shipped scene after a
// few frames of play, and seeded random scenes of overlapping layers, flips,
// turns, screen-space objects, sheet frames, alpha, every post effect, and
// a texture that changes with every sprite or never.
//
// Both frames start from the same state: the sprites' animation fields are
// restored between them, and particles and texts are drawn without their
// update step (in their places in the frame, where they end a batch).
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <vector>

#include "app/app.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "render/sprite_text.h"
#include "support/render_fixture.h"

namespace {

constexpr int kWidth = 1600, kHeight = 900;

class BatchedFrame : public testing_support::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Start(kWidth, kHeight), 0);
    ASSERT_TRUE(OpenglSystemInstance->spriteBatch.Ready());
  }

  std::vector<unsigned char> Grab() {
    testing_support::InsideGL gl;
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  // Draws the current state batched and as the reference; the number of
  // pixels that differ (the first few are described in `where`), and the
  // draw calls of the batched frame's sprites.
  struct Comparison {
    size_t differing = 0;
    size_t lit = 0;  // pixels of the batched frame that are not the clear colour
    int batchDraws = 0;
    std::string where;
  };
  Comparison Compare() {
    GAME_ENGINE::OpenglSystem& gl = *OpenglSystemInstance;
    GAME_ENGINE::RenderHooks saved = gl.hooks;
    gl.hooks.particles = [](GameObject& o) { o.particleSystem->Render(); };
    gl.hooks.text = [](GameObject& o) { o.spriteText->RenderText(o.spriteText->x, o.spriteText->y); };
    std::vector<std::pair<SpriteRenderer*, SpriteRenderer>> sprites;
    for (GameObject* o : FactoryInstance->liveObjects) {
      if (o->spriteRenderer) sprites.emplace_back(o->spriteRenderer, *o->spriteRenderer);
    }
    Comparison c;
    gl.batchSprites = true;
    gl.spriteBatch.drawCalls = 0;
    Draw();
    c.batchDraws = gl.spriteBatch.drawCalls;
    const std::vector<unsigned char> batched = Grab();
    for (auto& [live, copy] : sprites) *live = copy;
    gl.batchSprites = false;
    Draw();
    const std::vector<unsigned char> reference = Grab();
    gl.batchSprites = true;
    gl.hooks = saved;
    for (size_t i = 0; i < batched.size(); i += 4) {
      if (batched[i] || batched[i + 1] || batched[i + 2]) ++c.lit;
      if (!std::equal(&batched[i], &batched[i + 4], &reference[i])) {
        if (++c.differing <= 5) {
          const size_t p = i / 4;
          c.where += " (" + std::to_string(p % kWidth) + "," + std::to_string(p / kWidth) + ") " +
                     std::to_string(batched[i]) + "/" + std::to_string(reference[i]);
        }
      }
    }
    return c;
  }
};

TEST_F(BatchedFrame, ShippedScenesLookTheSame) {
  std::vector<std::string> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path("Resources/Scenes"))) {
    // The backup the game writes on closing is no shipped scene.
    const std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name != "Backup_Scene.txt") scenes.push_back(name);
  }
  std::sort(scenes.begin(), scenes.end());
  ASSERT_GE(scenes.size(), 20u);
  int allSprites = 0, allDraws = 0;
  for (const std::string& scene : scenes) {
    {
      testing_support::InsideGL gl;
      ASSERT_TRUE(FactoryInstance->LoadScene(scene, false)) << scene;
      for (int i = 0; i < 20 && app::runFrame(); ++i) {
      }
    }
    const Comparison c = Compare();
    EXPECT_EQ(c.differing, 0u) << scene << ":" << c.where;
    EXPECT_GT(c.lit, 10000u) << scene << " drew almost nothing";
    int sprites = 0;
    for (GameObject* o : FactoryInstance->liveObjects) sprites += o->spriteRenderer && o->m_IsActive ? 1 : 0;
    // A scene whose sprites all differ in texture draws each alone; over
    // the shipped scenes, a good share of the sprites join a draw.
    EXPECT_LE(c.batchDraws, sprites) << scene;
    allSprites += sprites;
    allDraws += c.batchDraws;
  }
  EXPECT_LT(allDraws, allSprites * 3 / 4) << "the shipped scenes' sprites seldom shared a draw";
}

// Seeded scenes: layers that overlap, flips by flag and by negative scale,
// quarter and odd turns, screen-space objects, sheet frames, alpha, each
// post effect; the texture the same for every sprite, changing with every
// sprite, or drawn at random from a pool of flat and shipped sheets.
TEST_F(BatchedFrame, RandomScenesLookTheSame) {
  std::vector<unsigned> textures = {
      MakeTexture(4, 2, {0xFF0000FF, 0x00FF00FF, 0x0000FF80, 0xFFFF00FF, 0x00FFFF40, 0xFF00FFFF, 0x808080FF,
                         0xFFFFFF20}),
      MakeTexture(2, 2, {0xC86432FF, 0x3264C8C0, 0x64C832FF, 0x00000000}),
      SolidTexture(0xFFFFFFFF)};
  for (const char* sheet : {"Knight.png", "Floor.png", "SawBlade.png"}) {
    auto it = FactoryInstance->textureIds.find(sheet);
    ASSERT_NE(it, FactoryInstance->textureIds.end()) << sheet;
    textures.push_back(static_cast<unsigned>(it->second));
  }
  for (unsigned seed = 1; seed <= 18; ++seed) {
    FactoryInstance->DestroyAllObjects();
    std::mt19937 rng(seed);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    const int mode = static_cast<int>(seed % 3);  // 0 one texture, 1 a change every sprite, 2 at random
    const int n = 50 + static_cast<int>(rng() % 350);
    const int layers[] = {0, 0, 1, 2, 7, 100000};
    CameraState.x = uniform(-3, 3);
    CameraState.y = uniform(-2, 2);
    CameraState.viewWidth = uniform(20, 40);
    for (int i = 0; i < n; ++i) {
      const bool ui = rng() % 8 == 0;
      // A change with every sprite keeps them all in view, so none is culled between two.
      const float reach = mode == 1 ? 0.3f : 1.0f;
      const Vec2 at = ui ? Vec2(uniform(-1, 1), uniform(-1, 1))
                         : Vec2(uniform(-22, 22) * reach, uniform(-14, 14) * reach);
      const float size = ui ? uniform(0.05f, 0.5f) : uniform(0.3f, 7.0f);
      Vec2 scale(size * uniform(0.5f, 1.5f), size);
      if (rng() % 5 == 0) scale.x = -scale.x;
      if (rng() % 7 == 0) scale.y = -scale.y;
      unsigned texture = textures[rng() % textures.size()];
      if (mode == 0) texture = textures[seed % textures.size()];
      if (mode == 1) texture = textures[i % 2];
      GameObject* o = AddSprite("s" + std::to_string(i), mode == 1 ? 0 : layers[rng() % 6], at, scale, texture);
      o->transform->isUIObj = ui;
      const float turns[] = {0, 90, 180, 270, 45, uniform(-360, 360)};
      o->transform->angle = turns[rng() % 6];
      SpriteRenderer& r = *o->spriteRenderer;
      r.flipX = rng() % 3 == 0;
      r.flipY = rng() % 4 == 0;
      r.columns = static_cast<float>(1 + rng() % 4);
      r.rows = static_cast<float>(1 + rng() % 3);
      r.frameCount = 1 + static_cast<int>(rng() % static_cast<unsigned>(r.columns));
      r.frameColumn = static_cast<int>(rng() % static_cast<unsigned>(r.frameCount));
      r.animationRow = static_cast<int>(rng() % static_cast<unsigned>(r.rows));
      r.animate = rng() % 2 == 0;
      r.frameTime = uniform(0.0f, 0.05f);
      const float alphas[] = {1.0f, 0.5f, uniform(0, 1)};
      for (int k = 0; k < 3; ++k) r.colour[k] = uniform(0.2f, 1.0f);
      r.colour[3] = alphas[rng() % 3];
    }
    OpenglSystemInstance->frameBuffer->effect = static_cast<int>(seed % 6);
    const Comparison c = Compare();
    EXPECT_EQ(c.differing, 0u) << "seed " << seed << ", texture mode " << mode << ":" << c.where;
    EXPECT_GT(c.lit, 1000u) << "seed " << seed;
    if (mode == 0) EXPECT_LE(c.batchDraws, 2) << "seed " << seed;  // one for the world, one for the screen
    if (mode == 1) EXPECT_GE(c.batchDraws, n / 2) << "seed " << seed;
  }
  OpenglSystemInstance->frameBuffer->effect = 0;
}

// The batched screen pass walks the world pass's list when nothing it was
// built from changed in between; a hook that adds an object between the
// two passes makes it build its own, so the new screen-space sprite draws.
TEST_F(BatchedFrame, ScreenPassListFollowsChangesBetweenThePasses) {
  FactoryInstance->DestroyAllObjects();
  CameraState.x = CameraState.y = 0.0f;
  CameraState.viewWidth = 30.0f;
  const unsigned blue = SolidTexture(0x0000FFFF), red = SolidTexture(0xFF0000FF);
  GameObject* host = AddSprite("host", 0, Vec2(-10, 0), Vec2(1, 1), blue);
  GameObject* ui = AddSprite("hud", 1, Vec2(-0.5f, 0), Vec2(0.2f, 0.2f), blue);
  ui->transform->isUIObj = true;
  ParticleSystem effect;  // only marks the host for the particle hook
  host->particleSystem = &effect;

  GAME_ENGINE::OpenglSystem& gl = *OpenglSystemInstance;
  const GAME_ENGINE::RenderHooks saved = gl.hooks;
  GameObject* late = nullptr;
  bool addLate = false;
  gl.hooks.particles = [&](GameObject&) {
    if (!addLate || late) return;
    late = AddSprite("late", 0, Vec2(0.5f, 0), Vec2(0.2f, 0.2f), red);
    late->transform->isUIObj = true;
  };
  struct Case {
    bool addLate;
    int handedOn, built;
  };
  for (const Case& c : {Case{false, 1, 0}, Case{true, 0, 1}}) {
    addLate = c.addLate;
    gl.screenListsHandedOn = gl.screenListsBuilt = 0;
    Draw();
    EXPECT_EQ(gl.screenListsHandedOn, c.handedOn) << "adding: " << c.addLate;
    EXPECT_EQ(gl.screenListsBuilt, c.built) << "adding: " << c.addLate;
    EXPECT_EQ(Pixel(kWidth / 2 - kWidth / 4, kHeight / 2), (std::array<int, 4>{0, 0, 255, 255}));
    const std::array<int, 4> right = Pixel(kWidth / 2 + kWidth / 4, kHeight / 2);
    EXPECT_EQ(right[0], c.addLate ? 255 : 0) << "the sprite added between the passes";
  }
  ASSERT_NE(late, nullptr);
  gl.hooks = saved;
  host->particleSystem = nullptr;
}

}  // namespace
