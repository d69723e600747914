// The title and the first five levels in a real window: each level shows a
// backdrop that is not black, terrain beyond one floor strip, the HUD and the
// player. With MARROWIN_SHOTS set to a folder, each frame checked is also
// written there as <scene>.png (the README's screenshots come from here:
// MARROWIN_SHOTS=$PWD/docs/shots build-test/tests/test_pixels --gtest_filter='LevelShots*').
#include <GL/glew.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/factory.h"
#include "render/sprite_renderer.h"
#include "support/render_fixture.h"

namespace {

constexpr int kW = 1280, kH = 720;

// An RGB image as PNG: rows top first, one filter byte (none) each.
bool WritePng(const std::string& path, const std::vector<unsigned char>& rgbTopFirst, int w, int h) {
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    raw.insert(raw.end(), rgbTopFirst.begin() + static_cast<size_t>(y) * w * 3,
               rgbTopFirst.begin() + static_cast<size_t>(y + 1) * w * 3);
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
  packed.resize(packedSize);
  std::string out = "\x89PNG\r\n\x1a\n";
  auto u32 = [](std::string& s, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(static_cast<char>((v >> shift) & 0xff));
  };
  auto chunk = [&](const char* type, const std::string& body) {
    u32(out, static_cast<uint32_t>(body.size()));
    const std::string typed = std::string(type, 4) + body;
    out += typed;
    u32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size()))));
  };
  std::string header;
  u32(header, static_cast<uint32_t>(w));
  u32(header, static_cast<uint32_t>(h));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter choice, not interlaced
  chunk("IHDR", header);
  chunk("IDAT", std::string(packed.begin(), packed.end()));
  chunk("IEND", "");
  const std::string temp = path + ".tmp";
  {
    std::ofstream file(temp, std::ios::binary);
    if (!(file << out)) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

class LevelShots : public testing_support::RenderFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  void Run(int frames) {
    testing_support::InsideGL gl;
    for (int i = 0; i < frames && app::runFrame(); ++i) {
    }
  }
  // The frame as drawn now, RGB, rows bottom first (GL's way).
  std::vector<unsigned char> Grab() {
    Draw();
    testing_support::InsideGL gl;
    std::vector<unsigned char> rgb(static_cast<size_t>(kW) * kH * 3);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
  }
  // The share of pixels in rows [y0, y1) (from the bottom) brighter than near-black.
  static double LitShare(const std::vector<unsigned char>& rgb, int y0, int y1) {
    size_t lit = 0, all = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = 0; x < kW; x += 2) {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * kW + x) * 3];
        ++all;
        if (p[0] > 24 || p[1] > 24 || p[2] > 24) ++lit;
      }
    }
    return all ? static_cast<double>(lit) / all : 0.0;
  }
  // How many pixels change when the object's sprite is not drawn.
  int Shows(GameObject* object) {
    if (!object || !object->spriteRenderer) return 0;
    const std::vector<unsigned char> with = Grab();
    const float alpha = object->spriteRenderer->colour[3];
    object->spriteRenderer->colour[3] = 0.0f;
    const std::vector<unsigned char> without = Grab();
    object->spriteRenderer->colour[3] = alpha;
    int changed = 0;
    for (size_t i = 0; i < with.size(); i += 3) {
      if (with[i] != without[i] || with[i + 1] != without[i + 1] || with[i + 2] != without[i + 2]) ++changed;
    }
    return changed;
  }
  void Keep(const std::vector<unsigned char>& rgb, const std::string& scene) {
    const char* folder = std::getenv("MARROWIN_SHOTS");
    if (!folder || !*folder) return;
    std::vector<unsigned char> top(rgb.size());
    for (int y = 0; y < kH; ++y) {
      std::copy(rgb.begin() + static_cast<size_t>(kH - 1 - y) * kW * 3, rgb.begin() + static_cast<size_t>(kH - y) * kW * 3,
                top.begin() + static_cast<size_t>(y) * kW * 3);
    }
    const std::string name = scene.substr(0, scene.size() - 4) + ".png";
    EXPECT_TRUE(WritePng(std::string(folder) + "/" + name, top, kW, kH)) << name;
  }
};

TEST_F(LevelShots, TheTitleShows) {
  if (StartIn("Main_Menu.txt", kW, kH) != 0) GTEST_SKIP() << "no window";
  Run(500);  // past the splash
  const std::vector<unsigned char> frame = Grab();
  EXPECT_GT(LitShare(frame, 0, kH), 0.3);
  Keep(frame, "Main_Menu.txt");
}

TEST_P(LevelShots, TheLevelShowsItsBackdropTerrainHudAndPlayer) {
  const std::string scene = GetParam();
  if (StartIn(scene, kW, kH) != 0) GTEST_SKIP() << "no window";
  Run(90);
  // More terrain than a floor and the two end walls.
  int blocks = 0;
  for (GameObject* object : FactoryInstance->liveObjects) blocks += object->gameObjectName == "Floor";
  EXPECT_GT(blocks, 3);
  const std::vector<unsigned char> frame = Grab();
  EXPECT_GT(LitShare(frame, kH * 2 / 3, kH), 0.6) << "the upper third is mostly black";
  EXPECT_GT(Shows(FindByGameObjectName("PlayerHealth")), 200) << "the health bar does not show";
  EXPECT_GT(Shows(FindWithTag("PLAYER")), 200) << "the player does not show";
  Keep(frame, scene);
}

INSTANTIATE_TEST_SUITE_P(FirstFive, LevelShots,
                         ::testing::Values("Level0.txt", "Level1v2.txt", "Level3v2.txt", "Level5.txt", "Level6.txt"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(0, std::string(info.param).size() - 4);
                         });

}  // namespace
