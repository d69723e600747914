/*
 * Collects sprites in memory as ready-made vertices and sends them to GL in one upload, with one
 * draw call for each run of equal textures. Add fills the queue, and Flush uploads, draws and
 * empties it. One camera applies to a whole flush, so a camera change forces one first. Init has
 * to succeed before anything is drawn; until then Flush only discards the queue. The index pattern
 * depends on nothing but the sprite count, so it stays in its buffer between flushes and is
 * rebuilt only to grow.
 */
#include "render/sprite_batch.h"

#include <GL/glew.h>

#include "render/shader.h"


namespace GAME_ENGINE {

bool SpriteBatch::Init() {
  // Lets Init be called again without leaking the earlier GL objects; it also drops sprites still
  // queued.
  Release();
  {
    const Shader shader("shaders/SpriteBatch.vs", "shaders/SpriteBatch.fs");
    // Shader has no destructor that deletes its program, so the id outlives this scope and the
    // batch becomes its owner.
    program_ = shader.program;
    if (!shader.ok()) {
      glDeleteProgram(program_);
      program_ = 0;
      return false;
    }
  }
  camScaleAt_ = glGetUniformLocation(program_, "camScale");
  camTranslateAt_ = glGetUniformLocation(program_, "camTranslate");
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &elementBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  // Floats per attribute, in the order Add writes them. They start at floats 0, 2, 6, 8 and 10 and
  // add up to the 12 of kFloatsPerVertex; a change here must be matched in Add and in the shader's
  // attribute locations.
  const int sizes[] = {2, 4, 2, 2, 2};
  size_t offset = 0;
  for (GLuint i = 0; i < 5; ++i) {
    // Records the buffer now bound to GL_ARRAY_BUFFER, so vertexBuffer_ must be bound before this
    // loop.
    glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    glEnableVertexAttribArray(i);
    offset += static_cast<size_t>(sizes[i]);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer_);  // kept by the vertex array
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  indexSprites_ = 0;
  vertexBytes_ = 0;
  EnsureIndices(1024);
  ready_ = true;
  return true;
}

// Zeroes every id after deleting, so a second call does nothing. The camera and drawCalls keep
// their values.
void SpriteBatch::Release() {
  if (program_) glDeleteProgram(program_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
  if (elementBuffer_) glDeleteBuffers(1, &elementBuffer_);
  program_ = vertexArray_ = vertexBuffer_ = elementBuffer_ = 0;
  indexSprites_ = 0;
  vertexBytes_ = 0;
  vertices_.clear();
  runs_.clear();
  ready_ = false;
}

void SpriteBatch::EnsureIndices(size_t sprites) {
  if (sprites <= indexSprites_) return;
  // Doubling keeps rebuilds rare: a request for 1500 sprites after 1024 gives 2048, which is 12288
  // indices.
  size_t capacity = indexSprites_ ? indexSprites_ : 1024;
  while (capacity < sprites) capacity *= 2;
  // The unit quad's two triangles, 0 3 1 and 1 3 2, for every sprite.
  indices_.resize(capacity * 6);
  for (size_t q = 0; q < capacity; ++q) {
    // Each sprite owns four vertices in a row, so sprite 2 starts at vertex 8 and gets 8 11 9, 9
    // 11 10.
    const uint32_t v = static_cast<uint32_t>(q * 4);
    uint32_t* at = indices_.data() + q * 6;
    at[0] = v;
    at[1] = v + 3;
    at[2] = v + 1;
    at[3] = v + 1;
    at[4] = v + 3;
    at[5] = v + 2;
  }
  // The element buffer binding belongs to the vertex array, so binding the array directs the
  // upload to elementBuffer_.
  glBindVertexArray(vertexArray_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  indices_.clear();
  indices_.shrink_to_fit();
  indexSprites_ = capacity;
}

void SpriteBatch::SetCamera(float scale, float translateX, float translateY) {
  // An unchanged camera returns early, so repeating the call does not split the batch.
  if (scale == camScale_ && translateX == camTranslateX_ && translateY == camTranslateY_) return;
  Flush();  // the sprites queued so far keep the camera they were placed with
  camScale_ = scale;
  camTranslateX_ = translateX;
  camTranslateY_ = translateY;
}

void SpriteBatch::Add(unsigned texture, const float* quad, const SpritePlacement& p, const float colour[4]) {
  // Taken before the vertices grow, so this is the new sprite's own index. Only the last run is
  // compared, which keeps the draw order: textures A A B A give runs starting at 0, 2 and 3 with
  // counts 2, 1 and 1.
  const uint32_t sprite = static_cast<uint32_t>(vertices_.size() / (4 * kFloatsPerVertex));
  if (!runs_.empty() && runs_.back().texture == texture) {
    ++runs_.back().count;
  } else {
    runs_.push_back({texture, sprite, 1});
  }
  const size_t base = vertices_.size();
  vertices_.resize(base + 4 * kFloatsPerVertex);
  float* out = vertices_.data() + base;
  for (int v = 0; v < 4; ++v, out += kFloatsPerVertex) {
    const float* in = quad + v * 9;  // x y z, r g b a, u v
    out[0] = in[7];
    out[1] = in[8];
    out[2] = colour[0];
    out[3] = colour[1];
    out[4] = colour[2];
    out[5] = colour[3];
    out[6] = p.scaleX;
    out[7] = p.scaleY;
    out[8] = p.cosine;
    out[9] = p.sine;
    out[10] = p.translateX;
    out[11] = p.translateY;
  }
}

void SpriteBatch::Flush() {
  if (runs_.empty()) return;
  if (ready_) {
    const size_t sprites = vertices_.size() / (4 * kFloatsPerVertex);
    // Comes before the binding below because it leaves no vertex array bound when it grows.
    EnsureIndices(sprites);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The storage is made again only when it grows; the draws that read it
    // last frame are done with it.
    const size_t bytes = vertices_.size() * sizeof(float);
    // A sprite takes 4 x 48 = 192 bytes, so the first 4096 bytes hold 21 sprites and a 22nd raises
    // the storage to 8192.
    if (bytes > vertexBytes_) {
      size_t capacity = vertexBytes_ ? vertexBytes_ : 4096;
      while (capacity < bytes) capacity *= 2;
      glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
      vertexBytes_ = capacity;
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glActiveTexture(GL_TEXTURE0);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glUseProgram(program_);
    // The main shader's camera matrices: "camScale" untransposed,
    // "camTranslate" in row order, sent transposed.
    const float scale[9] = {camScale_, 0, 0, 0, camScale_, 0, 0, 0, 1};
    const float translate[9] = {1, 0, camTranslateX_, 0, 1, camTranslateY_, 0, 0, 1};
    glUniformMatrix3fv(camScaleAt_, 1, GL_FALSE, scale);
    glUniformMatrix3fv(camTranslateAt_, 1, GL_TRUE, translate);
    for (const Run& run : runs_) {
      glBindTexture(GL_TEXTURE_2D, run.texture);
      // With an element buffer bound, the last argument is a byte offset: a run starting at sprite
      // 2 begins at 2 x 6 x 4 = 48.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.count * 6), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<size_t>(run.first) * 6 * sizeof(uint32_t)));
      ++drawCalls;
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
  }
  // Clearing keeps the vectors' memory, so later frames can queue without allocating again.
  vertices_.clear();
  runs_.clear();
}

}  // namespace GAME_ENGINE
