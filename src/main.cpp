// marrowin: the game. Starts from config.txt in the working folder (the
// repository root), runs until the window closes, exits 0.
#include "app/app.h"

int main() {
  app::Options options;
  const int rc = app::startup(std::move(options));
  if (rc != 0) return rc;
  while (app::runFrame()) {
  }
  return app::shutdown();
}
