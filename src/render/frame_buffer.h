// FrameBuffer: the off-screen target the world is drawn into, and the
// full-screen post-effect pass that brings it to the window. Gameplay writes
// `effect`, `size` and `intensity` directly (the pause menu and the time-slow
// skill use effect 4); the frame writes `playerPos`.
//
// Effects of shaders/FBFragmentShader.fs: 0 the picture as drawn, 1 a red
// pulse (size 0..1 its strength), 2 darkness beyond `intensity` pixels of the
// player, 3 a heat shimmer (size its strength), 4 pause and slow time: cold,
// drained colours closing in around the player, 5 a zoom on the player by
// `scale`.
#pragma once

#include <memory>

#include "core/vec2.h"
#include "render/shader.h"

class FrameBuffer {
 public:
  FrameBuffer(int width, int height) : width(width), height(height) {}
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  // GL work: needs the context and a built shader.
  void Init();
  void Resize(int width, int height);
  void Draw();
  void Release();

  // The full-screen quad of 6 vertices (x, y, u, v) for a width x height
  // window drawn in the square viewport: y spans +-height/width.
  static void FullScreenQuad(int width, int height, float out[24]);

  unsigned int framebuffer = 0;
  unsigned int renderbuffer = 0;
  unsigned int colourTexture = 0;
  float size = 0.0f;
  float scale = 1.0f;  // sent only with effect 5
  int width;
  int height;
  unsigned int vertexArray = 0, vertexBuffer = 0;
  float intensity = 300.0f;
  Vec2 playerPos;  // 0..1 of the window, origin bottom left
  std::unique_ptr<Shader> shader;
  int effect = 0;
  float background[3] = {0.0f, 0.0f, 0.0f};  // the editor's sky colour

 private:
  // The effect uniforms' locations in `shader`'s program, found once per
  // program rather than by name every frame.
  struct Uniforms {
    unsigned int program = 0;
    int playerPos = -1, effect = -1, intensity = -1, size = -1, scale = -1;
  };
  Uniforms uniforms_;
};
