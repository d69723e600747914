// config.txt: five lines read in order, each a label, a colon and a value
// (the label is ignored): maximised, full screen, width, height, start scene.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Config {
  int maximised = 0;
  int fullscreen = 0;
  int width = 1280;
  int height = 720;
  std::string startScene = "Main_Menu.txt";
};

// Reads `path`; problems (a missing file, a non-integer value) are returned
// as messages naming the file and line, and the defaults stand for them.
Config ReadConfig(const std::string& path, std::vector<std::string>& problems);

// A window the display cannot hold (wider or taller than its screenW x
// screenH, or not positive) gets a message and the default size, itself cut
// to the display when the display is smaller still. A display of unknown size
// (0) holds every positive size.
void FitWindowToDisplay(Config& config, int screenW, int screenH, const std::string& path,
                        std::vector<std::string>& problems);

}  // namespace app
