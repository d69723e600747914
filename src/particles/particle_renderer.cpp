/*
 * Streams a system's live particles to the GPU and draws them as points. CreateBuffers sizes the
 * buffers for the full particle count, UploadParticles then overwrites their front part, and
 * DrawParticles reads it back through the vertex array. The system is borrowed and must outlive
 * the calls that use it.
 */
#include "particles/particle_renderer.h"

#include <GL/glew.h>

#include "render/gl_program.h"

namespace particles {

// Call this once per renderer, or after DestroyBuffers, because new buffer names overwrite the old
// ones.
void GLParticleRenderer::CreateBuffers(MParticleSystem* sys) {
  system = sys;
  if (!sys || !render_gl::ContextReady()) return;
  const size_t n = sys->NumAllParticles();
  glGenVertexArrays(1, &vertexArray);
  glBindVertexArray(vertexArray);
  unsigned* buffers[3] = {&posBuffer, &colBuffer, &sizeBuffer};
  for (GLuint index = 0; index < 3; ++index) {
    glGenBuffers(1, buffers[index]);
    glBindBuffer(GL_ARRAY_BUFFER, *buffers[index]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(glm::vec4)), nullptr, GL_STREAM_DRAW);
    // The vertex array records whichever buffer is bound at this call, so the bind above must come
    // first.
    glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4), nullptr);
    glEnableVertexAttribArray(index);
  }
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLParticleRenderer::DestroyBuffers() {
  if (!posBuffer && !colBuffer && !sizeBuffer && !vertexArray) return;
  // The context may already be gone at shut-down; then there is nothing to free.
  if (!render_gl::ContextReady()) {
    posBuffer = colBuffer = sizeBuffer = vertexArray = 0;
    return;
  }
  for (unsigned* buffer : {&posBuffer, &colBuffer, &sizeBuffer}) {
    if (*buffer) {
      glDeleteBuffers(1, buffer);
      *buffer = 0;
    }
  }
  if (vertexArray) {
    glDeleteVertexArrays(1, &vertexArray);
    vertexArray = 0;
  }
}

void GLParticleRenderer::UploadParticles() {
  // posBuffer is still 0 when the buffers were created without a context.
  if (!system || !posBuffer) return;
  const size_t m = system->NumAliveParticles();
  if (m == 0) return;
  // Live particles have no gaps between them, so one block from the start covers them: 3 particles
  // take 48 bytes per buffer.
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(m * sizeof(glm::vec4));
  glBindBuffer(GL_ARRAY_BUFFER, posBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, system->particles.pos.get());
  glBindBuffer(GL_ARRAY_BUFFER, colBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, system->particles.col.get());
  glBindBuffer(GL_ARRAY_BUFFER, sizeBuffer);
  glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, system->particles.size.get());
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GLParticleRenderer::DrawParticles() {
  if (!system || !vertexArray) return;
  glBindVertexArray(vertexArray);
  // The count is read at draw time, so particles woken since the last upload would be drawn from
  // stale data.
  const size_t m = system->NumAliveParticles();
  if (m > 0) glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(m));
  glBindVertexArray(0);
}

std::shared_ptr<IParticleRenderer> CreateParticleRenderer(const std::string& name) {
  if (name == "gl") return std::make_shared<GLParticleRenderer>();
  return nullptr;
}

}  // namespace particles
