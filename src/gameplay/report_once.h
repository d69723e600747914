// Report-once memory for behaviours whose scene data may lack what they
// name (a marker, "Textbox", a prefab, a clip, a component): the first time
// a step finds nothing it says so, naming what is missing, and every later
// time it skips the step in silence. Copies of a behaviour copy the memory.
//
// Calls: ReportError. Called by: the text triggers, the end screen and the
// camera behaviours.
#pragma once

#include <set>
#include <string>

class ReportOnce {
 public:
  // Reports `message` the first time `key` is seen; false every time, so a
  // caller can write `return missing("x", "...")`.
  bool operator()(const std::string& key, const std::string& message);
  bool Said(const std::string& key) const { return said_.count(key) != 0; }

 private:
  std::set<std::string> said_;
};

// A float parameter used as a count or index, truncated toward zero; false
// for NaN or a value outside the 32-bit signed range.
bool ToIndex(float value, int& out);
