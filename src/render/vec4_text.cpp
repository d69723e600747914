/*
 * Writes a four-float vector as brace text and reads it back by walking from one ": " to the next,
 * so the letters before the colons are not checked.
 */
#include "render/vec4_text.h"

#include "core/format.h"

void WriteVec4(std::ostream& out, const glm::vec4& v) {
  out << "{x: " << FormatFloat(v.x) << ", y: " << FormatFloat(v.y) << ", z: " << FormatFloat(v.z)
      << ", w: " << FormatFloat(v.w) << "}";
}

bool ParseVec4(const std::string& text, glm::vec4& out) {
  std::string rest = text;
  float values[4];
  for (int k = 0; k < 4; ++k) {
    const size_t colon = rest.find(": ");
    if (colon == std::string::npos) return false;
    if (!ReadFloat(rest.substr(colon + 1), values[k])) return false;
    const size_t mark = rest.find(k < 3 ? ',' : '}');
    // With no mark the rest becomes empty and the next round fails; after w, a missing "}" changes
    // nothing.
    rest = mark == std::string::npos ? std::string() : rest.substr(mark + 1);
  }
  out = glm::vec4(values[0], values[1], values[2], values[3]);
  return true;
}
