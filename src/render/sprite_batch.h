// SpriteBatch: the render frame's sprites drawn many to a draw call.
//
// Each queued sprite becomes four vertices that carry everything the
// one-sprite draw sends as uniforms (scale, rotation, translation, colour)
// beside the frame's texture coordinates (the corner, always the unit
// quad's, the shader takes from the vertex's number in its sprite); the
// batch shader ("shaders/SpriteBatch.vs", "shaders/SpriteBatch.fs") places
// them with the same arithmetic as the main shader, so a batch lands on the
// pixels the one-sprite draws would. Consecutive sprites of one texture go
// out in one draw; a texture change starts the next draw within the same
// upload. Flush draws everything queued, in order: the frame calls it before
// anything else draws (particles, text, the post effect) and at the end of
// each pass, so the order of the frame is kept.
//
// Calls: GL through GLEW. Called by: OpenglSystem's sprite passes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace GAME_ENGINE {

struct SpritePlacement {
  float scaleX = 1.0f, scaleY = 1.0f;
  float cosine = 1.0f, sine = 0.0f;  // of the angle, as the "rotate" uniform takes them
  float translateX = 0.0f, translateY = 0.0f;
};

class SpriteBatch {
 public:
  // uv 2, colour 4, scale 2, rotate 2, translate 2; the corner is the unit
  // quad's, picked by the vertex's number in its sprite.
  static constexpr int kFloatsPerVertex = 12;

  SpriteBatch() = default;
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;

  // Builds the program and the buffers; false when the program did not
  // build (the frame then draws its sprites one by one). Needs a context.
  bool Init();
  void Release();
  bool Ready() const { return ready_; }

  // The camera of the sprites queued from now on: the world camera's
  // "camScale" and "camTranslate" values, or identity for screen space.
  void SetCamera(float scale, float translateX, float translateY);
  // One sprite: texture coordinates from the unit quad (9 floats a vertex,
  // as OpenglSystem keeps it; its corners never change), its texture and
  // colour.
  void Add(unsigned texture, const float* quad, const SpritePlacement& place, const float colour[4]);
  // Draws what is queued and empties the queue; leaves no program, vertex
  // array or texture bound, as a one-sprite draw does.
  void Flush();
  bool Empty() const { return runs_.empty(); }

  // Draw calls since the counter was last cleared (tests read it).
  int drawCalls = 0;

 private:
  struct Run {
    unsigned texture;
    uint32_t first, count;  // in sprites
  };
  void EnsureIndices(size_t sprites);

  bool ready_ = false;
  unsigned program_ = 0, vertexArray_ = 0, vertexBuffer_ = 0, elementBuffer_ = 0;
  int camScaleAt_ = -1, camTranslateAt_ = -1;
  float camScale_ = 1.0f, camTranslateX_ = 0.0f, camTranslateY_ = 0.0f;
  size_t indexSprites_ = 0;  // sprites the element buffer holds indices for
  size_t vertexBytes_ = 0;   // storage of the vertex buffer, reused while it suffices
  std::vector<float> vertices_;
  std::vector<Run> runs_;
  std::vector<uint32_t> indices_;
};

}  // namespace GAME_ENGINE
