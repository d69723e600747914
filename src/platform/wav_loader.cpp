#include "platform/wav_loader.h"

#include <SDL.h>

#include <cstring>

namespace platform {

bool DecodeWavFile(const std::string& path, int sampleRate, int channels,
                   std::vector<float>& samples, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buffer, &length)) {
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
