// The frame timer. GameTime is the loop's one Timer: dt is the seconds of the
// last frame (never below 1/60), timeScale the global scale gameplay
// multiplies into its own motion (1 play, 0 paused, 0.1 slow motion).
// Only the main loop writes dt.
#pragma once

#include <cstdint>

struct Timer {
  explicit Timer(float target);

  float frameTime = 0.0f;        // seconds measured for the current frame
  float targetFrameTime;         // the frame period
  int64_t frameStartNs = 0;      // steady clock when the frame's clock started
  int64_t nowNs = 0;             // latest steady-clock reading
  float dt = 1.0f / 60.0f;       // seconds of the last frame
  float timeScale = 1.0f;
  float startCount = 0.0f;       // steady clock at construction, in ms, as float

  // Milliseconds since construction, for stopwatches.
  float ElapsedMs() const;
};

extern Timer GameTime;

// The fixed physics step and the frame period: 1/60 s as a float.
constexpr float kFrameSeconds = 0.016666668f;
