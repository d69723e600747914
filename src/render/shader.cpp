/*
 * Reads two GLSL source files, compiles each as one stage and links both into a program whose
 * uniforms are then set by name. The constructor runs every step even after a failure and gathers
 * the outcome into one flag, so the caller has to ask ok(). The setters write to whichever program
 * is current in GL, so Use() must come before them.
 */
#include "render/shader.h"

#include <GL/glew.h>

#include <fstream>
#include <iostream>
#include <sstream>

namespace {
// Compiles one stage; prints the heading and the driver's log on failure.
unsigned int CompileStage(GLenum kind, const std::string& source, const char* heading, int& compiled) {
  const unsigned int shader = glCreateShader(kind);
  const char* text = source.c_str();
  // The null length makes GL read up to the terminating zero. GL copies the text here, so `source`
  // need not outlive the call.
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (!compiled) {
    // Holds 511 characters and the terminator; a longer log is cut short.
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::cout << heading << log << std::endl;
  }
  return shader;
}
}  // namespace

Shader::Shader(const std::string& vertexPath, const std::string& fragmentPath) {
  std::string vertexSource, fragmentSource;
  bool read = true;
  try {
    std::ifstream vertexFile, fragmentFile;
    // Set before open(), so that a missing file throws there instead of quietly leaving an
    // unusable stream.
    vertexFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    fragmentFile.exceptions(std::ifstream::failbit | std::ifstream::badbit);
    vertexFile.open(vertexPath);
    fragmentFile.open(fragmentPath);
    std::stringstream vs, fs;
    vs << vertexFile.rdbuf();
    fs << fragmentFile.rdbuf();
    // Assigned only after both files were read: if either cannot be opened, both sources stay
    // empty. An empty file does not throw and counts as read.
    vertexSource = vs.str();
    fragmentSource = fs.str();
  } catch (const std::exception&) {
    read = false;
    std::cout << "ERROR::SHADER::FILE_NOT_SUCCESSFULLY_READ" << std::endl;
  }
  vertexShader = CompileStage(GL_VERTEX_SHADER, vertexSource, "ERROR::SHADER::VERTEX::COMPILATION_FAILED\n",
                              vertexCompiled);
  fragmentShader = CompileStage(GL_FRAGMENT_SHADER, fragmentSource,
                                "ERROR::SHADER::FRAGMENT::COMPILATION_FAILED\n", fragmentCompiled);
  program = glCreateProgram();
  glAttachShader(program, vertexShader);
  glAttachShader(program, fragmentShader);
  glLinkProgram(program);
  int linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    char log[512] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    std::cout << "ERROR::SHADER::PROGRAM::LINKING_FAILED\n" << log << std::endl;
  }
  // The stages are still attached, so GL only marks them and frees them together with the program.
  glDeleteShader(vertexShader);
  glDeleteShader(fragmentShader);
  // `read` counts separately, so a failed read gives false whatever the driver makes of empty
  // source.
  ok_ = read && vertexCompiled && fragmentCompiled && linked;
}

void Shader::Use() const { glUseProgram(program); }

int Shader::Location(const std::string& name) const { return glGetUniformLocation(program, name.c_str()); }

// The location comes from this program but the value goes to the current one. GL silently ignores
// location -1, so an absent name changes nothing.
void Shader::SetInt(const std::string& name, int value) const { glUniform1i(Location(name), value); }
void Shader::SetFloat(const std::string& name, float value) const { glUniform1f(Location(name), value); }
void Shader::SetVec2(const std::string& name, float x, float y) const { glUniform2f(Location(name), x, y); }
void Shader::SetVec3(const std::string& name, float x, float y, float z) const {
  glUniform3f(Location(name), x, y, z);
}
void Shader::SetVec4(const std::string& name, float x, float y, float z, float w) const {
  glUniform4f(Location(name), x, y, z, w);
}
void Shader::SetMat3(const std::string& name, const float* values, bool transpose) const {
  glUniformMatrix3fv(Location(name), 1, transpose ? GL_TRUE : GL_FALSE, values);
}
void Shader::SetMat4(const std::string& name, const float* values) const {
  glUniformMatrix4fv(Location(name), 1, GL_FALSE, values);
}
