/*
 * Routes the close request through one static function pointer that starts null and is checked
 * before use.
 */
#include "gameplay/ui/main_window.h"

namespace {
MainWindowCloser& Closer() {
  static MainWindowCloser closer = nullptr;
  return closer;
}
}  // namespace

void SetMainWindowCloser(MainWindowCloser closer) { Closer() = closer; }

void CloseMainWindow() {
  if (Closer()) Closer()();
}
