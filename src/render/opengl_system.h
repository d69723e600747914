// OpenglSystem: the render system. Owns the unit quad and unit line every
// sprite and line is drawn from, the main shader, the off-screen frame buffer
// with its post effect, the debug-line queue and the frame's two sprite
// passes (world, then screen space) with their draw lists.
//
// Calls: the live store (read only), the platform's window and GL context,
// GL through GLEW, SOIL for textures, and the hooks below that the particle,
// text, physics and editor systems fill.
// Called by: start-up (Init, LoadSpriteTextures), the frame (Update), gameplay
// (AddDebugLine, the frame buffer's effect fields), shut-down.
//
// Without a GL context (the renderer off, or the window 0 x 0) the system runs
// as a null device: the passes still build their lists and step animations,
// so headless runs see the same frame numbers, and no GL call is made.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/camera_state.h"
#include "core/vec2.h"
#include "render/frame_buffer.h"
#include "render/shader.h"
#include "render/sprite_batch.h"

class GameObject;

// Sorting layer id -> drawn (non-zero) or hidden (0). The draw list adds an
// entry, visible, for every id in use and drops those above the highest; a
// layer without an entry is drawn. Kept by id, so a huge id costs one entry.
extern std::map<int, int> LayerVisibility;

namespace GAME_ENGINE {

struct System {
  virtual bool Init() = 0;
  virtual bool Update() = 0;
  virtual void Shutdown() = 0;
  virtual ~System() = default;
};

// A collider's outline as physics reports it (world units).
struct ColliderOutline {
  bool box = true;        // false: an ellipse (circle collider with its scale)
  Vec2 offset;            // from the transform position
  float width = 0.0f, height = 0.0f;    // box: full extents
  float radiusX = 0.0f, radiusY = 0.0f; // circle: half extents
};

// What other systems draw inside the frame. Empty hooks draw nothing.
struct RenderHooks {
  // World pass, for a listed object with a ParticleSystem while time runs:
  // update the effect, then render it.
  std::function<void(GameObject&)> particles;
  // World pass, for a listed object with a SpriteText while time runs:
  // update the text, then render it at its own x and y.
  std::function<void(GameObject&)> text;
  // Screen pass, after an object named "Textbox": render (no update) the text
  // of an active "TEXTTRIGGER" / "TIMEDTEXTTRIGGER" object.
  std::function<void(GameObject&)> dialogueText;
  // Physics: the object's collider outline; false when it has none.
  std::function<bool(const GameObject&, ColliderOutline&)> colliderOutline;
  // Physics: the object's body velocity; false when it has no body.
  std::function<bool(const GameObject&, Vec2&)> bodyVelocity;
  // Editor: the GUI's draw data, last thing before the swap.
  std::function<void()> editorGui;
  // Editor: the sky colour (r, g, b) both clears of the frame use; read at
  // the start of every frame. Without it the frame buffer keeps its own.
  std::function<void(float rgb[3])> skyColour;
};

// One line of the line primitive: start, length and angle (radians, with
// the clockwise rotate convention).
struct LineSpec {
  float x = 0.0f, y = 0.0f, length = 0.0f, theta = 0.0f;
};
// Length and angle from `start` to `end`; false for a zero-length line.
bool LineFromPoints(Vec2 start, Vec2 end, LineSpec& line);
// The grid lines of the camera: horizontals then verticals; empty for a grid
// unit below 1.
std::vector<LineSpec> GridLines(const CameraStateRecord& camera);

// True when the object's box (|scale| / 2, swapped on a quarter turn) touches
// the camera's view of a width x height window.
bool IsInCameraView(const GameObject* object, int windowWidth, int windowHeight);

class OpenglSystem : public System {
 public:
  // withGL false: the null device (headless runs, benchmarks).
  explicit OpenglSystem(bool withGL);
  ~OpenglSystem() override = default;

  // GL set-up when a context is wanted; false with `error` when the context
  // or GLEW cannot be had. The layer table starts as {1} either way.
  bool Init() override;
  bool Init(std::string& error);
  // One frame: DrawFrame, then the swap.
  bool Update() override;
  void Shutdown() override;

  // Everything of a frame but the swap (tests read the back buffer after it).
  void DrawFrame();

  void BuildQuad();
  void BuildLine();
  // The objects of `live` to draw this pass, by sorting layer, creation order
  // within a layer; negative layers are never listed. Brings LayerVisibility
  // to the ids in use (see there).
  const std::vector<GameObject*>& BuildDrawList(const std::vector<GameObject*>& live);
  void DrawWorld();
  void DrawScreenSpace();
  void SetCamera(bool world);

