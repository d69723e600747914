#include "core/format.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

std::string FormatDouble(double value, int significant) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  if (value == 0.0) return "0";  // also -0
  char buf[64];
  // to_chars with a precision writes what "%.*g" writes, without printf's
  // parsing and locale; only a value that comes out in exponent form takes
  // the long way below.
  const auto shortForm = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, significant);
  if (shortForm.ec == std::errc() && !std::memchr(buf, 'e', static_cast<size_t>(shortForm.ptr - buf))) {
    return std::string(buf, shortForm.ptr);
  }
  // The same significant digits, written out in full: take the digits and the
  // exponent of the scientific form and place the decimal point by hand.
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, value);
  std::string text = buf;
  const size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string out = value < 0 ? "-" : "";
  if (exponent >= 0) {
    const size_t intLen = static_cast<size_t>(exponent) + 1;
    if (digits.size() <= intLen) {
      out += digits + std::string(intLen - digits.size(), '0');
    } else {
      out += digits.substr(0, intLen) + "." + digits.substr(intLen);
    }
  } else {
    out += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  return out;
}

std::string FormatFloat(float value) { return FormatDouble(static_cast<double>(value), 6); }

namespace {
// The shortest text that reads back as the float, when it has at most six
// significant digits: then rounding the float's exact value to six digits
// gives that same number (a normal float is closer to it than half a unit
// of the sixth digit), so it is FormatFloat's text. Taken for the range of
// a level's numbers; 0 when it does not apply.
std::size_t ShortestWhenSixDigits(char* out, float value) {
  const float magnitude = std::fabs(value);
  if (!(magnitude >= 0.00001f && magnitude < 10000000.0f)) return 0;
  const auto r = std::to_chars(out, out + kFloatTextSize, value, std::chars_format::fixed);
  if (r.ec != std::errc()) return 0;
  int significant = 0, zerosAfter = 0;
  bool started = false, point = false;
  for (const char* p = out; p != r.ptr; ++p) {
    if (*p == '.') {
      point = true;
      continue;
    }
    if (*p < '0' || *p > '9') continue;
    if (!started && *p == '0') continue;
    started = true;
    ++significant;
    zerosAfter = *p == '0' ? zerosAfter + 1 : 0;
  }
  // Zeros closing a whole number only place its point.
  if (!point) significant -= zerosAfter;
  return significant <= 6 ? static_cast<std::size_t>(r.ptr - out) : 0;
}
}  // namespace

std::size_t FormatFloatInto(char* out, float value) {
  if (const std::size_t n = ShortestWhenSixDigits(out, value)) return n;
  const double v = static_cast<double>(value);
  if (std::isfinite(v) && v != 0.0) {
    const auto r = std::to_chars(out, out + kFloatTextSize, v, std::chars_format::general, 6);
    if (r.ec == std::errc() && !std::memchr(out, 'e', static_cast<size_t>(r.ptr - out))) {
      return static_cast<size_t>(r.ptr - out);
    }
  }
  const std::string text = FormatFloat(value);
  std::memcpy(out, text.data(), text.size());
  return text.size();
}

namespace {
// True when the whole text is a plain decimal, [-+]?[0-9]*\.?[0-9]+ (what
// the tokeniser's number items and the writers' values are): for such a text
// strtof and from_chars agree, both rounding to the nearest float.
bool PlainDecimal(const char* p, const char* end) {
  if (p != end && (*p == '-' || *p == '+')) ++p;
  bool digits = false, point = false;
  for (; p != end; ++p) {
    if (*p >= '0' && *p <= '9') {
      digits = true;
    } else if (*p == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits && !(point && end[-1] == '.');
}
}  // namespace

namespace {
// The text as a C string for the C library's readers: on the stack when it
// is short, as a number is.
template <typename Read>
auto WithCString(std::string_view text, Read read) {
  char small[64];
  if (text.size() < sizeof small) {
    if (!text.empty()) std::memcpy(small, text.data(), text.size());
    small[text.size()] = '\0';
    return read(static_cast<const char*>(small));
  }
  const std::string copy(text);
  return read(copy.c_str());
}
}  // namespace

bool ReadFloat(std::string_view text, float& out) {
  // The common case without strtof's locale and its wider grammar (hex,
  // exponents, "inf"); a value out of the float range, either way, and
  // every other text take strtof's road below.
  const char* first = text.data();
  const char* last = first + text.size();
  if (PlainDecimal(first, last)) {
    const char* digits = *first == '+' ? first + 1 : first;
    float v = 0.0f;
    const std::from_chars_result r = std::from_chars(digits, last, v);
    if (r.ec == std::errc() && r.ptr == last && std::isfinite(v)) {
      out = v;
      return true;
    }
  }
  return WithCString(text, [&](const char* begin) {
    char* end = nullptr;
    const float v = std::strtof(begin, &end);
    if (end == begin) return false;
    // strtof also reads "nan", "inf" and "infinity", and turns a value too
    // large for a float into an infinity: none of them is a number a file
    // may hold (a NaN mass spreads to every body it touches in one step). A
    // value too small gives the nearest float (0 or a denormal), so the
    // readers' own lower bounds apply to it.
    if (!std::isfinite(v)) return false;
    out = v;
    return true;
  });
}

bool ReadInt64(std::string_view text, int64_t& out) {
  // Plain digits (with a sign) read as strtoll reads them; up to 18 digits
  // always fit, longer runs and every other text take strtoll's road.
  std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  const std::size_t digitsStart = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  if (i == text.size() && i > digitsStart && i - digitsStart <= 18) {
    int64_t v = 0;
    for (std::size_t k = digitsStart; k < i; ++k) v = v * 10 + (text[k] - '0');
    out = text[0] == '-' ? -v : v;
    return true;
  }
  return WithCString(text, [&](const char* begin) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(begin, &end, 10);
    if (end == begin || errno == ERANGE) return false;
    out = static_cast<int64_t>(v);
    return true;
  });
}

bool ReadInt(std::string_view text, int& out) {
  int64_t v = 0;
  if (!ReadInt64(text, v) || v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}
