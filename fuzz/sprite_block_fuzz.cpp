// The "SpriteRenderer:" and "Animator:" key lines: any text must read without
// a crash or an escaping exception, and what a renderer writes must read back
// to the same block.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "fuzz_store.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

namespace {
template <typename T>
void Feed(T& component, const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // as every reader does
    component.Deserialize(ParseKey(line), line);
  }
}
template <typename T>
std::string Write(const T& component) {
  std::ostringstream out;
  component.Serialize(out);
  return out.str();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Factory& store = fuzz_support::Store();
  if (!store.animations.count("Walk")) {
    auto* walk = new SpriteRenderer();
    walk->animName = "Walk";
    store.animations["Walk"] = walk;
  }
  const std::string text = fuzz_support::Text(data, size);

  SpriteRenderer sprite;
  Feed(sprite, text);
  const std::string first = Write(sprite);
  SpriteRenderer again;
  Feed(again, first);
  if (Write(again) != first) std::abort();

  Animator animator;
  Feed(animator, text);
  const std::string block = Write(animator);
  Animator back;
  Feed(back, block);
  if (Write(back) != block) std::abort();
  return 0;
}
