/*
 * Manages an off-screen colour texture with a depth and stencil buffer, and draws that texture to
 * the window through a shader. Init creates the framebuffer and texture names and calls Resize,
 * which gives them storage and builds the quad; it has to come before Draw. Release deletes the GL
 * objects and zeroes their names.
 */
#include "render/frame_buffer.h"

#include <GL/glew.h>

#include <iostream>

void FrameBuffer::FullScreenQuad(int w, int h, float out[24]) {
  // A 1600 x 900 window gives 900 / 1600 = 0.5625, so y runs from -0.5625 to 0.5625. A width of 0
  // falls back to 1 rather than dividing by it.
  const float half = w > 0 ? static_cast<float>(h) / static_cast<float>(w) : 1.0f;
  const float quad[24] = {-1.0f, half, 0.0f, 1.0f, -1.0f, -half, 0.0f, 0.0f, 1.0f, -half, 1.0f, 0.0f,
                          -1.0f, half, 0.0f, 1.0f, 1.0f,  -half, 1.0f, 0.0f, 1.0f, half,  1.0f, 1.0f};
  for (int i = 0; i < 24; ++i) out[i] = quad[i];
}

void FrameBuffer::Init() {
  glGenFramebuffers(1, &framebuffer);
  glGenTextures(1, &colourTexture);
  // Resize attaches to both names generated above, and the completeness check below needs the
  // storage it allocates.
  Resize(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    std::cout << "FrameBuffer failed to initialised. " << std::endl;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void FrameBuffer::Resize(int w, int h) {
  width = w;
  height = h;
  float quad[24];
  FullScreenQuad(w, h, quad);
  // Quad and renderbuffer are built anew at each size, while the framebuffer and the texture keep
  // their names. On the first call the names are 0 and nothing is deleted.
  if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
  glGenVertexArrays(1, &vertexArray);
  glGenBuffers(1, &vertexBuffer);
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  // A vertex is 4 floats, 16 bytes: the position at offset 0, the texture coordinates at 8.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<void*>(8));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glBindTexture(GL_TEXTURE_2D, colourTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, w, h, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
  // The default minifying filter expects mipmaps, which this texture does not have.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colourTexture, 0);

  glGenRenderbuffers(1, &renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
}

void FrameBuffer::Draw() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The quad has to cover the window whatever the depth buffer holds. The test stays off after
  // Draw.
  glDisable(GL_DEPTH_TEST);
  glClearColor(background[0], background[1], background[2], 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (shader) {
    shader->Use();
    // Locations belong to one program, so a shader with another program id has them looked up
    // again.
    if (uniforms_.program != shader->program) {
      uniforms_.program = shader->program;
      uniforms_.playerPos = shader->Location("playerPos");
      uniforms_.effect = shader->Location("effect");
      uniforms_.intensity = shader->Location("intensity");
      uniforms_.size = shader->Location("size");
      uniforms_.scale = shader->Location("scale");
    }
    glUniform2f(uniforms_.playerPos, playerPos.x, playerPos.y);
    glUniform1i(uniforms_.effect, effect);
    glUniform1f(uniforms_.intensity, intensity);
    glUniform1f(uniforms_.size, size);
    if (effect == 5) glUniform1f(uniforms_.scale, scale);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray);
  glBindTexture(GL_TEXTURE_2D, colourTexture);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void FrameBuffer::Release() {
  if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
  if (renderbuffer) glDeleteRenderbuffers(1, &renderbuffer);
  if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
  if (colourTexture) glDeleteTextures(1, &colourTexture);
  // Zeroed names make a second Release do nothing.
  vertexArray = vertexBuffer = renderbuffer = framebuffer = colourTexture = 0;
}
