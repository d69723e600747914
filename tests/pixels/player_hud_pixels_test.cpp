// The player's screen-space HUD objects land inside the window: the health
// bar in the top-left corner showing its hearts, the text-advance hint in the
// bottom-right corner.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/factory.h"
#include "core/transform.h"
#include "render/sprite_renderer.h"
#include "support/render_fixture.h"

namespace {

class PlayerHudPixels : public testing_support::RenderFixture {
 protected:
  struct Box {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    int lit = 0;
  };
  // The drawn pixels (any channel above `floor`) of a 1600 x 900 frame.
  Box Drawn(int floor) {
    Box b;
    for (int x = 0; x < 1600; x += 2) {
      for (int y = 0; y < 900; y += 2) {
        const std::array<int, 4> p = Pixel(x, y);
        if (p[0] <= floor && p[1] <= floor && p[2] <= floor) continue;
        ++b.lit;
        b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
      }
    }
    return b;
  }
};

TEST_F(PlayerHudPixels, HealthBarAndHintSitInTheirCorners) {
  if (Start() != 0) GTEST_SKIP() << "no display";
  GameObject* hud = FactoryInstance->Instantiate("PlayerHealth");
  ASSERT_TRUE(hud->transform->isUIObj);
  hud->spriteRenderer->frameColumn = 3;
  Draw();
  const Box bar = Drawn(5);
  ASSERT_GT(bar.lit, 100);
  EXPECT_LT(bar.maxX, 400);   // the left quarter
  EXPECT_GT(bar.minY, 700);   // the top (y counts from the bottom)
  EXPECT_LT(bar.maxY, 900);
  // Three red hearts: the bar's strongest red is the hearts' own.
  int red = 0;
  for (int x = bar.minX; x <= bar.maxX; x += 2) {
    const std::array<int, 4> p = Pixel(x, (bar.minY + bar.maxY) / 2);
    if (p[0] > 150 && p[1] < 80) ++red;
  }
  EXPECT_GT(red, 10);

  hud->m_IsActive = 0;
  FactoryInstance->DestroyInactiveObjects(false);
  GameObject* hint = FactoryInstance->Instantiate("TextAdvIndicator");
  hint->spriteRenderer->colour[3] = 1.0f;
  Draw();
  const Box corner = Drawn(5);
  ASSERT_GT(corner.lit, 20);
  EXPECT_GT(corner.minX, 1200);
  EXPECT_LT(corner.maxX, 1600);
  EXPECT_GE(corner.minY, 0);
  EXPECT_LT(corner.maxY, 200);
}

}  // namespace
