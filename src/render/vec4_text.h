// The "{x: 1, y: 2.5, z: 0, w: -1}" text of a four-float vector, written by
// the particle effect and text blocks and read back by the particle reader.
#pragma once

#include <ostream>
#include <string>

#include <glm/vec4.hpp>

// "{x: ", x, ", y: ", y, ", z: ", z, ", w: ", w, "}" with FormatFloat numbers.
void WriteVec4(std::ostream& out, const glm::vec4& v);
// Each value is the number after the next ": "; the text is consumed up to
// "," after x, y, z and "}" after w. False (out untouched) when a value is
// missing or not a number.
bool ParseVec4(const std::string& text, glm::vec4& out);
