// Where the reader is: every text reader names its file and line here, so a
// setter deep inside a component can report a malformed value by file and
// line, keep its default and let the reader go on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
bool ParseIntField(std::string_view value, int32_t& out, const char* key);
bool ParseInt64Field(std::string_view value, int64_t& out, const char* key);
bool ParseFloatField(std::string_view value, float& out, const char* key);
// The n-th item (0-based) of ParseNumbers(line) as a float; reports a short list.
bool ParseNumberItem(std::string_view line, size_t index, float& out, const char* key);
// The first `count` items of ParseNumbers(line) as floats, the line
// tokenised once: what `count` calls of ParseNumberItem (0, 1, ...) that
// stop at the first failure report and give, all or nothing: `out` changes
// only when every item reads. Up to eight items.
bool ParseNumberItems(std::string_view line, float* out, size_t count, const char* key);
