// The one seedable source of randomness. Start-up seeds it (tests with a
// fixed seed, the game from the clock), so a test run repeats exactly.
#pragma once

#include <cstdint>

void SeedRandom(uint32_t seed);
// 0 .. 32767, like the C library's rand, from our own generator.
int RandomInt();
