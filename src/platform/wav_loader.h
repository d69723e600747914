// WAV decoding through SDL's loader, shared by both platforms.
#pragma once
#include <string>
#include <vector>

namespace platform {
// Decodes a WAV file to interleaved float at the given rate and channel
// count. A file whose header claims more sample data than it holds loads
// the whole frames it does hold, and `warning` says so; false with `error`
// when nothing can be loaded.
bool DecodeWavFile(const std::string& path, int sampleRate, int channels,
                   std::vector<float>& samples, std::string& error, std::string& warning);
}
