#include "core/log_window.h"

#include <algorithm>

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
  if (buffer_.size() > kMaxBytes) DropOldest();
}

// Keeps the last kKeptBytes, starting at a line's beginning where one lies
// inside them (a single longer line keeps its tail).
void LogWindow::DropOldest() {
  size_t cut = buffer_.size() - kKeptBytes;
  const auto firstAfter = std::lower_bound(lineOffsets_.begin(), lineOffsets_.end(), cut);
  if (firstAfter != lineOffsets_.end() && *firstAfter < buffer_.size()) cut = *firstAfter;
  buffer_.erase(0, cut);
  const auto kept = std::upper_bound(lineOffsets_.begin(), lineOffsets_.end(), cut);
  lineOffsets_.erase(lineOffsets_.begin(), kept);
  for (size_t& offset : lineOffsets_) offset -= cut;
}

void LogWindow::Clear() {
  buffer_.clear();
  lineOffsets_.clear();
}
