/*
 * Reads a WAV file whole into memory, corrects size fields that claim more than the file holds,
 * and lets SDL parse the bytes. The samples are then converted to 32-bit float at the caller's
 * rate and channel count. The correction edits the header in place, so it has to run before SDL
 * sees the data. A failed read, parse or conversion returns false with a text in `error`, while a
 * corrected data size only fills `warning`.
 */
#include "platform/wav_loader.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Little-endian, lowest byte first: 24 08 00 00 reads as 0x0824 = 2084. The caller must make sure
// four bytes exist from `at` on.
uint32_t U32At(const std::vector<Uint8>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
         static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

void PutU32At(std::vector<Uint8>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<Uint8>(v >> (8 * i));
}

bool ReadWhole(const std::string& path, std::vector<Uint8>& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  Uint8 buffer[65536];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + got);
  // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

// A RIFF header and a data chunk that claim more than the file holds are
// cut to what is there (whole blocks of the format), so SDL's loader reads
// the same frames whatever its truncation setting. Says what was cut.
std::string MendTruncatedHeader(std::vector<Uint8>& b) {
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) return {};
  std::string note;
  if (U32At(b, 4) > b.size() - 8) PutU32At(b, 4, static_cast<uint32_t>(b.size() - 8));
  uint32_t blockAlign = 1;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    const uint32_t size = U32At(b, at + 4);
    const size_t body = at + 8;
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && body + 14 <= b.size()) {
      blockAlign = static_cast<uint32_t>(b[body + 12]) | static_cast<uint32_t>(b[body + 13]) << 8;
      if (blockAlign == 0) blockAlign = 1;
    }
    if (std::memcmp(b.data() + at, "data", 4) == 0) {
      const size_t held = b.size() - body;
      if (size > held) {
        // With 1003 bytes held and 4-byte blocks, 1003 % 4 = 3 bytes are dropped and 1000 kept.
        const uint32_t kept = static_cast<uint32_t>(held - held % blockAlign);
        PutU32At(b, at + 4, kept);
        note = "its header claims " + std::to_string(size) + " bytes of samples but the file holds " +
               std::to_string(held) + "; the " + std::to_string(kept) + " bytes there are loaded";
      }
      break;
    }
    if (size > b.size() - body) break;
    // Chunks are padded to an even length that their size field leaves out: a size of 5 moves on
    // by 6.
    at = body + size + (size & 1);
  }
  return note;
}

}  // namespace

bool DecodeWavFile(const std::string& path, int sampleRate, int channels,
                   std::vector<float>& samples, std::string& error, std::string& warning) {
  std::vector<Uint8> file;
  if (!ReadWhole(path, file)) {
    error = "cannot be read";
    return false;
  }
  warning = MendTruncatedHeader(file);
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  // The 1 makes SDL close `rw`, on failure too.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(channels), sampleRate) < 0) {
    error = SDL_GetError();
    SDL_FreeWAV(buffer);
    return false;
  }
  // SDL converts in place, so the buffer needs room for the largest intermediate result, length
  // times len_mult.
  std::vector<Uint8> work(static_cast<size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buffer, length);
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    error = SDL_GetError();
    return false;
  }
  const int bytes = cvt.needed ? cvt.len_cvt : cvt.len;
  samples.resize(static_cast<size_t>(bytes) / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return true;
}

}  // namespace platform
