// The console log behind the editor's "Internal Console" window. The frame's
// error handlers and the readers' reports append to it.
//
// It keeps only the most recent part: past kMaxBytes the oldest whole lines
// are dropped, so a stream of bad lines cannot use up the memory.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class LogWindow {
 public:
  static constexpr size_t kMaxBytes = size_t{1} << 20;  // 1 MiB of text at most
  // What a trim leaves, so trims are rare: three quarters of the cap.
  static constexpr size_t kKeptBytes = kMaxBytes / 4 * 3;

  static LogWindow& Instance();

  // Appends the text as it stands and records where its line breaks fall.
  void Append(const std::string& text);
  void Clear();

  const std::string& Text() const { return buffer_; }
  // The offset just past each line break in Text().
  const std::vector<size_t>& LineOffsets() const { return lineOffsets_; }
  std::string filter;
  bool scrollToBottom = false;

 private:
  void DropOldest();
  std::string buffer_;
  std::vector<size_t> lineOffsets_;
};
