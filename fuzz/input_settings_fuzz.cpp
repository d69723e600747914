// Input-settings files: any bytes read through the folder reader without a
// crash, a leak or a hang.
#include <cstdint>
#include <sstream>

#include "fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Factory& store = fuzz_support::Store();
  std::istringstream in("InputManager:\n" + fuzz_support::Text(data, size));
  ReadResourceStream(store, in, "fuzz.txt");
  store.inputAxes.clear();
  return 0;
}
