// libFuzzer target for the line tokeniser: every function must cope with any
// byte string, and every item it returns must be a piece of the line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/tokeniser.h"

namespace {

// An empty item needs its own test, because find("") succeeds on any line. A pass proves that the
// item occurs in the line, not where or how often.
void CheckPieces(const std::string& line, const std::vector<std::string>& items) {
  for (const std::string& item : items) {
    if (item.empty() || line.find(item) == std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);

  const std::string trimmed = TrimLeadingSpaces(line);
  // The size test comes first so that the subtraction after it cannot wrap. With "  ab" trimmed to
  // "ab", the comparison starts at 4 - 2 = 2.
  if (trimmed.size() > line.size() ||
      line.compare(line.size() - trimmed.size(), std::string::npos, trimmed) != 0) {
    std::abort();
  }
  const std::string key = ParseKey(line);
  if (key.find(':') != std::string::npos) std::abort();
  const std::string value = ParseValue(line);
  if (line.find(value) == std::string::npos) std::abort();

  const bool braced = line.find('{') != std::string::npos;
  const std::vector<std::string> numbers = ParseNumbers(line);
  const std::vector<std::string> pairs = ParsePairs(line);
  const std::vector<std::string> tokens = ParseTokens(line);
  if (braced) {
    CheckPieces(line, numbers);
    CheckPieces(line, pairs);
    CheckPieces(line, tokens);
  } else {
    // Without a '{' the two "1" items need not occur in the line, so CheckPieces would not fit and
    // the whole triple is compared.
    const std::vector<std::string> triple{"1", "1", value};
    if (numbers != triple || pairs != triple || !tokens.empty()) std::abort();
  }
  return 0;
}
