// Scene files: any bytes after "Scene:" load without a crash, a leak or a
// hang, and what they make writes out and loads again.
#include <cstdint>
#include <sstream>

#include "fuzz_store.h"
#include "scene/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Factory& store = fuzz_support::Store();
  std::istringstream in(fuzz_support::Text(data, size));
  int line = 0;
  ReadSceneSection(store, in, "fuzz.txt", line);
  std::ostringstream out;
  WriteScene(out, store);
  std::istringstream again(out.str());
  line = 0;
  ReadSceneSection(store, again, "again.txt", line);
  store.DestroyAllObjects();
  store.FreeRetiredObjects();
  return 0;
}
