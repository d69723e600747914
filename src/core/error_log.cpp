/*
 * Keeps the plain text in the base class and the located one in formatted_; ReportError sends one
 * message to two outputs.
 */
#include "core/error_log.h"

#include <iostream>

#include "core/log_window.h"

ErrorLog::ErrorLog(const char* file, int line, const std::string& text)
    : std::runtime_error(text),
      formatted_(std::string("File: ") + file + ", line: " + std::to_string(line) + ", error: " + text) {}

ErrorLog::~ErrorLog() = default;

void ReportError(const std::string& message) {
  LogWindow::Instance().Append(message + "\n");
  std::cout << message << std::endl;
}
