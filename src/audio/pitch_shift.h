// Pitch shift through SoundTouch: changes the pitch of what passes through by
// a factor while keeping its speed. One is made by the sound system and put
// on the music voice in slow motion; the mixer runs it on the audio thread.
#pragma once

#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace audio {

class PitchShift {
 public:
  explicit PitchShift(int sampleRate);
  ~PitchShift();
  PitchShift(const PitchShift&) = delete;
  PitchShift& operator=(const PitchShift&) = delete;

  void SetPitch(float factor);
  float Pitch() const { return pitch_; }
  // Drops what is buffered (the effect is put on a new voice).
  void Clear();
  // frames stereo frames in, the same number out; while the shifter fills
  // its window at the start the missing output is silence.
  void Process(const float* in, float* out, int frames);

 private:
  std::unique_ptr<soundtouch::SoundTouch> touch_;
  float pitch_ = 1.0f;
};

}  // namespace audio
