// The application: start-up, one frame, shut-down. The one place that knows
// every system. The executable and the tests call the same three functions,
// so a test can start the real program in-process on a temporary copy of the
// data, run N frames with scripted input, read the live objects and shut down;
// a second start-up in the same process works.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace app {

struct Options {
  // Folder holding config.txt, Resources, Sprites, shaders, dialogue and DDA;
  // start-up makes it the working folder. Empty: the working folder as it is,
  // with Resources searched next to the program and up to four folders above.
  std::string dataRoot;
  // The platform to run on; null means SDL.
  std::unique_ptr<platform::Platform> platform;
  bool renderer = true;    // false: no GL context, nothing drawn
  bool realSound = true;   // false: the sound mixes into nothing (tests pull it)
  bool seedFromClock = true;
  // Editor mode: the start scene opens stopped (time scale 0) under the
  // editor's windows. Set before config.txt is read.
  bool editor = false;
  uint32_t seed = 1;       // used when seedFromClock is false
};

// Starts the program; 0 on success, otherwise the exit code to end with.
int startup(Options options);
// One frame; false once the loop has ended (the quit was taken this frame).
bool runFrame();
// Shut-down after the loop; returns the program's exit code (0).
int shutdown();

// Frames run since start-up.
int64_t frameCount();
// True between startup and shutdown.
bool started();
// The close path: the same as the window's close button or SIGTERM.
void requestQuit();

}  // namespace app
