// Pitch shift through SoundTouch: changes the pitch of what passes through by
// a factor while keeping its speed. One is made by the sound system and put
// on the music voice in slow motion; the mixer runs it on the audio thread.
//
// The shifter holds back about 110 ms of input before its first output
// (SETTING_INITIAL_LATENCY, 5297 frames at 48 kHz and pitch 2), and its
// first output lines up with its first input. The mixer therefore feeds it
// ahead of what it takes out (Ready tells how much it can take), so a shifter
// put on a playing voice has its output at once instead of a gap.
#pragma once

#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace audio {

class PitchShift {
 public:
  // Made on the game thread: the internal buffers are grown here, at every
  // pitch the game uses, so the audio thread never allocates in them.
  explicit PitchShift(int sampleRate);
  ~PitchShift();
  PitchShift(const PitchShift&) = delete;
  PitchShift& operator=(const PitchShift&) = delete;

  void SetPitch(float factor);
  float Pitch() const { return pitch_; }
  // Drops what is buffered (the effect is put on a new voice or comes back on).
  void Clear();
  // Stereo frames in.
  void Put(const float* in, int frames);
  // Stereo frames ready to be taken.
  int Ready() const;
  // Takes up to `frames` stereo frames; returns how many it took.
  int Take(float* out, int frames);

 private:
  std::unique_ptr<soundtouch::SoundTouch> touch_;
  float pitch_ = 1.0f;
};

}  // namespace audio
