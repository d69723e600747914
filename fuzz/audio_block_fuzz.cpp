// libFuzzer target for the AudioSource block reader: any text must read
// without a crash, and what it reads must write out as a block that reads
// back to the same text (one round trip makes the text stable), unless a
// clip name itself holds a line that ends a block or a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "audio/audio_source.h"
#include "fuzz_store.h"

namespace {

std::string Body(const AudioSource& source) {
  std::ostringstream out;
  source.Serialize(out);
  return out.str().substr(std::string("---\nAudioSource:\n").size());
}

AudioSource Read(const std::string& text) {
  std::istringstream in(text);
  AudioSource source;
  int line = 0;
  std::string stop;
  ReadAudioSourceBlock(in, source, line, stop);
  return source;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Store();  // quiet diagnostics and a log emptied for every input
  const std::string text = fuzz_support::Text(data, size);
  const AudioSource first = Read(text);
  for (const auto& clip : first.clips) {
    if (clip->soundType != 0 && clip->soundType != 1) std::abort();
    for (const char* marker : {"---", "&&&", "AudioClip:"}) {
      if (clip->clipName.find(marker) != std::string::npos) return 0;
    }
  }
  const std::string once = Body(first);
  const AudioSource second = Read(once);
  if (second.clips.size() != first.clips.size()) std::abort();
  if (Body(second) != once) std::abort();
  return 0;
}
