// TextLines: the lines of a text held in memory, handed out as views.
//
// The readers of scenes, prefabs, animations and settings read a whole file
// at once and walk it with this cursor: a line is the text up to the next
// "\n" (a last line without one counts), less one trailing "\r", exactly as
// a stream's getline and the trailing "\r" rule deliver it, but without a
// string made per line. Each line read is counted and becomes the read
// context's line, so a setter deep inside a component reports the right one.
#pragma once

#include <cstring>
#include <string_view>

#include "core/read_context.h"

class TextLines {
 public:
  // `lineNumber` lines have been read before the text's first.
  explicit TextLines(std::string_view text, int lineNumber = 0)
      : text_(text), lineNumber_(lineNumber), context_(CurrentReadContext()) {}

  // The next line; false at the end of the text. The view lives as long as
  // the text.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const char* start = text_.data() + pos_;
    const std::size_t left = text_.size() - pos_;
    const void* newline = std::memchr(start, '\n', left);
    std::size_t length = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : left;
    pos_ += newline ? length + 1 : length;
    if (length > 0 && start[length - 1] == '\r') --length;
    line = std::string_view(start, length);
    ++lineNumber_;
    context_.line = lineNumber_;
    return true;
  }

  int LineNumber() const { return lineNumber_; }
  // What is left of the text after the lines read.
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  int lineNumber_;
  ReadContext& context_;
};

// True when the line holds `what` anywhere (as the stream readers' Holds).
// A plain scan: the lines are short and the markers looked for are a few
// characters, where a library search costs more in its calls than it saves.
inline bool HoldsView(std::string_view line, std::string_view what) {
  const std::size_t m = what.size();
  if (m == 0) return true;
  if (line.size() < m) return false;
  const char first = what[0];
  const char* p = line.data();
  const char* const last = p + (line.size() - m);
  for (; p <= last; ++p) {
    if (*p == first && std::memcmp(p + 1, what.data() + 1, m - 1) == 0) return true;
  }
  return false;
}
