// The console log behind the editor's "Internal Console" window. The frame's
// error handlers and the readers' reports append to it.
#pragma once

#include <string>
#include <vector>

class LogWindow {
 public:
  static LogWindow& Instance();

  // Appends the text as it stands and records where its line breaks fall.
  void Append(const std::string& text);
  void Clear();

  const std::string& Text() const { return buffer_; }
  const std::vector<size_t>& LineOffsets() const { return lineOffsets_; }
  std::string filter;
  bool scrollToBottom = false;

 private:
  std::string buffer_;
  std::vector<size_t> lineOffsets_;
};
