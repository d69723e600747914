// marrowin: the game. Starts from config.txt in the working folder (the
// repository root), runs until the window closes, exits 0.
// `marrowin --editor` opens the start scene stopped under the level editor.
#include <cstring>
#include <iostream>

#include "app/app.h"

int main(int argc, char** argv) {
  app::Options options;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--editor") == 0) {
      options.editor = true;
    } else {
      std::cout << "marrowin: " << argv[i] << " is not an option and is ignored (the one option is --editor)"
                << std::endl;
    }
  }
  const int rc = app::startup(std::move(options));
  if (rc != 0) return rc;
  while (app::runFrame()) {
  }
  return app::shutdown();
}
