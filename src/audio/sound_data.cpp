/*
 * Decodes sound files into interleaved stereo floats. LoadSoundFile reads an Ogg file into memory
 * and opens an OggStream over it; a clip is drained through Read into its samples, while a stream
 * keeps the bytes and decodes one frame as a check. Other files go through the platform's WAV
 * loader. libvorbisfile reaches the bytes through three callbacks that share one MemoryFile
 * cursor.
 */
#include "audio/sound_data.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/platform.h"

namespace audio {

namespace {

// libvorbisfile's reader over bytes in memory.
struct MemoryFile {
  const std::vector<unsigned char>* bytes = nullptr;
  // Stays between 0 and the byte count, since reads are clamped and seeks outside are refused; the
  // subtraction in MemoryRead relies on that not to wrap.
  size_t at = 0;
};

size_t MemoryRead(void* out, size_t size, size_t count, void* source) {
  auto* f = static_cast<MemoryFile*>(source);
  if (size == 0) return 0;
  const size_t left = f->bytes->size() - f->at;
  // Whole items only, as fread counts them: with 10 bytes left and a size of 4, at most 2 items
  // are copied and the cursor moves by 8.
  const size_t items = std::min(count, left / size);
  std::memcpy(out, f->bytes->data() + f->at, items * size);
  f->at += items * size;
  return items;
}

int MemorySeek(void* source, ogg_int64_t offset, int whence) {
  auto* f = static_cast<MemoryFile*>(source);
  const ogg_int64_t size = static_cast<ogg_int64_t>(f->bytes->size());
  ogg_int64_t base = 0;
  if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(f->at);
  if (whence == SEEK_END) base = size;
  const ogg_int64_t to = base + offset;
  // The end itself is a legal position, where the next read returns 0. A refused seek leaves the
  // cursor where it was.
  if (to < 0 || to > size) return -1;
  f->at = static_cast<size_t>(to);
  return 0;
}

long MemoryTell(void* source) { return static_cast<long>(static_cast<MemoryFile*>(source)->at); }

}  // namespace

struct OggStream::Impl {
  MemoryFile source;
  OggVorbis_File file{};
  bool open = false;
  ~Impl() {
    if (open) ov_clear(&file);
  }
};

// Defined here because the unique_ptr needs the complete Impl to delete it.
OggStream::~OggStream() = default;

std::unique_ptr<OggStream> OggStream::Open(const std::vector<unsigned char>& bytes, std::string& error) {
  std::unique_ptr<OggStream> s(new OggStream());
  s->impl_ = std::make_unique<Impl>();
  s->impl_->source.bytes = &bytes;
  // The null close callback leaves the bytes with their owner. The source's address stays valid
  // because Impl lives on the heap and does not move with the pointer to it.
  const ov_callbacks callbacks = {&MemoryRead, &MemorySeek, nullptr, &MemoryTell};
  const int rc = ov_open_callbacks(&s->impl_->source, &s->impl_->file, nullptr, 0, callbacks);
  if (rc != 0) {
    error = rc == OV_ENOTVORBIS ? "not an Ogg Vorbis file" : "cannot be opened as Ogg Vorbis";
    return nullptr;
  }
  // From here on the Impl destructor clears the file, also on the early return below.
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
  int holes = 0;
  while (done < maxFrames) {
    float** pcm = nullptr;
    int section = 0;
    const long got = ov_read_float(&impl_->file, &pcm, maxFrames - done, &section);
    // The first 63 holes of a call are skipped; later ones are handled like the end of the stream,
    // so damaged data cannot hold the loop here.
    if (got == OV_HOLE && ++holes < 64) continue;  // a gap in the data: skip it
    if (got <= 0) {
      if (!loop || rewound || ov_pcm_seek(&impl_->file, 0) != 0) break;
      rewound = true;
      continue;
    }
    // Frames came out, so the next end may rewind again: a short loop can fill one buffer several
    // times over.
    rewound = false;
    // Chained Ogg files may change their channel count from section to section, so it is asked for
    // after each decode.
    vorbis_info* info = ov_info(&impl_->file, section);
    const int channels = info ? info->channels : channels_;
    for (long i = 0; i < got; ++i) {
      const float l = pcm[0][i];
      // Mono goes to both sides; channels after the second are dropped.
      const float r = channels > 1 ? pcm[1][i] : l;
      out[2 * (done + i)] = l;
      out[2 * (done + i) + 1] = r;
    }
    done += static_cast<int>(got);
  }
  return done;
}

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& bytes, std::string& error) {
  bytes.clear();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = "cannot be opened";
    return false;
  }
  unsigned char buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  // fread returns 0 at the end and on an error alike; only ferror tells them apart, and it must be
  // asked before fclose.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    error = "cannot be read";  // a folder, or an I/O error
    return false;
  }
  return true;
}

SoundPtr LoadSoundFile(const std::string& path, bool stream, int deviceRate, std::string& error,
                       std::string& warning) {
  auto sound = std::make_shared<Sound>();
  sound->path = path;
  sound->stream = false;
  sound->loop = stream;
  const bool ogg = path.size() >= 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
  if (ogg) {
    if (!ReadFileBytes(path, sound->encoded, error)) return nullptr;
    std::unique_ptr<OggStream> decoder = OggStream::Open(sound->encoded, error);
    if (!decoder) return nullptr;
    sound->sampleRate = decoder->SampleRate();
    std::vector<float> chunk(2 * 4096);
    if (stream) {
      // A stream is decoded as it plays; here it must show it holds a frame.
      if (decoder->Read(chunk.data(), 1, false) <= 0) {
        error = "holds no samples";
        return nullptr;
      }
      sound->stream = true;
      return sound;
    }
    for (;;) {
      const int got = decoder->Read(chunk.data(), 4096, false);
      if (got <= 0) break;
      sound->samples.insert(sound->samples.end(), chunk.begin(), chunk.begin() + 2 * got);
    }
    // The decoder reads from the encoded bytes, so it has to go before they are cleared.
    decoder.reset();
    sound->encoded.clear();
    sound->encoded.shrink_to_fit();
    if (sound->samples.empty()) {
      error = "holds no samples";
      return nullptr;
    }
    return sound;
  }
  // WAV: decoded whole, also for music (a looping clip plays the same as a stream).
  if (!platform::Installed()) {
    error = "no platform to load WAV files with";
    return nullptr;
  }
  if (!platform::Current().LoadWav(path, deviceRate, 2, sound->samples, error, warning)) return nullptr;
  // Clearing the lowest bit drops half a frame at the end: 7 floats become 6.
  sound->samples.resize(sound->samples.size() & ~size_t(1));
  if (sound->samples.empty()) {
    error = "holds no samples";
    return nullptr;
  }
  sound->sampleRate = deviceRate;
  return sound;
}

}  // namespace audio
