// Shader: one compiled and linked GLSL program, built from a vertex and a
// fragment source file. Used by the sprite passes, the post-effect pass, the
// text renderer and the particle effects. Needs a current GL context.
//
// Read, compile and link failures are printed to standard output and the
// program is still made (drawing with it then shows nothing); ok() tells.
#pragma once

#include <string>

class Shader {
 public:
  Shader(const std::string& vertexPath, const std::string& fragmentPath);
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // True when both files were read, both stages compiled and the program linked.
  bool ok() const { return ok_; }
  void Use() const;
  // The location of a uniform, looked up by name at every call (-1 if absent).
  int Location(const std::string& name) const;

  void SetInt(const std::string& name, int value) const;
  void SetFloat(const std::string& name, float value) const;
  void SetVec2(const std::string& name, float x, float y) const;
  void SetVec3(const std::string& name, float x, float y, float z) const;
  void SetVec4(const std::string& name, float x, float y, float z, float w) const;
  // Nine floats; `transpose` true when they are in row order.
  void SetMat3(const std::string& name, const float* values, bool transpose) const;
  // Sixteen floats in column order.
  void SetMat4(const std::string& name, const float* values) const;

  unsigned int program = 0;
  unsigned int vertexShader = 0;
  unsigned int fragmentShader = 0;
  int vertexCompiled = 0;
  int fragmentCompiled = 0;

 private:
  bool ok_ = false;
};
