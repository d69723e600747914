// The time-slow meter in a real window, in "Level20.txt": at 16:9 and 4:3
// its frame and fill are drawn near the top of the screen, and running the
// skill (key l) shrinks the drawn fill as the meter drains.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "gameplay/player/time_slow.h"
#include "platform/platform.h"
#include "support/render_fixture.h"

namespace {

// The SDL platform with key presses scheduled by frame, as a player at the
// keyboard would make them: the window is real, the keys are the script's.
class ScheduledKeys : public platform::Platform {
 public:
  explicit ScheduledKeys(std::unique_ptr<platform::Platform> window) : window_(std::move(window)) {}

  // Down in the pump of `frame`, up `heldFrames` later.
  void PressAt(int frame, int vk, int heldFrames = 1) {
    platform::Event down;
    down.type = platform::Event::Type::KeyDown;
    down.vk = vk;
    platform::Event up = down;
    up.type = platform::Event::Type::KeyUp;
    events_.emplace(frame, down);
    events_.emplace(frame + heldFrames, up);
  }
  int Frame() const { return frame_; }

  bool PollEvent(platform::Event& event) override {
    auto next = events_.begin();
    if (next != events_.end() && next->first <= frame_) {
      event = next->second;
      if (event.type == platform::Event::Type::KeyDown) held_.insert(event.vk);
      if (event.type == platform::Event::Type::KeyUp) held_.erase(event.vk);
      events_.erase(next);
      return true;
    }
    return window_->PollEvent(event);
  }
  bool WindowActive() override { return window_->HasWindow(); }
  bool AsyncKeyDown(int vk) override { return held_.count(vk) != 0; }
  void WaitFrameEnd(int64_t frameStartNs, int64_t targetNs) override {
    window_->WaitFrameEnd(frameStartNs, targetNs);
    ++frame_;
  }

  const char* Name() const override { return window_->Name(); }
  bool CreateMainWindow(const platform::WindowDesc& desc, std::string& error) override {
    return window_->CreateMainWindow(desc, error);
  }
  void DestroyMainWindow() override { window_->DestroyMainWindow(); }
  bool HasWindow() const override { return window_->HasWindow(); }
  void ScreenSize(int& w, int& h) override { window_->ScreenSize(w, h); }
  void DrawableSize(int& w, int& h) override { window_->DrawableSize(w, h); }
  void WindowPosition(int& x, int& y) override { window_->WindowPosition(x, y); }
  void ShowCursor(bool show) override { window_->ShowCursor(show); }
  void SwapBuffers() override { window_->SwapBuffers(); }
  bool HasGLContext() const override { return window_->HasGLContext(); }
  bool PadStateAt(int index, platform::PadState& state) override { return window_->PadStateAt(index, state); }
  void MessageBox(const std::string& caption, const std::string& text) override {
    window_->MessageBox(caption, text);
  }
  int64_t SteadyNs() override { return window_->SteadyNs(); }
  double ProfileClockMs() override { return window_->ProfileClockMs(); }
  std::string ProgramPath() override { return window_->ProgramPath(); }
  std::string GetClipboard() override { return window_->GetClipboard(); }
  void SetClipboard(const std::string& text) override { window_->SetClipboard(text); }
  bool OpenAudio(const platform::AudioSpec& wanted, platform::AudioCallback callback,
                 platform::AudioSpec& got) override {
    return window_->OpenAudio(wanted, std::move(callback), got);
  }
  void CloseAudio() override { window_->CloseAudio(); }
  void LockAudio() override { window_->LockAudio(); }
  void UnlockAudio() override { window_->UnlockAudio(); }
  bool LoadWav(const std::string& path, int sampleRate, int channels, std::vector<float>& samples,
               std::string& error, std::string& warning) override {
    return window_->LoadWav(path, sampleRate, channels, samples, error, warning);
  }
  std::string ChooseFile(const std::string& startFolder) override { return window_->ChooseFile(startFolder); }

 private:
  std::unique_ptr<platform::Platform> window_;
  std::multimap<int, platform::Event> events_;
  std::set<int> held_;
  int frame_ = 0;
};

struct WindowSize {
  int width, height;
};

class MeterPixels : public testing_support::RenderFixture, public ::testing::WithParamInterface<WindowSize> {
 protected:
  int W() const { return GetParam().width; }
  int H() const { return GetParam().height; }

