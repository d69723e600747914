/*
 * Finds the loaded graphics driver modules by path and pins each in memory until the process ends,
 * in builds with a leak-checking sanitizer only.
 */
#include "platform/leak_check.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define MW_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MW_LEAK_CHECKED 1
#endif

namespace platform {

void KeepGraphicsDriversLoaded() {
#ifdef MW_LEAK_CHECKED
  std::vector<std::string> drivers;
  // The walk only gathers names, so no module is opened while the loader's list is being read.
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        const bool driver = name.find("/dri/") != std::string::npos || name.find("libgallium") != std::string::npos;
        if (driver) static_cast<std::vector<std::string>*>(found)->push_back(name);
        // Zero keeps the walk going, so several drivers can be found.
        return 0;
      },
      &drivers);
  // Opened once more, never closed, and marked so no close unloads it.
  for (const std::string& name : drivers) dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace platform
