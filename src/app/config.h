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

}  // namespace app
