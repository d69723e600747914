// Measuring what the mixer produced: test tones written as WAV files, the
// pitch of a mixed buffer by its zero crossings, and its level.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scripted_platform.h"

namespace audio_test {

constexpr double kPi = 3.14159265358979323846;

// Mono 16-bit WAV of `seconds` of fn(t) at `rate`.
template <typename Fn>
void WriteWav(const std::string& path, double seconds, int rate, Fn fn) {
  const uint32_t n = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + 2 * n);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(2 * n);
  for (uint32_t i = 0; i < n; ++i) {
    const double v = fn(static_cast<double>(i) / rate, i);
    u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(v * 32767.0))));
  }
}

inline void WriteTone(const std::string& path, double hz, double seconds, double amplitude = 0.5,
                      int rate = 48000) {
  WriteWav(path, seconds, rate, [&](double t, uint32_t) { return amplitude * std::sin(2 * kPi * hz * t); });
}

// Left channel of interleaved stereo.
inline std::vector<float> Left(const std::vector<float>& stereo) {
  std::vector<float> l(stereo.size() / 2);
  for (size_t i = 0; i < l.size(); ++i) l[i] = stereo[2 * i];
  return l;
}

// Frequency from the rising zero crossings (interpolated); 0 without two.
inline double MeasureHz(const std::vector<float>& mono, int rate = 48000) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (size_t i = 1; i < mono.size(); ++i) {
    if (mono[i - 1] < 0.0f && mono[i] >= 0.0f) {
      const double t = (i - 1) + mono[i - 1] / (mono[i - 1] - mono[i]);
      if (first < 0) first = t;
      last = t;
      ++crossings;
    }
  }
  if (crossings < 2 || last <= first) return 0.0;
  return (crossings - 1) * rate / (last - first);
}

inline double Rms(const std::vector<float>& mono) {
  double sum = 0.0;
  for (float v : mono) sum += static_cast<double>(v) * v;
  return mono.empty() ? 0.0 : std::sqrt(sum / mono.size());
}

// One frame's worth of output at 48 kHz and 60 frames per second.
constexpr int kFrameSamples = 800;

inline std::vector<float> PullFrames(platform::ScriptedPlatform& p, int frames) {
  return Left(p.PullAudio(frames));
}

}  // namespace audio_test
