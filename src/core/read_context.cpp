#include "core/read_context.h"

#include "core/error_log.h"
#include "core/format.h"
#include "core/tokeniser.h"

#include <string>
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

bool ParseIntField(std::string_view value, int32_t& out, const char* key) {
  int v = 0;
  if (!ReadInt(value, v)) {
    ReportMalformed(std::string("\"") + key + "\" expects an integer, found \"" + std::string(value) + "\"");
    return false;
  }
  out = v;
  return true;
}

bool ParseInt64Field(std::string_view value, int64_t& out, const char* key) {
  int64_t v = 0;
  if (!ReadInt64(value, v)) {
    ReportMalformed(std::string("\"") + key + "\" expects an integer, found \"" + std::string(value) + "\"");
    return false;
  }
  out = v;
  return true;
}

bool ParseFloatField(std::string_view value, float& out, const char* key) {
  float v = 0;
  if (!ReadFloat(value, v)) {
    ReportMalformed(std::string("\"") + key + "\" expects a number, found \"" + std::string(value) + "\"");
    return false;
  }
  out = v;
  return true;
}

namespace {
void ReportShortList(const char* key, size_t index, size_t found) {
  ReportMalformed(std::string("\"") + key + "\" expects at least " + std::to_string(index + 1) + " numbers, found " +
                  std::to_string(found));
}
}  // namespace

bool ParseNumberItem(std::string_view line, size_t index, float& out, const char* key) {
  std::string_view items[8];
  const size_t found = NumberViews(line, items, 8);
  if (index >= found) {
    ReportShortList(key, index, found);
    return false;
  }
  if (index < 8) return ParseFloatField(items[index], out, key);
  const std::vector<std::string> all = ParseNumbers(std::string(line));
  return ParseFloatField(all[index], out, key);
}

namespace {
// The list as the writers put it down, "{x: 1.5, y: -2}" to the end of the
// line: `count` fields, each a name of letters, ": " and a plain number
// ([-]digits[.digits]), joined by ", ". For such a list the tokeniser's
// items are exactly the numbers, so they are read in one pass here. Any
// other shape (another field, a blank more, an exponent, "nan", a word with
// digits, a number that does not fit) gives false and nothing is written:
// the caller then takes the general road, which also makes the reports.
bool ReadWrittenList(std::string_view line, float* out, size_t count) {
  const size_t n = line.size();
  size_t i = 0;
  while (i < n && line[i] != '{') ++i;
  if (i == n) return false;
  ++i;
  for (size_t k = 0; k < count; ++k) {
    const size_t nameStart = i;
    while (i < n && ((line[i] >= 'a' && line[i] <= 'z') || (line[i] >= 'A' && line[i] <= 'Z'))) ++i;
    if (i == nameStart || i + 1 >= n || line[i] != ':' || line[i + 1] != ' ') return false;
    i += 2;
    const size_t numberStart = i;
    if (i < n && line[i] == '-') ++i;
    const size_t digitsStart = i;
    while (i < n && line[i] >= '0' && line[i] <= '9') ++i;
    if (i == digitsStart) return false;
    if (i < n && line[i] == '.') {
      const size_t fraction = ++i;
      while (i < n && line[i] >= '0' && line[i] <= '9') ++i;
      if (i == fraction) return false;
    }
    if (!ReadFloat(line.substr(numberStart, i - numberStart), out[k])) return false;
    if (k + 1 < count) {
      if (i + 1 >= n || line[i] != ',' || line[i + 1] != ' ') return false;
      i += 2;
    }
  }
  return i + 1 == n && line[i] == '}';
}
}  // namespace

bool ParseNumberItems(std::string_view line, float* out, size_t count, const char* key) {
  constexpr size_t kMax = 8;  // the readers take up to four
  if (count > kMax) return false;
  if (count > 0) {
    float direct[kMax];
    if (ReadWrittenList(line, direct, count)) {
      for (size_t i = 0; i < count; ++i) out[i] = direct[i];
      return true;
    }
  }
  std::string_view items[kMax];
  const size_t found = NumberViews(line, items, count);
  float values[kMax];
  for (size_t i = 0; i < count; ++i) {
    if (i >= found) {
      ReportShortList(key, i, found);
      return false;
    }
    if (!ParseFloatField(items[i], values[i], key)) return false;
  }
  for (size_t i = 0; i < count; ++i) out[i] = values[i];
  return true;
}
