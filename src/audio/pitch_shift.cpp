/*
 * Wraps a SoundTouch processor for interleaved stereo floats: Put feeds frames in, Ready tells how
 * many have come out, and Take removes them. Tempo and rate stay at 1, so only the pitch changes.
 * There is no lock here, so callers must keep calls on one shifter from overlapping.
 */
#include "audio/pitch_shift.h"

#include <soundtouch/SoundTouch.h>

#include <vector>

namespace audio {

PitchShift::PitchShift(int sampleRate) : touch_(std::make_unique<soundtouch::SoundTouch>()) {
  touch_->setSampleRate(static_cast<unsigned>(sampleRate));
  touch_->setChannels(2);
  touch_->setTempo(1.0);
  touch_->setRate(1.0);
  // Warm-up: half a second through at slow motion's pitch and at 1 grows every
  // buffer to its working size; clearing keeps the capacity.
  std::vector<float> silence(2 * 4096, 0.0f), sink(2 * 4096);
  for (double pitch : {2.0, 1.0}) {
    touch_->setPitch(pitch);
    for (int i = 0; i < 6; ++i) {
      touch_->putSamples(silence.data(), 4096);
      while (touch_->receiveSamples(sink.data(), 4096) > 0) {
      }
    }
    touch_->clear();
  }
  touch_->setPitch(1.0);
}

PitchShift::~PitchShift() = default;

void PitchShift::SetPitch(float factor) {
  // Skipping an unchanged factor is right from the first call because pitch_ starts at 1 and the
  // constructor leaves SoundTouch at 1 too.
  if (factor == pitch_) return;
  pitch_ = factor;
  touch_->setPitch(factor);
}

void PitchShift::Clear() { touch_->clear(); }

void PitchShift::Put(const float* in, int frames) {
  if (frames > 0) touch_->putSamples(in, static_cast<unsigned>(frames));
}

int PitchShift::Ready() const { return static_cast<int>(touch_->numSamples()); }

int PitchShift::Take(float* out, int frames) {
  return frames > 0 ? static_cast<int>(touch_->receiveSamples(out, static_cast<unsigned>(frames))) : 0;
}

}  // namespace audio
