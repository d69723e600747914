// ReadFloat's quick road (plain decimals through from_chars) against
// strtof, which every other text takes: the same float, bit for bit, or the
// same refusal, for seeded random decimals of every length and for the
// edges of the float range.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/format.h"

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

}  // namespace
