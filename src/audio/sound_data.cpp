#include "audio/sound_data.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>

#include "platform/platform.h"

namespace audio {

struct OggStream::Impl {
  OggVorbis_File file{};
  bool open = false;
  ~Impl() {
    if (open) ov_clear(&file);
  }
};

OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(const std::string& path, std::string& error) {
  std::unique_ptr<OggStream> s(new OggStream());
  s->impl_ = std::make_unique<Impl>();
  const int rc = ov_fopen(path.c_str(), &s->impl_->file);
  if (rc != 0) {
    error = rc == OV_ENOTVORBIS ? "not an Ogg Vorbis file" : "cannot be opened as Ogg Vorbis";
    return nullptr;
  }
  s->impl_->open = true;
  vorbis_info* info = ov_info(&s->impl_->file, -1);
  if (!info || info->channels < 1 || info->rate <= 0) {
    error = "has no audio stream";
    return nullptr;
  }
  s->rate_ = static_cast<int>(info->rate);
  s->channels_ = info->channels;
  return s;
}

int OggStream::Read(float* out, int maxFrames, bool loop) {
  int done = 0;
  bool rewound = false;  // guards against a file that decodes to nothing
  while (done < maxFrames) {
    float** pcm = nullptr;
    int section = 0;
    const long got = ov_read_float(&impl_->file, &pcm, maxFrames - done, &section);
    if (got == OV_HOLE) continue;  // a gap in the data: skip it
    if (got <= 0) {
      if (!loop || rewound || ov_pcm_seek(&impl_->file, 0) != 0) break;
      rewound = true;
      continue;
    }
    rewound = false;
    vorbis_info* info = ov_info(&impl_->file, section);
    const int channels = info ? info->channels : channels_;
    for (long i = 0; i < got; ++i) {
      const float l = pcm[0][i];
      const float r = channels > 1 ? pcm[1][i] : l;
      out[2 * (done + i)] = l;
      out[2 * (done + i) + 1] = r;
    }
    done += static_cast<int>(got);
  }
  return done;
}

SoundPtr LoadSoundFile(const std::string& path, bool stream, int deviceRate, std::string& error) {
  auto sound = std::make_shared<Sound>();
  sound->path = path;
  sound->stream = false;
  sound->loop = stream;
  const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  if (ogg) {
    std::unique_ptr<OggStream> decoder = OggStream::Open(path, error);
    if (!decoder) return nullptr;
    sound->sampleRate = decoder->SampleRate();
    sound->stream = stream;
    if (!stream) {
      std::vector<float> chunk(2 * 4096);
      for (;;) {
        const int got = decoder->Read(chunk.data(), 4096, false);
        if (got <= 0) break;
        sound->samples.insert(sound->samples.end(), chunk.begin(), chunk.begin() + 2 * got);
      }
      if (sound->samples.empty()) {
        error = "decodes to no samples";
        return nullptr;
      }
    }
    return sound;
  }
  // WAV: decoded whole, also for music (a looping clip plays the same as a stream).
  if (!platform::Installed()) {
    error = "no platform to load WAV files with";
    return nullptr;
  }
  if (!platform::Current().LoadWav(path, deviceRate, 2, sound->samples, error)) return nullptr;
  sound->samples.resize(sound->samples.size() & ~size_t(1));
  if (sound->samples.empty()) {
    error = "holds no samples";
    return nullptr;
  }
  sound->sampleRate = deviceRate;
  return sound;
}

}  // namespace audio
