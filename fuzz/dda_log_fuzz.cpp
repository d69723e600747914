// libFuzzer target for the difficulty-log reader: any bytes are read without
// a crash, every log counts as at least one run and at most one per two
// lines (plus the one), and no sum is more than its lines could hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "core/log_window.h"
#include "gameplay/dda/dda_stats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    std::cout.rdbuf(nullptr);  // bad values are reported; the reports are not the point here
    return true;
  }();
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::istringstream in(text);
  DdaLogSums sums;
  ReadDDALogStream(in, "fuzz.txt", sums);
  LogWindow::Instance().Clear();

  uint64_t lines = 1;
  for (char c : text) lines += c == '\n';
  const uint64_t runs = sums.words[kAvgRunCount];
  if (runs < 1 || runs > lines / 2 + 1) std::abort();
  for (int i = 0; i < kAvgRunCount; ++i) {
    if (sums.words[i] > lines * uint64_t{UINT32_MAX}) std::abort();
    if ((i == 1 || i == 2) && sums.words[i] != 0) std::abort();  // the reserved words
  }
  return 0;
}
