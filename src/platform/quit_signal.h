// Quit requests by signal: SIGTERM and SIGINT ask the program to close, the
// same as the window's close button.
//
// The handler only does what a signal handler may safely do: it sets a flag
// of type sig_atomic_t and writes one byte to a pipe (errno kept). The
// platforms turn a pending request into a Quit event at their next pump, and
// a wait that must give way to a quit (an open message box) polls the pipe.
//
// Owns: the process's handlers for the two signals while installed, the pipe.
// Called by: the SDL platform and its scripted twin.
#pragma once

namespace platform::quit_signal {

// Installs the handlers; calls nest, and the last Remove puts the handlers
// found at the first Install back.
void Install();
void Remove();

// True while a request has arrived and was not taken.
bool Pending();
// Takes the request: true when there was one (the flag is then clear).
bool Take();
// The pipe's reading end (-1 when not installed): readable once a signal came.
int WakeFd();

}  // namespace platform::quit_signal