  int StartInLevel20() {
    testing_support::InsideGL gl;
    auto keys = std::make_unique<ScheduledKeys>(platform::MakeSdlPlatform());
    keys_ = keys.get();
    return StartIn("Level20.txt", W(), H(), std::move(keys));
  }

  void Run(int frames) {
    testing_support::InsideGL gl;
    for (int i = 0; i < frames && app::runFrame(); ++i) {
    }
  }
  void Press(const char* key) { keys_->PressAt(keys_->Frame(), static_cast<int>(Input::CodeOf(key))); }

  struct Box {
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1, count = 0;
    int Width() const { return count ? maxX - minX + 1 : 0; }
  };
  // Draws the current state once more (without the swap) and reads the
  // window back; y counts from the bottom.
  void Grab() {
    Draw();
    testing_support::InsideGL gl;
    pixels_.assign(static_cast<size_t>(W()) * H() * 4, 0);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W(), H(), GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  }
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * W() + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  static bool Near(const std::array<int, 3>& p, const std::array<int, 3>& c) {
    return std::abs(p[0] - c[0]) <= 8 && std::abs(p[1] - c[1]) <= 8 && std::abs(p[2] - c[2]) <= 8;
  }
  // Where the meter's fill colour shows in the upper half of the window.
  Box Fill() const {
    Box b;
    for (int y = H() / 2; y < H(); ++y) {
      for (int x = 0; x < W(); ++x) {
        if (!Near(At(x, y), kFill)) continue;
        ++b.count;
        b.minX = std::min(b.minX, x), b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y), b.maxY = std::max(b.maxY, y);
      }
    }
    return b;
  }

  static constexpr std::array<int, 3> kFill{120, 160, 255};   // Bar.png
  static constexpr std::array<int, 3> kFrame{30, 30, 60};     // BarBase.png
  ScheduledKeys* keys_ = nullptr;
  std::vector<unsigned char> pixels_;
};

TEST_P(MeterPixels, TheMeterShowsAtTheTopAndItsFillShrinksWhileTimeIsSlowed) {
  if (StartInLevel20() != 0) GTEST_SKIP() << "no window";
  Run(10);
  SkillController* slow = GetComponentOf<SkillController>(FindWithTag("GameController"));
  ASSERT_NE(slow, nullptr);
  ASSERT_EQ(slow->Param("timeSlowLocked"), 1.0f);
  Grab();
  EXPECT_EQ(Fill().count, 0);  // locked: hidden

  Press("q");  // "SlowMoLockToggle" unlocks it; the meter shows from the next frame
  Run(3);
  ASSERT_EQ(slow->Param("timeSlowLocked"), 0.0f);
  Grab();
  const Box full = Fill();
  // A screen unit is half the window's width (the view is square, centred).
  const float unit = W() / 2.0f;
  ASSERT_GT(full.count, 50) << "the fill is not in the upper half of the window";
  EXPECT_NEAR(full.Width(), 0.3f * unit, 3.0f);
  EXPECT_GT(full.minY, H() * 2 / 3);  // the top third
  EXPECT_LT(full.maxX, W() / 2);      // the left half
  // The frame shows round the fill, above and below it.
  const int midX = (full.minX + full.maxX) / 2;
  EXPECT_TRUE(Near(At(midX, full.maxY + 2), kFrame));
  EXPECT_TRUE(Near(At(midX, full.minY - 2), kFrame));

  Press("l");
  Run(1);
  ASSERT_TRUE(slow->slowMotionActive);
  EXPECT_EQ(GameTime.timeScale, 0.1f);
  Run(59);
  ASSERT_TRUE(slow->slowMotionActive);
  Grab();
  const Box drained = Fill();
  const float share = slow->meter / slow->meterMax;
  EXPECT_LT(share, 0.85f);
  EXPECT_NEAR(drained.Width(), 0.3f * unit * share, 3.0f);
  EXPECT_LT(drained.Width(), full.Width() - 20);
  // It shrinks from its right end; the left end stays within a few pixels.
  EXPECT_NEAR(drained.minX, full.minX, 0.3f * unit * 0.05f + 2);
  EXPECT_EQ(drained.minY, full.minY);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MeterPixels,
                         ::testing::Values(WindowSize{1600, 900}, WindowSize{1920, 1080}, WindowSize{1024, 768}),
                         [](const ::testing::TestParamInfo<WindowSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
