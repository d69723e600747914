// Prefab files: any bytes after "Prefab:" read without a crash, a leak or a
// hang; a stored prefab instantiates.
#include <cstdint>
#include <sstream>

#include "fuzz_store.h"
#include "scene/prefab_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Factory& store = fuzz_support::Store();
  auto kept = store.prefabs;
  store.prefabs.clear();
  std::istringstream in(fuzz_support::Text(data, size));
  int line = 0;
  ReadPrefabSection(store, in, "fuzz.PREFAB", line);
  for (const auto& [name, prefab] : store.prefabs) {
    GameObject* object = store.Instantiate(name);
    std::ostringstream out;
    WritePrefab(out, *object);
  }
  store.DestroyAllObjects();
  store.prefabs = kept;
  return 0;
}
