#include "core/format.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string FormatDouble(double value, int significant) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*g", significant, value);
  if (!std::strchr(buf, 'e')) return buf;
  // Same significant digits, written out in full.
  int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  char probe[64];
  std::snprintf(probe, sizeof probe, "%.*e", significant - 1, value);
  const char* e = std::strchr(probe, 'e');
  if (e) exponent = std::atoi(e + 1);
  int decimals = significant - 1 - exponent;
  if (decimals < 0) decimals = 0;
  std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
  std::string out = buf;
  if (out.find('.') != std::string::npos) {
    while (!out.empty() && out.back() == '0') out.pop_back();
    if (!out.empty() && out.back() == '.') out.pop_back();
  }
  if (out == "-0") out = "0";
  return out;
}

std::string FormatFloat(float value) { return FormatDouble(static_cast<double>(value), 6); }

bool ReadFloat(const std::string& text, float& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  float v = std::strtof(begin, &end);
  if (end == begin || errno == ERANGE) return false;
  out = v;
  return true;
}

bool ReadInt64(const std::string& text, int64_t& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE) return false;
  out = static_cast<int64_t>(v);
  return true;
}

bool ReadInt(const std::string& text, int& out) {
  int64_t v = 0;
  if (!ReadInt64(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}
