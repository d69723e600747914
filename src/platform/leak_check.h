// Leak checking in the sanitizer build.
//
// The GL library loads its driver (Mesa's "*_dri.so") for the window's
// context and unloads it again when SDL closes the display at shut-down,
// before LeakSanitizer looks at the heap at exit. What the driver keeps for
// the life of the process then hangs from memory that is gone, and its
// allocation stacks end in a module without a name, which no suppression can
// match. Keeping the driver loaded to the end leaves those blocks reachable
// from its globals, as they are in every other build. Outside the sanitizer
// build this does nothing.
#pragma once

namespace platform {

// Marks the graphics driver modules loaded now as never to be unloaded.
void KeepGraphicsDriversLoaded();

}  // namespace platform
