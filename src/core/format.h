// Number formatting for every text file the program writes.
//
// Floats are written as a C++ stream writes them by default (six significant
// digits, shortest form: 2.5 as "2.5", 3.0 as "3"), except that exponent
// notation is never used: the key-line reader would split "1e-05" into two
// numbers, so 0.00001 is written "0.00001".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

std::string FormatFloat(float value);
std::string FormatDouble(double value, int significant = 6);
// FormatFloat's text written into `out`, which holds kFloatTextSize
// characters; the result is its length.
constexpr std::size_t kFloatTextSize = 64;
std::size_t FormatFloatInto(char* out, float value);

// Number reading that never throws: false when the text does not start with a
// number (after leading white space) or it does not fit. Like std::stof/stoi,
// a leading number followed by other text is accepted. A float must be finite
// ("nan", "inf", "infinity" and values beyond the float range are refused);
// one too small for a float reads as the nearest float.
bool ReadFloat(std::string_view text, float& out);
bool ReadInt(std::string_view text, int& out);
bool ReadInt64(std::string_view text, int64_t& out);
