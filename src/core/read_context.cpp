#include "core/read_context.h"

#include "core/error_log.h"
#include "core/format.h"
#include "core/tokeniser.h"

#include <vector>

ReadContext& CurrentReadContext() {
  static ReadContext context;
  return context;
}

ReadScope::ReadScope(const std::string& file) : saved_(CurrentReadContext()) {
  CurrentReadContext() = ReadContext{file, 0};
}

ReadScope::~ReadScope() { CurrentReadContext() = saved_; }

void ReportMalformed(const std::string& what) {
  const ReadContext& c = CurrentReadContext();
  if (c.file.empty()) {
    ReportError(what);
  } else {
    ReportError(c.file + ", line " + std::to_string(c.line) + ": " + what);
  }
}

bool ParseIntField(const std::string& value, int32_t& out, const char* key) {
  int v = 0;
  if (!ReadInt(value, v)) {
    ReportMalformed(std::string("\"") + key + "\" expects an integer, found \"" + value + "\"");
    return false;
  }
  out = v;
  return true;
}

bool ParseInt64Field(const std::string& value, int64_t& out, const char* key) {
  int64_t v = 0;
  if (!ReadInt64(value, v)) {
    ReportMalformed(std::string("\"") + key + "\" expects an integer, found \"" + value + "\"");
    return false;
  }
  out = v;
  return true;
}

bool ParseFloatField(const std::string& value, float& out, const char* key) {
  float v = 0;
  if (!ReadFloat(value, v)) {
    ReportMalformed(std::string("\"") + key + "\" expects a number, found \"" + value + "\"");
    return false;
  }
  out = v;
  return true;
}

bool ParseNumberItem(const std::string& line, size_t index, float& out, const char* key) {
  // A setter takes several items of one line ("m_Color" four, a position
  // two): the line is tokenised once and its items kept for the next call.
  thread_local std::string lastLine;
  thread_local std::vector<std::string> lastItems;
  thread_local bool haveLast = false;
  if (!haveLast || line != lastLine) {
    lastItems = ParseNumbers(line);
    lastLine = line;
    haveLast = true;
  }
  const std::vector<std::string>& items = lastItems;
  if (index >= items.size()) {
    ReportMalformed(std::string("\"") + key + "\" expects at least " + std::to_string(index + 1) +
                    " numbers, found " + std::to_string(items.size()));
    return false;
  }
  return ParseFloatField(items[index], out, key);
}
