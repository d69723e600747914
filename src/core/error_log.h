// ErrorLog: the engine's exception for checks that fail. The frame's guarded
// regions catch it (with every other std::exception), report it and go on.
#pragma once

#include <stdexcept>
#include <string>

class ErrorLog : public std::runtime_error {
 public:
  // The message reads "File: <file>, line: <line>, error: <text>".
  ErrorLog(const char* file, int line, const std::string& text);
  ErrorLog(const ErrorLog&) = default;
  ~ErrorLog() override;
  const char* what() const noexcept override { return formatted_.c_str(); }
  // The plain text given to the constructor.
  const char* text() const noexcept { return std::runtime_error::what(); }

 private:
  std::string formatted_;
};

// Report-and-carry-on helpers: print the message once to standard output and
// the console log, then take the fallback.
void ReportError(const std::string& message);
