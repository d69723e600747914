// WAV decoding through SDL's loader, shared by both platforms.
#pragma once
#include <string>
#include <vector>

namespace platform {
bool DecodeWavFile(const std::string& path, int sampleRate, int channels,
                   std::vector<float>& samples, std::string& error);
}
