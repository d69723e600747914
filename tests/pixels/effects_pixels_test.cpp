// Every shipped particle effect, spawned in the real program with a real
// window: it must be listed by the render frame, fill with particles and
// change what the window shows.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/factory.h"
#include "core/prefab.h"
#include "core/timer.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "support/render_fixture.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;

class Effects : public testing_support::RenderFixture {
 protected:
  std::vector<unsigned char> Window() {
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  static int Changed(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 4) {
      n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
    }
    return n;
  }
};

TEST_F(Effects, EveryShippedEffectFillsAndShowsWhenSpawned) {
  ASSERT_EQ(Start(kWidth, kHeight), 0);
  Factory& factory = *FactoryInstance;
  std::vector<std::string> effects;
  for (const auto& [name, prefab] : factory.prefabs) {
    if (prefab->components.count("ParticleSystem")) effects.push_back(name);
  }
  // The dash, slam and hit effects, the ball trail, the explosions and the
  // player and torch, at the least.
  ASSERT_GE(effects.size(), 14u);

  for (const std::string& name : effects) {
    factory.DestroyAllObjects();
    Draw();
    const std::vector<unsigned char> empty = Window();

    GameObject* effect = factory.Instantiate(name);
    ASSERT_TRUE(effect->particleSystem) << name;
    effect->transform->position = Vec2(0, 0);
    // Effects that wait for their moment (the dash, the slam, the trails,
    // the player's dust) are switched on by gameplay as here.
    for (auto& emitter : effect->particleSystem->particleSystem->emitters) emitter->m_emit_active = true;
    // Six render frames at 60 a second: the frame advances what it lists.
    GameTime.dt = kFrameSeconds;
    GameTime.timeScale = 1.0f;
    for (int frame = 0; frame < 6; ++frame) Draw();
    EXPECT_GT(effect->particleSystem->particleSystem->NumAliveParticles(), 0u) << name;
    EXPECT_GT(Changed(empty, Window()), 20) << name << " drew nothing";
  }
}

}  // namespace
