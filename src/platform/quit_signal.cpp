#include "platform/quit_signal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform::quit_signal {
namespace {

volatile sig_atomic_t pendingFlag = 0;
// Written before the handlers go in and after they come out, so the handler
// only ever reads it.
int wakeRead = -1;
int wakeWrite = -1;
int installs = 0;
struct sigaction oldTerm, oldInt;

extern "C" void OnQuitSignal(int) {
  const int saved = errno;
  pendingFlag = 1;
  if (wakeWrite >= 0) {
    const ssize_t written = write(wakeWrite, "q", 1);  // a full pipe already wakes the reader
    (void)written;
  }
  errno = saved;
}

void Drain() {
  char buffer[64];
  while (wakeRead >= 0 && read(wakeRead, buffer, sizeof buffer) > 0) {
  }
}

}  // namespace

void Install() {
  if (installs++ > 0) return;
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wakeRead = fds[0];
    wakeWrite = fds[1];
  }
  pendingFlag = 0;
  struct sigaction action {};
  action.sa_handler = &OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;  // other calls of the program go on undisturbed
  sigaction(SIGTERM, &action, &oldTerm);
  sigaction(SIGINT, &action, &oldInt);
}

void Remove() {
  if (installs == 0 || --installs > 0) return;
  sigaction(SIGTERM, &oldTerm, nullptr);
  sigaction(SIGINT, &oldInt, nullptr);
  if (wakeRead >= 0) close(wakeRead);
  if (wakeWrite >= 0) close(wakeWrite);
  wakeRead = wakeWrite = -1;
  pendingFlag = 0;
}

bool Pending() { return pendingFlag != 0; }

bool Take() {
  if (!pendingFlag) return false;
  // Cleared before draining: a signal in between sets the flag again.
  pendingFlag = 0;
  Drain();
  return true;
}

int WakeFd() { return wakeRead; }

}  // namespace platform::quit_signal
