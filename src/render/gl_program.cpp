#include "render/gl_program.h"

#include <GL/glew.h>

#include <fstream>
#include <sstream>

#include "core/error_log.h"
#include "platform/platform.h"

namespace render_gl {

bool ContextReady() {
  return platform::Installed() && platform::Current().HasGLContext() && glGenVertexArrays != nullptr &&
         glCreateShader != nullptr;
}

namespace {
bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

GLuint Compile(GLenum kind, const std::string& path) {
  std::string source;
  if (!ReadFile(path, source)) {
    ReportError("Shader file not found: " + path);
    return 0;
  }
  GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    ReportError("Shader compile error in " + path + ": " + log);
  }
  return shader;
}
}  // namespace

unsigned LoadProgram(const std::string& vertexPath, const std::string& fragmentPath) {
  if (!ContextReady()) return 0;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertexPath);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentPath);
  if (!vs && !fs) return 0;
  GLuint program = glCreateProgram();
  if (vs) glAttachShader(program, vs);
  if (fs) glAttachShader(program, fs);
  glLinkProgram(program);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
    ReportError("Shader link error in " + vertexPath + " + " + fragmentPath + ": " + log);
  }
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  return program;
}

}  // namespace render_gl
