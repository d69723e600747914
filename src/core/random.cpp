/*
 * Draws 15-bit numbers from one shared engine, seeded with 1 until SeedRandom runs.
 */
#include "core/random.h"

#include <random>

namespace {
std::mt19937& Engine() {
  static std::mt19937 engine(1u);
  return engine;
}
}  // namespace

void SeedRandom(uint32_t seed) { Engine().seed(seed); }

int RandomInt() { return static_cast<int>(Engine()() & 0x7FFF); }
