// Small OpenGL helpers shared by the text and particle drawing: whether a
// context with loaded entry points is current, and a program built from a
// vertex and a fragment shader file.
#pragma once

#include <string>

namespace render_gl {

// True when a GL context is current and GLEW's entry points are loaded.
bool ContextReady();
// The program of the two files, built by Shader (which reports read,
// compile and link errors); 0 without a context.
unsigned LoadProgram(const std::string& vertexPath, const std::string& fragmentPath);

}  // namespace render_gl
