// Measuring what the mixer produced: test tones written as WAV files, the
// pitch of a mixed buffer by its zero crossings, and its level.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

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

// Stereo Ogg Vorbis of `seconds` of fn(t) in both channels; 0 seconds gives
// a file with its headers and no samples.
template <typename Fn>
void WriteOgg(const std::string& path, double seconds, Fn fn, int rate = 48000) {
  const size_t n = static_cast<size_t>(seconds * rate);
  vorbis_info vi;
  vorbis_info_init(&vi);
  vorbis_encode_init_vbr(&vi, 2, rate, 0.9f);
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1);
  std::ofstream out(path, std::ios::binary);
  auto page = [&](ogg_page& og) {
    out.write(reinterpret_cast<const char*>(og.header), og.header_len);
    out.write(reinterpret_cast<const char*>(og.body), og.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) page(og);
  for (size_t at = 0;;) {
    const size_t part = std::min<size_t>(4096, n - at);
    if (part > 0) {
      float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(part));
      for (size_t i = 0; i < part; ++i) buffer[0][i] = buffer[1][i] = static_cast<float>(fn(double(at + i) / rate));
    }
    vorbis_analysis_wrote(&vd, static_cast<int>(part));
    at += part;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) ogg_stream_packetin(&os, &op);
    }
    if (part == 0) break;
  }
  while (ogg_stream_flush(&os, &og)) page(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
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

// Amplitude of the `hz` component (a Goertzel filter over the whole buffer).
inline double ToneLevel(const std::vector<float>& mono, double hz, int rate = 48000) {
  const double w = 2 * kPi * hz / rate;
  double s1 = 0.0, s2 = 0.0;
  for (float v : mono) {
    const double s0 = v + 2 * std::cos(w) * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - 2 * std::cos(w) * s1 * s2;
  return mono.empty() ? 0.0 : 2 * std::sqrt(std::max(0.0, power)) / mono.size();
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
