// Where the game finds its font: the copy in Sprites/, else Debian's
// fonts-open-sans; with neither, one message and no text.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/app.h"
#include "core/factory.h"
#include "render/font_renderer.h"
#include "render/sprite_text.h"
#include "support/render_fixture.h"

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class FontSearch : public testing_support::RenderFixture {
 protected:
  void TearDown() override {
    RenderFixture::TearDown();
    SystemFontFilePath = savedSystemPath_;
  }
  const std::string savedSystemPath_ = SystemFontFilePath;
};

TEST_F(FontSearch, SpritesCopyFirstThenDebiansThenOneMessage) {
  const std::string sprites = "Sprites/OpenSans-Regular.ttf";
  const std::string nowhere = "/nonexistent/fonts/OpenSans-Regular.ttf";
  struct Case {
    const char* what;
    const char* spritesFile;  // null: no file in Sprites/
    bool systemFont;          // Debian's path, or one that does not exist
    size_t glyphs;
    int missingMessages, formatMessages;
  } cases[] = {
      {"no copy in Sprites", nullptr, true, 128, 0, 0},
      {"a broken copy in Sprites", "not a font", true, 128, 0, 1},
      {"no font anywhere", nullptr, false, 0, 1, 0},
  };
  const std::string debian = SystemFontFilePath;
  ASSERT_TRUE(std::filesystem::exists(debian)) << "fonts-open-sans is one of tools/debian-packages.txt";
  for (const Case& c : cases) {
    // A start-up over a running one would end the new platform's SDL with the old.
    if (app::started()) app::shutdown();
    std::filesystem::remove(data.Path(sprites));
    if (c.spritesFile) data.Write(sprites, c.spritesFile);
    SystemFontFilePath = c.systemFont ? debian : nowhere;
    testing::internal::CaptureStdout();
    const int rc = Start(800, 600);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0) << c.what;

    auto* text = dynamic_cast<SpriteText*>(FactoryInstance->componentPrototypes.at("SpriteText:"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->glyphs.size(), c.glyphs) << c.what;
    EXPECT_EQ(Count(out, "Error: Freetype failed to load glyph"), 0) << c.what;
    const std::string both = "neither from " + sprites + " nor from " + SystemFontFilePath;
    EXPECT_EQ(Count(out, both), c.missingMessages) << c.what << "\n" << out;
    EXPECT_EQ(Count(out, "its font format is unsupported"), c.formatMessages) << c.what << "\n" << out;
  }
}

}  // namespace
