// RenderFixture: the real program, in-process, with the SDL platform and a
// real GL window, for tests that read back pixels. Runs under the display
// tools/test.sh provides (Xvfb with Mesa's software GL); skips without one.
//
// After Start() the start scene's objects are gone, so a test places exactly
// what it draws, then calls Draw() (a frame without the swap) and reads the
// back buffer with Pixel().
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/vec2.h"
#include "platform/platform.h"
#include "support/game_fixture.h"

class GameObject;

namespace testing_support {

// Held around GL work (start-up, frames, read-backs): what the GL driver
// allocates meanwhile is not leak-checked.
struct InsideGL {
  InsideGL();
  ~InsideGL();
  InsideGL(const InsideGL&) = delete;
  InsideGL& operator=(const InsideGL&) = delete;
};

// A live, active sprite object in the store, with the renderer of the
// registered prototype (or one of its own when none is registered).
GameObject* AddSpriteObject(const std::string& name, int layer, Vec2 position, Vec2 scale);

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts on the data copy with a width x height window; 0 on success.
  int Start(int width = 1600, int height = 900, bool editor = false);
  // Starts in `scene`, whose objects stay, on `window` (the SDL platform when
  // null, or one that wraps it); 0 on success.
  int StartIn(const std::string& scene, int width, int height, std::unique_ptr<platform::Platform> window = nullptr,
              bool editor = false);
  // A texture of width x height RGBA texels, row 0 the top of the image.
  unsigned int MakeTexture(int width, int height, const std::vector<uint32_t>& rgba);
  // A single-colour texture (0xRRGGBBAA).
  unsigned int SolidTexture(uint32_t rgba) { return MakeTexture(1, 1, {rgba}); }
  // A live sprite object with its own renderer.
  GameObject* AddSprite(const std::string& name, int layer, Vec2 position, Vec2 scale, unsigned int texture);
  // LoadSpriteTextures again (the live renderers and stored animations get ids).
  void ReloadSprites();
  // One frame of drawing, without the swap.
  void Draw();
  // The back buffer's pixel at (x, y), y counted from the bottom (GL's way).
  std::array<int, 4> Pixel(int x, int y);

  DataCopy data;
  std::string savedCwd_;
};

}  // namespace testing_support
