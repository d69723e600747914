// Sound data of the mixer: clips decoded whole, and the decoder that music
// plays from.
//
// Everything is interleaved float stereo. A clip keeps its own sample rate
// (the rate a voice resamples from); WAV files come through the platform's
// loader already at the device rate, Ogg Vorbis files keep theirs.
//
// Music is kept as the Ogg file's bytes, read once when it loads; each voice
// that plays it decodes those bytes on the game thread as it goes, so playing
// touches no file and holds no descriptor.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace audio {

// Ogg Vorbis decoding through libvorbisfile, from bytes in memory; loops
// back to the start at the end when asked to, so a looping stream has no gap.
class OggStream {
 public:
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  // Null with a reason when the bytes are no Ogg Vorbis stream. The bytes
  // must outlive the decoder.
  static std::unique_ptr<OggStream> Open(const std::vector<unsigned char>& bytes, std::string& error);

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
  bool stream = false;  // music: each voice decodes `encoded` as it plays
  bool loop = false;    // music loops; effects play once
  int sampleRate = 48000;
  std::vector<float> samples;        // stereo frames of a decoded clip (empty for streams)
  std::vector<unsigned char> encoded;  // the Ogg file of a stream
  size_t Frames() const { return samples.size() / 2; }
};
using SoundPtr = std::shared_ptr<const Sound>;

// Reads a whole file; false with a reason when it cannot be read.
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes, std::string& error);

// Loads a file by its extension (".ogg" through libvorbisfile, anything else
// as WAV through the platform). A stream keeps the file's bytes and checks
// that they decode to at least one frame. deviceRate is the rate WAV files
// are converted to. A file that loads only in part (a WAV cut short) loads
// what it holds and says why in `warning`.
SoundPtr LoadSoundFile(const std::string& path, bool stream, int deviceRate, std::string& error,
                       std::string& warning);

}  // namespace audio
