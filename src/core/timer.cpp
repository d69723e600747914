/*
 * Reads the steady clock, which wall-clock changes do not move, and reports milliseconds as the
 * difference from the reading at construction.
 */
#include "core/timer.h"

#include <chrono>

namespace {
double SteadyMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Timer::Timer(float target) : targetFrameTime(target), startCount(static_cast<float>(SteadyMs())) {}

float Timer::ElapsedMs() const { return static_cast<float>(SteadyMs()) - startCount; }

Timer GameTime(kFrameSeconds);
