/*
 * Holds the process's one platform object, which must be installed before it is first used, or the
 * program aborts.
 */
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {
std::unique_ptr<Platform>& Slot() {
  static std::unique_ptr<Platform> slot;
  return slot;
}
}  // namespace

Platform& Current() {
  if (!Slot()) {
    std::fprintf(stderr, "platform: no platform installed; call platform::Install first\n");
    std::abort();
  }
  return *Slot();
}

bool Installed() { return Slot() != nullptr; }

void Install(std::unique_ptr<Platform> p) { Slot() = std::move(p); }

// Moving out leaves the slot null, so Installed() turns false.
std::unique_ptr<Platform> Uninstall() { return std::move(Slot()); }

}  // namespace platform
