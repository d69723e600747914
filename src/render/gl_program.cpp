#include "render/gl_program.h"

#include <GL/glew.h>

#include "platform/platform.h"
#include "render/shader.h"

namespace render_gl {

bool ContextReady() {
  return platform::Installed() && platform::Current().HasGLContext() && glGenVertexArrays != nullptr &&
         glCreateShader != nullptr;
}

unsigned LoadProgram(const std::string& vertexPath, const std::string& fragmentPath) {
  if (!ContextReady()) return 0;
  // The one shader builder of the renderer, with its messages; the program
  // outlives the builder and belongs to the caller.
  const Shader shader(vertexPath, fragmentPath);
  return shader.program;
}

}  // namespace render_gl
