/*
 * Cuts file lines into words, packs words into display lines and reads page durations. FillLine
 * consumes the queue it is given, so a later call continues where the last one stopped.
 */
#include "render/dialogue.h"

#include <fstream>

#include "core/format.h"

DialogueStateRecord DialogueState;

std::deque<std::string> SplitWords(const std::string& line) {
  std::deque<std::string> words;
  size_t start = 0;
  for (size_t at = line.find(' '); at != std::string::npos; at = line.find(' ', start)) {
    words.push_back(line.substr(start, at - start));
    start = at + 1;
  }
  words.push_back(line.substr(start));
  return words;
}

void FillLine(std::string& line, std::deque<std::string>& words) {
  // The extra 1 counts on an empty line too: a 79-character word gives 0 + 79 + 1 = 80 and fits,
  // while an 80-character one is split below.
  while (!words.empty() && line.size() + words.front().size() + 1 <= kDisplayLineLength) {
    if (!line.empty()) line += " ";
    line += words.front();
    words.pop_front();
  }
  if (line.empty() && !words.empty()) {
    const size_t room = kDisplayLineLength - 1;
    line = words.front().substr(0, room);
    words.front().erase(0, room);
  }
}

void LoadTimings(const std::string& path, std::deque<float>& timings) {
  std::ifstream in(path);
  std::string line;
  while (in && ReadTextLine(in, line)) {
    float value = 0.0f;
    if (!ReadFloat(line, value)) break;
    timings.push_back(value);
  }
}

bool ReadTextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}
