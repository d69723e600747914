#include "core/log_window.h"

LogWindow& LogWindow::Instance() {
  static LogWindow log;
  return log;
}

void LogWindow::Append(const std::string& text) {
  const size_t start = buffer_.size();
  buffer_ += text;
  for (size_t i = start; i < buffer_.size(); ++i) {
    if (buffer_[i] == '\n') lineOffsets_.push_back(i + 1);
  }
  scrollToBottom = true;
}

void LogWindow::Clear() {
  buffer_.clear();
  lineOffsets_.clear();
}
