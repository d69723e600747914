// ReadFloat's quick road (plain decimals through from_chars) against
// strtof, which every other text takes: the same float, bit for bit, or the
// same refusal, for seeded random decimals of every length and for the
// edges of the float range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/log_window.h"
#include "core/read_context.h"
#include "core/tokeniser.h"

namespace {

// What ReadFloat promises, worked out with strtof alone.
bool Described(const std::string& text, float& out) {
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end == text.c_str() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

void ExpectSame(const std::string& text) {
  float ours = -7.0f, described = -7.0f;
  const bool a = ReadFloat(text, ours);
  const bool b = Described(text, described);
  ASSERT_EQ(a, b) << text;
  if (a) ASSERT_EQ(std::memcmp(&ours, &described, sizeof ours), 0) << text << ": " << ours << " vs " << described;
}

TEST(ReadFloat, QuickRoadReadsWhatStrtofReads) {
  for (const char* text :
       {"0", "-0", "+5", "-.5", ".5", "5.", "007", "1.5", "-3.25", "340282346638528859811704183484516925440",
        "340282366920938463463374607431768211456", "3402823669209384634633746074317682114560", "1e-05", "0x10",
        "inf", "nan", " 2", "2 ", "2.5abc", "", "-", "+", ".", "1.2.3",
        "0.0000000000000000000000000000000000000000000014", "0.00000000000000000000000000000000000000000000001",
        "0.000000000000000000000000000000000000011754943", "16777217", "0.1", "0.30000001192092896",
        "99999999999999999999999999999999999999999999"}) {
    ExpectSame(text);
  }
  std::mt19937 rng(21);
  for (int i = 0; i < 20000; ++i) {
    std::string text = rng() % 4 == 0 ? "-" : "";
    const int whole = static_cast<int>(rng() % 12), fraction = static_cast<int>(rng() % 50);
    for (int k = 0; k < whole; ++k) text += static_cast<char>('0' + rng() % 10);
    if (fraction > 0 || whole == 0) {
      text += '.';
      const int zeros = rng() % 3 == 0 ? static_cast<int>(rng() % 45) : 0;
      text += std::string(static_cast<size_t>(zeros), '0');
      for (int k = 0; k < fraction + 1; ++k) text += static_cast<char>('0' + rng() % 10);
    }
    ExpectSame(text);
  }
}

// FormatDouble's short road (to_chars with a precision) against "%.*g":
// the same text whenever that text has no exponent, for the edges where
// the form changes (1e-5, 1e6 at every precision), rounding ties, negative
// zero and seeded random floats and doubles of every magnitude; a value
// that "%.*g" writes with an exponent comes out written in full. The
// writers' FormatFloatInto gives FormatFloat's text for every random float.
TEST(FormatDouble, ShortRoadWritesWhatPrintfWrites) {
  auto expectSame = [](double value, int significant) {
    char printed[512];
    std::snprintf(printed, sizeof printed, "%.*g", significant, value);
    const std::string ours = FormatDouble(value, significant);
    if (std::isnan(value) || std::isinf(value) || value == 0.0) return;
    if (!std::strchr(printed, 'e')) {
      ASSERT_EQ(ours, printed) << significant;
    } else {
      ASSERT_EQ(ours.find('e'), std::string::npos) << printed;
      char rounded[512];
      std::snprintf(rounded, sizeof rounded, "%.*e", significant - 1, value);
      ASSERT_EQ(std::strtod(ours.c_str(), nullptr), std::strtod(rounded, nullptr)) << printed << " as " << ours;
    }
  };
  for (double v : {0.00001, 0.0000099999, 0.000099999949, 999999.5, 999999.4, 1e6, 123456.5, 0.5, 2.5, 0.125,
                   1.0000005, 3.0, -3.0, 1e-40, 3.4028234663852886e38, 0.1, 65504.0, -0.000012345}) {
    for (int significant = 1; significant <= 9; ++significant) expectSame(v, significant);
  }
  EXPECT_EQ(FormatFloat(-0.0f), "0");
  EXPECT_EQ(FormatFloat(3.0f), "3");
  EXPECT_EQ(FormatFloat(0.00001f), "0.00001");
  EXPECT_EQ(FormatFloat(1234567.0f), "1234570");
  char into[kFloatTextSize];
  for (float v : {0.00001f, 0.0000099999f, 9999999.0f, 10000000.0f, 1000000.0f, 150000.0f, 100.0f, 0.1f, 2.1000001f,
                  -0.0f, 1e-40f, 1e30f, -3.4028235e38f, std::nanf(""), 1.0f / 3.0f, 123456.7f, 0.000123457f}) {
    EXPECT_EQ(std::string(into, FormatFloatInto(into, v)), FormatFloat(v)) << FormatDouble(v, 9);
  }
  std::mt19937 rng(21u);
  for (int i = 0; i < 200000; ++i) {
    uint32_t bits = static_cast<uint32_t>(rng());
    float f;
    std::memcpy(&f, &bits, sizeof f);
    expectSame(static_cast<double>(f), 6);
    ASSERT_EQ(std::string(into, FormatFloatInto(into, f)), FormatFloat(f));
    // Numbers as a level holds them: a few decimals, a small range.
    const double plain = static_cast<double>(static_cast<int32_t>(rng() % 2000001) - 1000000) / 1000.0;
    expectSame(plain, 6);
    expectSame(static_cast<double>(static_cast<float>(plain)), 6);
    for (float level : {static_cast<float>(plain), static_cast<float>(plain * 1.0e-3), static_cast<float>(plain) * 1.1f,
                        static_cast<float>(plain * 37.0)}) {
      ASSERT_EQ(std::string(into, FormatFloatInto(into, level)), FormatFloat(level));
    }
    expectSame(plain * 1.0e-3, 1 + static_cast<int>(rng() % 9));
  }
}


// ParseNumberItems reads the writers' own list form in one pass; every line
// must give what the tokeniser's items, read one by one, give: the same
// success, the same floats bit for bit, and the same report.
bool ItemsDescribed(const std::string& line, float* out, size_t count, const char* key) {
  const std::vector<std::string> items = ParseNumbers(line);
  std::vector<float> values(count);
  for (size_t i = 0; i < count; ++i) {
    if (i >= items.size()) {
      ReportMalformed(std::string("\"") + key + "\" expects at least " + std::to_string(i + 1) + " numbers, found " +
                      std::to_string(items.size()));
      return false;
    }
    if (!ParseFloatField(items[i], values[i], key)) return false;
  }
  for (size_t i = 0; i < count; ++i) out[i] = values[i];
  return true;
}

void ExpectSameItems(const std::string& line, size_t count) {
  float ours[4] = {-7, -7, -7, -7}, described[4] = {-7, -7, -7, -7};
  LogWindow::Instance().Clear();
  const bool a = ParseNumberItems(line, ours, count, "m_Key");
  const std::string ourReport = LogWindow::Instance().Text();
  LogWindow::Instance().Clear();
  const bool b = ItemsDescribed(line, described, count, "m_Key");
  ASSERT_EQ(a, b) << line;
  ASSERT_EQ(ourReport, LogWindow::Instance().Text()) << line;
  ASSERT_EQ(std::memcmp(ours, described, sizeof ours), 0) << line;
}

TEST(ParseNumberItems, WrittenListsReadAsTheTokenisersItems) {
  for (const char* line :
       {"m_LocalPosition: {x: 1.5, y: -2}", "m_LocalPosition: {x: 1.5,  y: -2}", "m_LocalPosition: {x: 1.5, y: -2",
        "m_LocalPosition: {x: 1.5, y: -2} ", "m_LocalPosition: {x: 1.5, y: -2}\r", "m_LocalPosition: {x: 1e5, y: 2}",
        "m_LocalPosition: {x: nan, y: 2}", "m_LocalPosition: {x: 1, y: 2, z: 3}", "m_LocalPosition: {x: 3}",
        "m_LocalPosition: {x1: 2, y: 3}", "m_LocalPosition: {x: 1., y: .5}", "m_LocalPosition: {x: -, y: 2}",
        "m_LocalPosition: {x: +1, y: 2}", "m_LocalPosition: {x:1, y: 2}", "m_LocalPosition: {x: 1,y: 2}",
        "m_LocalPosition: {x: -0, y: 007}", "m_LocalPosition: {x: 1.2.3, y: 2}", "m_LocalPosition: 4",
        "m_LocalPosition: {x: 99999999999999999999999999999999999999999, y: 1}",
        "m_LocalPosition: {x: 0.000000000000000000000000000000000000000000001, y: 1}", "a{b: 1, c: 2}",
        "{x: 1, y: 2}{x: 3, y: 4}", "m_{x: 1, y: 2}", "m_Color: {r: 1, g: 0.5, b: 0.25, a: 1}",
        "m_Color: {r: 1, g: 0.5, b: 0.25}", "m_Color: {r: 1, g: x, b: 0, a: 1}", "m_Size: {x: , y: 2}", ""}) {
    for (size_t count : {2u, 4u}) ExpectSameItems(line, count);
  }
  // Seeded lines of the writers' shape with one character changed here and there.
  std::mt19937 rng(115u);
  const std::string alphabet = "0123456789.-+e, {}:xyn\t";
  for (int i = 0; i < 4000; ++i) {
    std::string line = "m_Size: {x: " + FormatFloat(static_cast<float>(static_cast<int>(rng() % 20001) - 10000) / 64) +
                       ", y: " + FormatFloat(static_cast<float>(rng() % 1000) / 7) + "}";
    for (int k = static_cast<int>(rng() % 3); k > 0; --k) {
      const size_t at = rng() % (line.size() + 1);
      const char c = alphabet[rng() % alphabet.size()];
      switch (rng() % 3) {
        case 0: line.insert(at, 1, c); break;
        case 1: if (at < line.size()) line[at] = c; break;
        default: if (at < line.size()) line.erase(at, 1); break;
      }
    }
    ExpectSameItems(line, 2);
  }
}

}  // namespace
