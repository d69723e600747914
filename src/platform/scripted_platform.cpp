/*
 * Plays a script of input against a virtual clock and a frame counter, with no real window or
 * sound device. Events and pad changes are filed under a frame number; PollEvent hands out the
 * events that are due, while WaitFrameEnd moves the clock and the counter on and applies the new
 * frame's pad changes. Real quit signals are still honoured, through handlers held for the
 * object's lifetime.
 */
#include "platform/scripted_platform.h"

#include <csignal>

#include "platform/quit_signal.h"
#include "platform/wav_loader.h"

namespace platform {

ScriptedPlatform::ScriptedPlatform() { quit_signal::Install(); }

ScriptedPlatform::~ScriptedPlatform() { quit_signal::Remove(); }

void ScriptedPlatform::QueueEvent(int frame, const Event& event) { events_.emplace(frame, event); }

void ScriptedPlatform::KeyDownAt(int frame, int vk) {
  Event e;
  e.type = Event::Type::KeyDown;
  e.vk = vk;
  QueueEvent(frame, e);
}

void ScriptedPlatform::KeyUpAt(int frame, int vk) {
  Event e;
  e.type = Event::Type::KeyUp;
  e.vk = vk;
  QueueEvent(frame, e);
}

// The key is held for at least one frame: a press at frame 5 with heldFrames 0 goes up at frame 6.
void ScriptedPlatform::PressAt(int frame, int vk, int heldFrames) {
  KeyDownAt(frame, vk);
  KeyUpAt(frame + (heldFrames < 1 ? 1 : heldFrames), vk);
}

void ScriptedPlatform::QuitAt(int frame) {
  Event e;
  e.type = Event::Type::Quit;
  QueueEvent(frame, e);
}

void ScriptedPlatform::PadAt(int frame, int index, const PadState& state) {
  padChanges_[frame][index] = PadChange{true, state};
  // WaitFrameEnd applies only the changes of the frame it enters, so one for the current or a past
  // frame has to take effect here.
  if (frame <= frame_) {
    pads_[index] = PadChange{true, state};
    pads_[index].state.packet = ++packet_;
  }
}

void ScriptedPlatform::UnplugPadAt(int frame, int index) {
  padChanges_[frame][index] = PadChange{false, PadState{}};
  if (frame <= frame_) pads_[index] = PadChange{false, PadState{}};
}

bool ScriptedPlatform::CreateMainWindow(const WindowDesc& desc, std::string& error) {
  window_ = desc;
  if (desc.fullscreen) {
    window_.x = 0;
    window_.y = 0;
    window_.width = screenW_;
    window_.height = screenH_;
  } else if (desc.maximised) {
    window_.width = screenW_;
    window_.height = screenH_;
  }
  hasWindow_ = true;
  return true;
}

void ScriptedPlatform::ScreenSize(int& width, int& height) {
  width = screenW_;
  height = screenH_;
}

void ScriptedPlatform::DrawableSize(int& width, int& height) {
  width = hasWindow_ ? window_.width : 0;
  height = hasWindow_ ? window_.height : 0;
}

void ScriptedPlatform::WindowPosition(int& x, int& y) {
  x = window_.x;
  y = window_.y;
}

bool ScriptedPlatform::PollEvent(Event& event) {
  // A signal goes ahead of the scripted events, whatever their frame.
  if (quit_signal::Take()) {
    event = Event{};
    event.type = Event::Type::Quit;
    return true;
  }
  auto it = events_.begin();
  // The earliest frame comes first, so one look at the front is enough; an event whose frame has
  // passed is still delivered.
  if (it == events_.end() || it->first > frame_) return false;
  event = it->second;
  events_.erase(it);
  switch (event.type) {
    case Event::Type::KeyDown:
      // A second down while held is the keyboard's auto-repeat.
      event.repeat = held_.count(event.vk) != 0;
      held_.insert(event.vk);
      break;
    case Event::Type::KeyUp:
      held_.erase(event.vk);
      break;
    case Event::Type::Resized:
      window_.width = event.width;
      window_.height = event.height;
      break;
    case Event::Type::FocusLost:
      active_ = false;
      break;
    case Event::Type::FocusGained:
      active_ = true;
      break;
    default:
      break;
  }
  return true;
}

bool ScriptedPlatform::PadStateAt(int index, PadState& state) {
  auto it = pads_.find(index);
  if (it == pads_.end() || !it->second.connected) return false;
  state = it->second.state;
  return true;
}

void ScriptedPlatform::MessageBox(const std::string& caption, const std::string& text) {
  Box box{caption, text};
  // With a quit already pending the box closes at once and the signal stays armed for a later box.
  if (!quit_signal::Pending() && signalWhileOpen_ != 0) {
    std::raise(signalWhileOpen_);  // handled before raise returns
    signalWhileOpen_ = 0;
  }
  // Only looked at, not taken, so the next PollEvent still reports the Quit.
  box.closedByQuit = quit_signal::Pending();
  boxes_.push_back(box);
}

void ScriptedPlatform::WaitFrameEnd(int64_t frameStartNs, int64_t targetNs) {
  const int64_t end = frameStartNs + targetNs;
  // The clock never runs back: with start 100 and target 16, a clock at 105 moves to 116, but one
  // at 130 stays.
  if (nowNs_ < end) nowNs_ = end;
  ++frame_;
  auto changes = padChanges_.find(frame_);
  if (changes != padChanges_.end()) {
    for (auto& [index, change] : changes->second) {
      // A fresh number for each change lets a reader comparing packets notice it.
      change.state.packet = ++packet_;
      pads_[index] = change;
    }
  }
}

bool ScriptedPlatform::OpenAudio(const AudioSpec& wanted, AudioCallback callback, AudioSpec& got) {
  std::lock_guard<std::recursive_mutex> lock(audioMutex_);
  audio_ = std::move(callback);
  got = wanted;
  got.real = false;
  return true;
}

void ScriptedPlatform::CloseAudio() {
  std::lock_guard<std::recursive_mutex> lock(audioMutex_);
  audio_ = nullptr;
}

std::vector<float> ScriptedPlatform::PullAudio(int frameCount) {
  // Two floats per stereo frame, zeroed so that the result is silence when no callback is set.
  std::vector<float> out(static_cast<size_t>(frameCount) * 2, 0.0f);
  std::lock_guard<std::recursive_mutex> lock(audioMutex_);
  if (audio_) audio_(out.data(), frameCount);
  return out;
}

bool ScriptedPlatform::LoadWav(const std::string& path, int sampleRate, int channels,
                               std::vector<float>& samples, std::string& error, std::string& warning) {
  return DecodeWavFile(path, sampleRate, channels, samples, error, warning);
}

}  // namespace platform
