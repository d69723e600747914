// The dialogue shared by every text: the word queue of the current file
// line, the two display lines of the page and the page durations. Only one
// dialogue runs at a time.
#pragma once

#include <cstddef>
#include <deque>
#include <istream>
#include <string>

struct DialogueStateRecord {
  std::deque<std::string> words;  // words of the current file line not yet placed
  std::string firstLine;          // at most kDisplayLineLength characters; also where every text breaks
  std::string secondLine;
  std::string fileLine;           // the last line read from the dialogue file
  std::deque<float> timings;      // page durations in seconds
};
extern DialogueStateRecord DialogueState;

// Characters of one display line.
constexpr size_t kDisplayLineLength = 80;

// The line cut at every single space; "" gives one empty word.
std::deque<std::string> SplitWords(const std::string& line);
// Moves words from the front of the queue onto the line while they fit
// (counting one blank before every word, the first one too). A word too long
// for any line is split, its first 79 characters placed and the rest left at
// the front, so a page is never stuck.
void FillLine(std::string& line, std::deque<std::string>& words);
// Appends the leading number of every line to `timings` until a line does
// not start with one (or the file ends). A missing file adds nothing.
void LoadTimings(const std::string& path, std::deque<float>& timings);
// getline without the trailing "\r" of files saved elsewhere.
bool ReadTextLine(std::istream& in, std::string& line);
