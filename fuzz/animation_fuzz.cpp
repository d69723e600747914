// Animation files: any bytes after "Animation:" read without a crash, a leak
// or a hang.
#include <cstdint>
#include <sstream>

#include "fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Factory& store = fuzz_support::Store();
  std::istringstream in(fuzz_support::Text(data, size));
  int line = 0;
  ReadAnimationSection(store, in, "fuzz.ANIM", line);
  for (auto& [name, animation] : store.animations) {
    std::ostringstream out;
    animation->Serialize(out);
    delete animation;
  }
  store.animations.clear();
  return 0;
}
