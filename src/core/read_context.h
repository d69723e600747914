// Where the reader is: every text reader names its file and line here, so a
// setter deep inside a component can report a malformed value by file and
// line, keep its default and let the reader go on.
#pragma once

#include <cstdint>
#include <string>

struct ReadContext {
  std::string file;  // "" outside any reader
  int line = 0;      // 1-based
};

ReadContext& CurrentReadContext();

// Sets the context for the lifetime of the scope and restores the outer one.
class ReadScope {
 public:
  explicit ReadScope(const std::string& file);
  ~ReadScope();
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;
  void SetLine(int line) { CurrentReadContext().line = line; }

 private:
  ReadContext saved_;
};

// "<file>, line <n>: <what>" to the console log and standard output.
void ReportMalformed(const std::string& what);

// Field parsers for key setters: parse the value (a bare value or the text
// after a colon), report and keep `out` unchanged when it is not a number.
bool ParseIntField(const std::string& value, int32_t& out, const char* key);
bool ParseInt64Field(const std::string& value, int64_t& out, const char* key);
bool ParseFloatField(const std::string& value, float& out, const char* key);
// The n-th item (0-based) of ParseNumbers(line) as a float; reports a short list.
bool ParseNumberItem(const std::string& line, size_t index, float& out, const char* key);
