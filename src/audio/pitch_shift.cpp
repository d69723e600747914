#include "audio/pitch_shift.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>

namespace audio {

PitchShift::PitchShift(int sampleRate) : touch_(std::make_unique<soundtouch::SoundTouch>()) {
  touch_->setSampleRate(static_cast<unsigned>(sampleRate));
  touch_->setChannels(2);
  touch_->setTempo(1.0);
  touch_->setRate(1.0);
  touch_->setPitch(1.0);
}

PitchShift::~PitchShift() = default;

void PitchShift::SetPitch(float factor) {
  pitch_ = factor;
  touch_->setPitch(factor);
}

void PitchShift::Clear() { touch_->clear(); }

void PitchShift::Process(const float* in, float* out, int frames) {
  touch_->putSamples(in, static_cast<unsigned>(frames));
  const unsigned got = touch_->receiveSamples(out, static_cast<unsigned>(frames));
  std::fill(out + 2 * got, out + 2 * frames, 0.0f);
}

}  // namespace audio
