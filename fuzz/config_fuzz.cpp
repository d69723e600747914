// config.txt: any bytes read without a crash, a leak or a hang; whatever the
// file holds, the window asked for has a size and a start scene, and every
// problem names the file.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/config.h"
#include "fuzz_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzz_support::WriteScratch("config.txt", fuzz_support::Text(data, size));
  std::vector<std::string> problems;
  const app::Config config = app::ReadConfig(path, problems);
  if (config.width <= 0 || config.height <= 0) std::abort();
  if (config.startScene.empty() || config.startScene.find('\n') != std::string::npos) std::abort();
  for (const std::string& problem : problems) {
    if (problem.compare(0, path.size(), path) != 0) std::abort();
  }
  return 0;
}
