// Sound data of the mixer: clips decoded whole, and the streamed decoder that
// music plays from.
//
// Everything is interleaved float stereo. A clip keeps its own sample rate
// (the rate a voice resamples from); WAV files come through the platform's
// loader already at the device rate, Ogg Vorbis files keep theirs.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace audio {

// Ogg Vorbis decoding through libvorbisfile; loops back to the start at the
// end of the file when asked to, so a looping stream has no gap.
class OggStream {
 public:
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Null with a reason when the file does not open as Ogg Vorbis.
  static std::unique_ptr<OggStream> Open(const std::string& path, std::string& error);

  int SampleRate() const { return rate_; }
  // Decodes up to maxFrames stereo frames into out; fewer only at the end of
  // a stream that does not loop (0 then means it is over).
  int Read(float* out, int maxFrames, bool loop);

 private:
  OggStream() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int rate_ = 0;
  int channels_ = 0;
};

struct Sound {
  std::string path;
  bool stream = false;  // music: each voice decodes the file as it plays
  bool loop = false;    // music loops; effects play once
  int sampleRate = 48000;
  std::vector<float> samples;  // stereo frames of a decoded clip (empty for streams)
  size_t Frames() const { return samples.size() / 2; }
};
using SoundPtr = std::shared_ptr<const Sound>;

// Loads a file by its extension (".ogg" through libvorbisfile, anything else
// as WAV through the platform). A stream only checks that the file decodes.
// deviceRate is the rate WAV files are converted to.
SoundPtr LoadSoundFile(const std::string& path, bool stream, int deviceRate, std::string& error);

}  // namespace audio
