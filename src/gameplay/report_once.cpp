#include "gameplay/report_once.h"

#include <cmath>

#include "core/error_log.h"

bool ReportOnce::operator()(const std::string& key, const std::string& message) {
  if (said_.insert(key).second) ReportError(message);
  return false;
}

bool ToIndex(float value, int& out) {
  // 2^31 is the first float past the range; -2^31 itself fits.
  if (std::isnan(value) || value >= 2147483648.0f || value < -2147483648.0f) return false;
  out = static_cast<int>(value);
  return true;
}