  void AddDebugLine(Vec2 start, Vec2 end);
  void DrawDebugLines();
  void DrawColliderOutline(const GameObject* object);
  void DrawBoxOutline(float cx, float cy, float width, float height);
  void DrawCircleOutline(float cx, float cy, float rx, float ry);
  void DrawVelocities();
  void DrawGrid();

  // Loads every file of `folder` into the Factory's textureIds (0 for files
  // that are not images SOIL reads, and for every file without GL).
  void LoadTextureFolder(const std::string& folder);
  // "Sprites/", then the ids of every live renderer and stored animation.
  void LoadSpriteTextures();

  bool WithGL() const { return withGL_; }
  // True while the current frame makes GL calls (a context and a real window).
  bool Drawing() const { return drawing_; }
  const std::vector<Vec2>& DebugLineQueue() const { return debugLines_; }
  const float* QuadVertices() const { return quadVertices_.data(); }

  // --- fields ---
  int quadVertexCount = 4;
  int quadTriangleCount = 2;
  bool shaderPathOn = true;
  int floatsPerVertex = 9;
  bool debugDrawing = false;  // the editor's "Debug Drawing": outlines instead of sprites
  int editorSelection = -1;   // the editor's selected index in liveObjects, -1 for none
  // Sprites that follow each other in a pass and share a texture are drawn
  // together (SpriteBatch). False draws every sprite on its own with its own
  // uniforms: the reference frame, whose pixels the batched one equals.
  bool batchSprites = true;
  std::unique_ptr<FrameBuffer> frameBuffer;
  std::unique_ptr<Shader> mainShader;
  SpriteBatch spriteBatch;
  unsigned int vertexArray = 0, vertexBuffer = 0, elementBuffer = 0;
  RenderHooks hooks;
  // Screen passes that walked the world pass's list, and that built their own
  // (tests read them).
  int screenListsHandedOn = 0, screenListsBuilt = 0;

 private:
  void DrawSprite(const GameObject& object, bool world);
  // The batched frame's DrawSprite: the sprite joins the batch.
  void QueueSprite(const GameObject& object, bool world);
  bool Batching() const { return batchSprites && drawing_ && spriteBatch.Ready() && mainShader && mainShader->ok(); }
  // Draws the queued sprites before anything else draws.
  void FlushSprites() { spriteBatch.Flush(); }
  void DrawLine(const LineSpec& line, const float colour[4]);
  void StepSprite(GameObject& object, bool worldPass);

  bool withGL_;
  bool glReady_ = false;
  bool drawing_ = false;
  std::vector<float> quadVertices_;
  std::vector<unsigned int> quadIndices_;
  std::vector<float> lineVertices_;
  std::vector<unsigned int> lineIndices_;
  std::vector<float> circleVertices_;
  std::vector<Vec2> debugLines_;
  std::vector<GameObject*> drawList_;
  // The batched frame's screen pass walks what the world pass listed for it
  // (screen-space objects and any "Textbox", in draw order) instead of
  // building the draw list again. Between the passes only the particle and
  // text hooks run, and they change no object, layer or camera; the stamp
  // of what the list was built from is checked still, and on any difference
  // the screen pass builds its own list.
  struct ListStamp {
    const void* liveData = nullptr;
    size_t liveSize = 0, layers = 0;
    float cameraX = 0, cameraY = 0, viewWidth = 0;
    int width = 0, height = 0;
    bool operator==(const ListStamp& o) const {
      return liveData == o.liveData && liveSize == o.liveSize && layers == o.layers && cameraX == o.cameraX &&
             cameraY == o.cameraY && viewWidth == o.viewWidth && width == o.width && height == o.height;
    }
  };
  static ListStamp StampOf(const std::vector<GameObject*>& live);
  std::vector<GameObject*> screenList_;
  ListStamp screenStamp_;
  bool screenListValid_ = false;
  // The draw list's scratch, kept between passes so a frame allocates nothing.
  struct LayeredObject {
    int layer;
    uint32_t bucket;  // index of the layer in layerIds_
    GameObject* object;
  };
  std::vector<LayeredObject> layered_;  // listed objects above layer 0, in live order
  std::vector<int> layerIds_;           // the ids above 0 in use, ascending
  std::vector<size_t> layerStart_;      // per id: where its objects go in the list
  std::vector<char> layerVisible_;
};

}  // namespace GAME_ENGINE

extern GAME_ENGINE::OpenglSystem* OpenglSystemInstance;

// The camera shake step, once per frame before rendering: the camera sits
// `magnitude` from the drifting origin until the time runs out.
void UpdateCameraShake(CameraStateRecord& camera, CameraShakeRecord& shake, float dt);
