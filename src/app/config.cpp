/*
 * Turns five text lines into a Config, then fits its window size to a display. ReadConfig starts
 * from the struct's defaults and overwrites a field once its line parses, so a missing file or bad
 * line leaves the default standing. FitWindowToDisplay edits a Config in place, and both append to
 * the caller's problems without clearing it.
 */
#include "app/config.h"

#include <algorithm>
#include <fstream>

#include "core/format.h"
#include "core/tokeniser.h"

namespace app {

Config ReadConfig(const std::string& path, std::vector<std::string>& problems) {
  Config config;
  std::ifstream in(path);
  if (!in) {
    problems.push_back(path + ": cannot be opened; starting windowed at 1280x720 with " + config.startScene);
    return config;
  }
  int* integers[4] = {&config.maximised, &config.fullscreen, &config.width, &config.height};
  const char* meaning[4] = {"maximised (0 or 1)", "full screen (0 or 1)", "width in pixels", "height in pixels"};
  std::string line;
  for (int i = 0; i < 5; ++i) {
    if (!std::getline(in, line)) {
      problems.push_back(path + ", line " + std::to_string(i + 1) + ": missing; the default is used");
      continue;
    }
    // getline removes only the newline, so a Windows line ending would leave its carriage return
    // behind.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string value = ParseValue(line);
    if (i < 4) {
      int v = 0;
      if (!ReadInt(value, v)) {
        problems.push_back(path + ", line " + std::to_string(i + 1) + ": expected an integer for the " +
                           meaning[i] + ", found \"" + value + "\"; the default is used");
        continue;
      }
      *integers[i] = v;
    } else if (!value.empty()) {
      config.startScene = value;
    }
  }
  // Both sides are reset together: 0x900 becomes 1280x720, not 1280x900.
  if (config.width <= 0 || config.height <= 0) {
    problems.push_back(path + ": a window of " + std::to_string(config.width) + "x" +
                       std::to_string(config.height) + " cannot be made; 1280x720 is used");
    config.width = 1280;
    config.height = 720;
  }
  return config;
}

void FitWindowToDisplay(Config& config, int screenW, int screenH, const std::string& path,
                        std::vector<std::string>& problems) {
  const bool known = screenW > 0 && screenH > 0;
  if (config.width > 0 && config.height > 0 && (!known || (config.width <= screenW && config.height <= screenH))) {
    return;
  }
  const std::string asked = std::to_string(config.width) + "x" + std::to_string(config.height);
  const Config defaults;
  // Each side is cut on its own: 1920x1080 asked of a 1024x768 display becomes 1024x720.
  config.width = known ? std::min(defaults.width, screenW) : defaults.width;
  config.height = known ? std::min(defaults.height, screenH) : defaults.height;
  problems.push_back(path + ": a window of " + asked + " does not fit the " + std::to_string(screenW) + "x" +
                     std::to_string(screenH) + " display; " + std::to_string(config.width) + "x" +
                     std::to_string(config.height) + " is used");
}

}  // namespace app
