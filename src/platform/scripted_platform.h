// The scripted twin of the platform, for tests: no window system, no device.
//
// Events and pad states are queued for a frame number and handed out by the
// pump of that frame; message boxes are recorded instead of shown; the clock
// is virtual and advances exactly one frame period per frame, so frame counts
// and dt are repeatable; audio is pulled into a buffer by the test. SIGTERM
// and SIGINT are quit requests here too, as on the real platform.
#pragma once

#include <map>
#include <mutex>
#include <set>

#include "platform/platform.h"

namespace platform {

class ScriptedPlatform : public Platform {
 public:
  struct Box {
    std::string caption, text;
    // A quit request closed it while it was open, or was pending when it
    // came, so it never waited for its answer.
    bool closedByQuit = false;
  };

  ScriptedPlatform();
  ~ScriptedPlatform() override;

  // --- script -----------------------------------------------------------
  // Frames count from 0: the first frame's pump sees frame 0's events.
  void QueueEvent(int frame, const Event& event);
  void KeyDownAt(int frame, int vk);
  void KeyUpAt(int frame, int vk);
  void PressAt(int frame, int vk, int heldFrames = 1);  // down at frame, up heldFrames later
  void QuitAt(int frame);
  // From that frame on, pad `index` reads `state` (packet numbers are filled in).
  void PadAt(int frame, int index, const PadState& state);
  void UnplugPadAt(int frame, int index);
  void SetActive(bool active) { active_ = active; }
  void SetScreenSize(int w, int h) { screenW_ = w; screenH_ = h; }
  void SetChosenFile(const std::string& path) { chosenFile_ = path; }
  // The next message box raises `signal` at the process while it is open,
  // as a kill from outside would arrive. Other boxes are answered at once.
  void SignalWhileNextBoxIsOpen(int signal) { signalWhileOpen_ = signal; }

  // --- observation ------------------------------------------------------
  int Frame() const { return frame_; }
  const std::vector<Box>& Boxes() const { return boxes_; }
  const WindowDesc& LastWindow() const { return window_; }
  int SwapCount() const { return swaps_; }
  // Pulls frameCount stereo frames from the open audio callback (zeros if none).
  std::vector<float> PullAudio(int frameCount);

  // --- Platform ---------------------------------------------------------
  const char* Name() const override { return "scripted"; }
  bool CreateMainWindow(const WindowDesc& desc, std::string& error) override;
  void DestroyMainWindow() override { hasWindow_ = false; }
  bool HasWindow() const override { return hasWindow_; }
  void ScreenSize(int& width, int& height) override;
  void DrawableSize(int& width, int& height) override;
  void WindowPosition(int& x, int& y) override;
  void ShowCursor(bool show) override { cursorShown_ = show; }
  void SwapBuffers() override { ++swaps_; }
  bool HasGLContext() const override { return false; }
  bool PollEvent(Event& event) override;
  bool WindowActive() override { return active_ && hasWindow_; }
  bool AsyncKeyDown(int vk) override { return held_.count(vk) != 0; }
  bool PadStateAt(int index, PadState& state) override;
  void MessageBox(const std::string& caption, const std::string& text) override;
  int64_t SteadyNs() override { return nowNs_; }
  void WaitFrameEnd(int64_t frameStartNs, int64_t targetNs) override;
  double ProfileClockMs() override { return nowNs_ / 1.0e6; }
  std::string ProgramPath() override { return programPath_; }
  void SetProgramPath(const std::string& p) { programPath_ = p; }
  std::string GetClipboard() override { return clipboard_; }
  void SetClipboard(const std::string& text) override { clipboard_ = text; }
  bool OpenAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec& got) override;
  void CloseAudio() override;
  void LockAudio() override { audioMutex_.lock(); }
  void UnlockAudio() override { audioMutex_.unlock(); }
  bool LoadWav(const std::string& path, int sampleRate, int channels,
               std::vector<float>& samples, std::string& error, std::string& warning) override;
  std::string ChooseFile(const std::string& startFolder) override {
    chooserFolders_.push_back(startFolder);
    return chosenFile_;
  }
  void SetWindowTitle(const std::string& title) override { window_.title = title; }
  // The folders the editor's file chooser was started in, in order.
  const std::vector<std::string>& ChooserFolders() const { return chooserFolders_; }

 private:
  struct PadChange {
    bool connected;
    PadState state;
  };
  std::multimap<int, Event> events_;
  std::map<int, std::map<int, PadChange>> padChanges_;  // frame -> index -> change
  std::map<int, PadChange> pads_;                        // index -> current
  std::set<int> held_;
  std::vector<Box> boxes_;
  WindowDesc window_;
  bool hasWindow_ = false;
  bool active_ = true;
  bool cursorShown_ = true;
  int screenW_ = 1920, screenH_ = 1080;
  int frame_ = 0;
  int swaps_ = 0;
  int64_t nowNs_ = 1000000000;  // starts at 1 s, away from zero
  uint32_t packet_ = 1;
  std::string programPath_ = "/nonexistent/marrowin";
  std::string clipboard_;
  std::string chosenFile_;
  int signalWhileOpen_ = 0;
  std::vector<std::string> chooserFolders_;
  AudioCallback audio_;
  std::recursive_mutex audioMutex_;
};

}  // namespace platform
