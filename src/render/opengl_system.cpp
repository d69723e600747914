/*
 * Each frame walks the live objects, clears the off-screen buffer, draws the world pass into it,
 * runs the buffer's own draw, then adds the screen pass and the editor's lines. BuildDrawList
 * culls and orders the objects, StepSprite readies one sprite's frame in the shared quad array,
 * and DrawSprite or QueueSprite sends that quad on. The flag drawing_, set afresh by DrawFrame,
 * decides whether GL calls are made, while lists and animation steps run regardless. Init must
 * come before texture loading, because loading yields id 0 until GL is ready. Shutdown needs the
 * context still alive.
 */
#include "render/opengl_system.h"

#include <GL/glew.h>
#include <SOIL/SOIL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "core/error_log.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/random.h"
#include "core/timer.h"
#include "core/transform.h"
#include "platform/platform.h"
#include "render/sprite_renderer.h"

std::map<int, int> LayerVisibility;
GAME_ENGINE::OpenglSystem* OpenglSystemInstance = nullptr;

namespace GAME_ENGINE {
namespace {
// Turns transform angles, which are in degrees, into radians for the rotate matrix.
constexpr float kPi = 3.1415927f;

// Tag and name tests run for every listed object of both passes; a view
// compares lengths before bytes.
bool Is(const std::string& text, std::string_view want) { return std::string_view(text) == want; }

// A diagonal matrix equals its own transpose, so callers can send it with the transpose flag off.
void Mat3Diagonal(float out[9], float a, float b) {
  const float m[9] = {a, 0, 0, 0, b, 0, 0, 0, 1};
  std::copy(m, m + 9, out);
}
// Row order, sent transposed.
void Mat3Translate(float out[9], float tx, float ty) {
  const float m[9] = {1, 0, tx, 0, 1, ty, 0, 0, 1};
  std::copy(m, m + 9, out);
}
// cos, -sin, 0, sin, cos, 0, 0, 0, 1 sent untransposed: a positive angle
// turns clockwise on screen.
void Mat3Rotate(float out[9], float theta) {
  const float c = std::cos(theta), s = std::sin(theta);
  const float m[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
  std::copy(m, m + 9, out);
}

// Compares the extension in lower case, so "Hero.PNG" counts as an image. The answer only decides
// whether a failed load is reported, not whether a load is tried.
bool IsImageName(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png" || ext == ".dds" || ext == ".tga" || ext == ".bmp" || ext == ".jpg";
}
}  // namespace

// Turns two points into the start, length and angle that DrawLine applies to the unit line. From
// (0, 0) to (3, 4) the length is 5, the cosine 0.6 and theta about -0.927: the line rises, and
// since positive angles turn clockwise the angle must be negative.
bool LineFromPoints(Vec2 a, Vec2 b, LineSpec& line) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  // Written as a negated test so that a NaN length is refused along with zero; line is left
  // untouched in both cases.
  if (!(length > 0.0f)) return false;
  // Rounding can push the ratio just past 1 or -1, where acos would return NaN.
  const float c = std::max(-1.0f, std::min(1.0f, dx / length));
  line.x = a.x;
  line.y = a.y;
  line.length = length;
  // acos covers only 0 to pi, so the sign of dy picks the upper or lower half turn.
  line.theta = dy >= 0.0f ? -std::acos(c) : std::acos(c);
  return true;
}

// Covers a square of viewWidth by viewWidth around the camera, whatever the window's shape. With
// the camera at 0, a view width of 10 and a unit of 3, the first multiple is 3 * (-5 / 3) = -3,
// giving lines at -3, 0 and 3; 6 lies past the edge at 5 and ends the loop.
std::vector<LineSpec> GridLines(const CameraStateRecord& cam) {
  std::vector<LineSpec> lines;
  const int g = cam.gridUnit;
  if (g < 1) return lines;  // a unit of 0 would divide by zero
  const float hw = cam.viewWidth / 2.0f;
  // Integer division truncates towards zero: a positive edge of 16 with unit 3 starts at 15, just
  // outside the view, while -5 starts at -3, just inside it.
  const int y0 = g * (static_cast<int>(std::trunc(cam.y - hw)) / g);
  const int x0 = g * (static_cast<int>(std::trunc(cam.x - hw)) / g);
  // Each position is worked out from k rather than by adding to a float, so no rounding error
  // builds up along the grid. The negated test below also ends the loop if the camera values are
  // NaN.
  for (int k = 0;; ++k) {
    const float y = static_cast<float>(y0 + k * g);
    if (!(y <= cam.y + hw)) break;
    lines.push_back({cam.x - hw, y, cam.viewWidth, 0.0f});
  }
  for (int k = 0;; ++k) {
    const float x = static_cast<float>(x0 + k * g);
    if (!(x <= cam.x + hw)) break;
    // A vertical line starts at the top edge and runs down, since a positive quarter turn is
    // clockwise.
    lines.push_back({x, cam.y + hw, cam.viewWidth, 1.5707964f});
  }
  return lines;
}

// Tests for overlap of two upright boxes, in world units. A view width of 16 in a 1600 x 900
// window gives half extents of 8 and 16 / 1600 * 900 / 2 = 4.5. Boxes that just touch count as
// visible: at x 9 with a width of 2, the left edge is 8, which is not greater than 8.
bool IsInCameraView(const GameObject* object, int W, int H) {
  if (!object || !object->transform) return false;
  const Transform& t = *object->transform;
  const float vw = CameraState.viewWidth;
  const float hw = vw / 2.0f;
  const float hh = W > 0 ? vw / static_cast<float>(W) * static_cast<float>(H) / 2.0f : hw;
  float ex = std::fabs(t.scale.x) / 2.0f, ey = std::fabs(t.scale.y) / 2.0f;
  // The quotient is cut to a whole number: 45 degrees gives 0 and keeps the extents, 90 gives 1
  // and swaps them, 180 gives 2 and keeps them. A negative odd count leaves remainder -1, hence
  // the test against 0 and not for 1.
  if (static_cast<int>(t.angle / 90.0f) % 2 != 0) std::swap(ex, ey);
  const float px = t.position.x, py = t.position.y;
  const float cx = CameraState.x, cy = CameraState.y;
  if (cx - hw > px + ex || px - ex > cx + hw || cy - hh > py + ey || py - ey > cy + hh) return false;
  return true;
}

// The frame buffer object exists even without GL, because DrawFrame writes its background and
// player position on the null device too. A successful GL Init replaces it, so values set on it
// before then are lost.
OpenglSystem::OpenglSystem(bool withGL) : withGL_(withGL) {
  BuildQuad();
  BuildLine();
  frameBuffer = std::make_unique<FrameBuffer>(WindowConfig.clientWidth, WindowConfig.clientHeight);
}

void OpenglSystem::BuildQuad() {
  // Nine floats a corner: position x, y, 1, then colour r, g, b, a, then texture u, v. The third
  // position value of 1 is what lets a 3 x 3 matrix translate the point. The corners run lower
  // left, upper left, upper right, lower right; the strides and offsets in DrawSprite depend on
  // this layout.
  quadVertices_ = {-0.5f, -0.5f, 1, 1, 1, 1, 1, 0, 0,  //
                   -0.5f, 0.5f,  1, 1, 1, 1, 1, 0, 1,  //
                   0.5f,  0.5f,  1, 1, 1, 1, 1, 1, 1,  //
                   0.5f,  -0.5f, 1, 1, 1, 1, 1, 1, 0};
  // Two counter-clockwise triangles that share the diagonal from upper left to lower right.
  quadIndices_ = {0, 3, 1, 1, 3, 2};
}

void OpenglSystem::BuildLine() {
  // Seven floats a point, with no texture coordinates. The line runs from (0, 0) to (1, 0), so
  // scaling by the length and rotating both leave its start in place.
  lineVertices_ = {0, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1};
  lineIndices_ = {0, 1};
}

bool OpenglSystem::Init() {
  std::string error;
  const bool ok = Init(error);
  if (!ok) std::cerr << error << std::endl;
  return ok;
}

bool OpenglSystem::Init(std::string& error) {
  // A second start-up in the same process starts the table afresh.
  LayerVisibility = {{0, 1}};
  // Success with glReady_ still false: this is the null device, and later frames skip their GL
  // calls.
  if (!withGL_) return true;
  // Must come before glewInit, which can only look up functions through a current context.
  if (!platform::Installed() || !platform::Current().HasGLContext()) {
    error = "the renderer needs an OpenGL context, and the window has none";
    return false;
  }
  // Makes GLEW fetch entry points that the driver does not advertise in its extension string,
  // which core profile contexts need.
  glewExperimental = GL_TRUE;
  const GLenum glew = glewInit();
  if (glew != GLEW_OK) {
    // GLX without a display connection reports "No GLX display" here.
    error = std::string("GLEW could not load the OpenGL functions: ") +
            reinterpret_cast<const char*>(glewGetErrorString(glew)) + " (" + std::to_string(glew) + ")";
    return false;
  }
  if (!GLEW_VERSION_3_0) {
    error = "the OpenGL context is older than 3.0, which the renderer needs (frame buffers, vertex arrays)";
    return false;
  }
  glGetError();  // GLEW's probing can leave an error behind
  if (shaderPathOn) {
    mainShader = std::make_unique<Shader>("shaders/VertexShader2.vs", "shaders/FragmentShader2.fs");
    // One vertex array and one pair of buffers serve both sprites and lines; DrawSprite and
    // DrawLine refill them and set the attributes again on each call.
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &elementBuffer);
  }
  frameBuffer = std::make_unique<FrameBuffer>(WindowConfig.clientWidth, WindowConfig.clientHeight);
  frameBuffer->shader = std::make_unique<Shader>("shaders/FBVertexShader.vs", "shaders/FBFragmentShader.fs");
  frameBuffer->Init();
  // Without the batch program the frame draws each sprite on its own.
  if (shaderPathOn && !spriteBatch.Init()) {
    std::cout << "The sprite batch program did not build; sprites are drawn one by one" << std::endl;
  }
  // Set last, so a failed start leaves drawing off and Shutdown makes no GL calls.
  glReady_ = true;
  return true;
}

// Can be called again, or after a failed Init: the GL deletes hang on glReady_, which is cleared
// here. The programs are deleted by hand while their Shader objects still hold the handles, so
// mainShader may only be reset afterwards.
void OpenglSystem::Shutdown() {
  if (glReady_) {
    if (shaderPathOn) {
      glDeleteVertexArrays(1, &vertexArray);
      glDeleteBuffers(1, &vertexBuffer);
      glDeleteBuffers(1, &elementBuffer);
      if (mainShader) glDeleteProgram(mainShader->program);
      spriteBatch.Release();
    }
    if (frameBuffer) {
      if (frameBuffer->shader) glDeleteProgram(frameBuffer->shader->program);
      frameBuffer->Release();
    }
    if (FactoryInstance) {
      for (auto& [name, id] : FactoryInstance->textureIds) {
        const GLuint texture = static_cast<GLuint>(id);
        if (texture) glDeleteTextures(1, &texture);
      }
    }
  }
  vertexArray = vertexBuffer = elementBuffer = 0;
  mainShader.reset();
  glReady_ = false;
  drawing_ = false;
  // The context belongs to the window; the platform destroys both.
}

bool OpenglSystem::Update() {
  DrawFrame();
  // The frame is presented every frame; without a context the platform has
  // nothing to swap and only counts it.
  if (platform::Installed()) platform::Current().SwapBuffers();
  return true;
}

// The order of the steps matters. The sky colour is read before the clear, the world pass comes
// before the buffer's own draw, and the screen pass and editor lines follow on top.
void OpenglSystem::DrawFrame() {
  if (hooks.skyColour) hooks.skyColour(frameBuffer->background);
  const int W = WindowConfig.clientWidth, H = WindowConfig.clientHeight;
  int w = W, h = H;
  if (glReady_) platform::Current().DrawableSize(w, h);
  // A minimised (0 x 0) window draws nothing; the passes still step animations.
  drawing_ = glReady_ && w > 0 && h > 0 && W > 0 && H > 0;
  if (drawing_) {
    // Resized only when the window size has changed, and before the bind, so the frame goes into a
    // buffer of the current size.
    if (W != frameBuffer->width || H != frameBuffer->height) frameBuffer->Resize(W, H);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer->framebuffer);
    glClearColor(frameBuffer->background[0], frameBuffer->background[1], frameBuffer->background[2], 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // The viewport is a square as wide as the longer side, centred on the window, so one world
    // unit has the same length on both axes. At 1600 x 900 it is 1600 on a side and starts at y =
    // (900 - 1600) / 2 = -350; the excess above and below is cut off.
    const int side = std::max(w, h);
    if (w > h) {
      glViewport(0, (h - w) / 2, side, side);
    } else {
      glViewport((w - h) / 2, 0, side, side);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // With no depth test, whatever is drawn later covers what came before, so the draw list's
    // order is the stacking order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
  }

  Factory* f = FactoryInstance;
  // Debug drawing skips DrawWorld and with it the world pass's animation steps and the particle
  // and text hooks. The screen pass then finds no list handed on and builds its own.
  if (debugDrawing) {
    if (f) {
      for (GameObject* object : f->liveObjects) DrawColliderOutline(object);
    }
    DrawVelocities();
  } else {
    DrawWorld();
  }

  // Gives the frame buffer the player's place as fractions of the window, from the lower left.
  // With a 1600 x 900 window and a view width of 16, a player 4 right of and 2 above the camera
  // gets x = (400 + 800) / 1600 = 0.75 and y = 1 - (450 - 200) / 900, about 0.72. Without an
  // active player the last values stay.
  if (GameObject* player = FindWithTag("PLAYER"); player && player->m_IsActive && player->transform && W > 0 &&
                                                  H > 0 && CameraState.viewWidth != 0.0f) {
    const float vw = CameraState.viewWidth;
    const Vec2 p = player->transform->position;
    frameBuffer->playerPos.x =
        ((p.x - CameraState.x) * static_cast<float>(W) / vw + static_cast<float>(W / 2)) / static_cast<float>(W);
    frameBuffer->playerPos.y =
        1.0f - (static_cast<float>(H / 2) - (p.y - CameraState.y) * static_cast<float>(W) / vw) /
                   static_cast<float>(H);
  }

  // Comes before the screen pass, so screen-space sprites are not part of the image this call
  // works on.
  if (drawing_) frameBuffer->Draw();
  DrawScreenSpace();

  if (EditorModeFlag) {
    DrawDebugLines();
    // The selection is a plain index, so it is checked against the current list, which may have
    // shrunk since it was chosen.
    if (f && editorSelection >= 0 && static_cast<size_t>(editorSelection) < f->liveObjects.size()) {
      DrawColliderOutline(f->liveObjects[static_cast<size_t>(editorSelection)]);
    }
  } else {
    // Gameplay may queue lines outside the editor too; without this the queue would grow frame by
    // frame.
    debugLines_.clear();
  }
  if (CameraState.gridOn) DrawGrid();
  if (EditorModeFlag && hooks.editorGui) hooks.editorGui();
}

// Returns a reference to drawList_, which the next call overwrites; both passes therefore copy it
// before walking it. Layer 0 goes straight into the list, and higher layers are gathered in
// layered_ and placed behind it.
const std::vector<GameObject*>& OpenglSystem::BuildDrawList(const std::vector<GameObject*>& live) {
  drawList_.clear();
  layered_.clear();
  layerIds_.clear();
  // emplace inserts a visible entry only when there is none, so an existing setting is kept. This
  // early return also leaves the other layers' settings as they are.
  if (LayerVisibility.emplace(0, 1).first->second == 0) return drawList_;  // layer 0 hidden hides every layer
  const int W = WindowConfig.clientWidth, H = WindowConfig.clientHeight;
  int highest = 0;
  // The distinct ids above 0, kept sorted; neighbours in the live list
  // mostly share a layer, so the last one is checked first.
  bool haveLast = false;
  int last = 0;
  for (GameObject* object : live) {
    if (!object || !object->spriteRenderer) continue;
    const int layer = object->spriteRenderer->sortingLayerId;
    if (layer < 0) continue;  // negative layers are never drawn
    // Counted before culling, so a layer whose objects are all out of view keeps its setting.
    highest = std::max(highest, layer);
    // Screen-space objects and particle emitters skip the camera test. The position of the former
    // is not in world units, so comparing it with the camera's view would mean nothing.
    const bool listed = (object->transform && object->transform->isUIObj) || object->particleSystem ||
                        IsInCameraView(object, W, H);
    if (layer == 0) {
      if (listed) drawList_.push_back(object);
      continue;
    }
    // Unlisted objects still give their layer a visibility entry.
    if (listed) layered_.push_back({layer, 0, object});
    if (!haveLast || layer != last) {
      const auto at = std::lower_bound(layerIds_.begin(), layerIds_.end(), layer);
      if (at == layerIds_.end() || *at != layer) layerIds_.insert(at, layer);
      haveLast = true;
      last = layer;
    }
  }

  // Layers in id order, creation order within a layer: a counting sort over
  // the ids present, so a layer id of two billion costs what 3 does.
  const size_t ids = layerIds_.size();
  // One slot more than there are ids: counts go in at bucket + 1, so the running sum turns slot i
  // into the start of bucket i.
  layerStart_.assign(ids + 1, 0);
  layerVisible_.assign(ids, 0);
  for (size_t i = 0; i < ids; ++i) layerVisible_[i] = LayerVisibility.emplace(layerIds_[i], 1).first->second != 0;
  size_t lastBucket = 0;
  for (LayeredObject& entry : layered_) {
    // Neighbours often share a layer, so the last bucket is tried before a search. The search
    // always finds the id, as each layer in layered_ was put into layerIds_ above.
    if (lastBucket >= ids || layerIds_[lastBucket] != entry.layer) {
      lastBucket = static_cast<size_t>(std::lower_bound(layerIds_.begin(), layerIds_.end(), entry.layer) -
                                       layerIds_.begin());
    }
    entry.bucket = static_cast<uint32_t>(lastBucket);
    if (layerVisible_[lastBucket]) ++layerStart_[lastBucket + 1];
  }
  // For visible layers 5, 9, 5 the ids are {5, 9} and the counts {0, 2, 1}, which sum to the
  // starts {0, 2, 3}. The two objects of layer 5 then take places 0 and 1 in live order and that
  // of layer 9 takes place 2, after the layer 0 objects.
  for (size_t i = 0; i < ids; ++i) layerStart_[i + 1] += layerStart_[i];
  const size_t base = drawList_.size();
  // The last sum is the number of visible layered objects. Hidden ones were not counted, so the
  // loop below must skip them by the same test.
  drawList_.resize(base + layerStart_[ids]);
  for (const LayeredObject& entry : layered_) {
    if (layerVisible_[entry.bucket]) drawList_[base + layerStart_[entry.bucket]++] = entry.object;
  }
  // Settings of layers above every object's are dropped.
  LayerVisibility.erase(LayerVisibility.upper_bound(highest), LayerVisibility.end());
  return drawList_;
}

// Must run right before the same sprite is drawn or queued, since DrawSprite and QueueSprite both
// read quadVertices_, which all sprites share.
void OpenglSystem::StepSprite(GameObject& object, bool worldPass) {
  SpriteRenderer& r = *object.spriteRenderer;
  SetSpriteFrameUV(r, quadVertices_.data());
  if (!r.animate) return;
  // Chooses the clock of the animation. With dt 0.016 and a time scale of 0.5, "PAUSEANI" and
  // "PLAYER" step by 0.016 and the rest by 0.008; at a time scale of 0 only "PAUSEANI" in the
  // world pass still moves.
  float s;
  if (worldPass && Is(object.m_TagString, "PAUSEANI")) {
    s = GameTime.dt;
  } else if (Is(object.m_TagString, "PLAYER")) {
    s = GameTime.timeScale != 0.0f ? GameTime.dt : 0.0f;
  } else {
    s = GameTime.dt * GameTime.timeScale;
  }
  r.StepAnimation(s, GameTime.dt);
}

// Holds what the culling and the list depend on, cheap enough to compare each frame. For the
// layers it records how many entries there are, not their settings.
OpenglSystem::ListStamp OpenglSystem::StampOf(const std::vector<GameObject*>& live) {
  ListStamp stamp;
  stamp.liveData = live.data();
  stamp.liveSize = live.size();
  stamp.layers = LayerVisibility.size();
  stamp.cameraX = CameraState.x;
  stamp.cameraY = CameraState.y;
  stamp.viewWidth = CameraState.viewWidth;
  stamp.width = WindowConfig.clientWidth;
  stamp.height = WindowConfig.clientHeight;
  return stamp;
}

void OpenglSystem::DrawWorld() {
  if (!shaderPathOn || !FactoryInstance) return;
  // A copy, so the loop keeps its own list if drawList_ is rebuilt while a hook runs.
  const std::vector<GameObject*> list = BuildDrawList(FactoryInstance->liveObjects);
  const bool batch = Batching();
  // Only the batched frame hands its list on; the reference frame builds
  // the screen pass's list again, as described.
  screenListValid_ = batch;
  screenList_.clear();
  // Taken after BuildDrawList, which may itself add or drop layer entries and so change the stamp.
  if (batch) screenStamp_ = StampOf(FactoryInstance->liveObjects);
  for (GameObject* object : list) {
    const bool screenSpace = object->transform && object->transform->isUIObj;
    // Recorded before the active test, because the screen pass makes no such test and must get the
    // same objects that a list of its own would hold.
    if (batch && (screenSpace || Is(object->m_Name, "Textbox"))) screenList_.push_back(object);
    if (object->m_IsActive) {
      StepSprite(*object, true);
      if (screenSpace) continue;  // the screen pass draws it
      if (batch) {
        QueueSprite(*object, true);
      } else {
        DrawSprite(*object, true);
      }
    }
    if (object->particleSystem && GameTime.timeScale > 0.0f && hooks.particles) {
      // The queued sprites must reach the buffer before the hook draws, or they would end up on
      // top of it.
      FlushSprites();
      hooks.particles(*object);
    }
    if (object->spriteText && GameTime.timeScale > 0.0f && hooks.text) {
      FlushSprites();
      hooks.text(*object);
    }
  }
  // Draws the last run while the world pass is still the target; left in the queue, it would come
  // after the frame buffer's own draw.
  FlushSprites();
}

void OpenglSystem::DrawScreenSpace() {
  if (!shaderPathOn || !FactoryInstance) return;
  const bool batch = Batching();
  // All three must hold: batching is still on, the world pass ran this frame, and nothing in the
  // stamp has changed since.
  const bool handedOn = batch && screenListValid_ && screenStamp_ == StampOf(FactoryInstance->liveObjects);
  screenListValid_ = false;  // one frame's list serves that frame only
  const std::vector<GameObject*> list = handedOn ? screenList_ : BuildDrawList(FactoryInstance->liveObjects);
  ++(handedOn ? screenListsHandedOn : screenListsBuilt);
  for (GameObject* object : list) {
    if (object->transform && object->transform->isUIObj && object->spriteRenderer) {
      StepSprite(*object, false);
      if (batch) {
        QueueSprite(*object, false);
      } else {
        DrawSprite(*object, false);
      }
    }
    if (hooks.dialogueText && Is(object->m_Name, "Textbox")) {
      // The text box's own sprite may still be queued, and the dialogue text has to land on top of
      // it.
      FlushSprites();
      for (const char* tag : {"TEXTTRIGGER", "TIMEDTEXTTRIGGER"}) {
        for (GameObject* trigger : FindObjectsWithTag(tag)) {
          if (trigger->m_IsActive && trigger->spriteText) hooks.dialogueText(*trigger);
        }
      }
    }
  }
  FlushSprites();
}

// Sizes are scaled by 2 / viewWidth, while positions are sent already divided by half the view.
// With a view width of 16, a camera at x 4 and a sprite at x 8, the sprite sends 8 / 8 = 1 and the
// camera -4 / 8 = -0.5: 4 units right of centre is half way to the edge. For screen space the
// camera changes nothing.
void OpenglSystem::SetCamera(bool world) {
  if (!drawing_ || !mainShader) return;
  float camScale[9], camTranslate[9];
  if (world) {
    const float half = CameraState.viewWidth / 2.0f;
    Mat3Diagonal(camScale, 2.0f / CameraState.viewWidth, 2.0f / CameraState.viewWidth);
    Mat3Translate(camTranslate, -CameraState.x / half, -CameraState.y / half);
  } else {
    Mat3Diagonal(camScale, 1.0f, 1.0f);
    Mat3Translate(camTranslate, 0.0f, 0.0f);
  }
  // Both callers have made the program current by now. Only the translation is written in row
  // order, so only it asks for the transpose.
  mainShader->SetMat3("camScale", camScale, false);
  mainShader->SetMat3("camTranslate", camTranslate, true);
}

// Draws one sprite with its own upload, uniforms and draw call. QueueSprite has to work out the
// same values, so a change to the placement here must be made there too.
void OpenglSystem::DrawSprite(const GameObject& object, bool world) {
  if (!drawing_ || !mainShader || !object.transform) return;
  const Transform& t = *object.transform;
  const SpriteRenderer& r = *object.spriteRenderer;

  glBindVertexArray(vertexArray);
  // Bound while the vertex array is bound, so the vertex array remembers it for the draw call
  // below.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadTriangleCount * 3 * sizeof(unsigned int)),
               quadIndices_.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadVertexCount * floatsPerVertex * sizeof(float)),
               quadVertices_.data(), GL_STATIC_DRAW);
  // A stride of 36 bytes is nine floats of 4. Colour starts after three floats at 12, texture
  // coordinates after seven at 28.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 36, reinterpret_cast<void*>(28));
  glEnableVertexAttribArray(2);
  // Can be unbound already: the attribute calls above have stored which buffer they read.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);

  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, r.textureId);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  mainShader->Use();
  float m[9];
  Mat3Diagonal(m, t.scale.x, t.scale.y);
  mainShader->SetMat3("scale", m, false);
  Mat3Rotate(m, t.angle * kPi / 180.0f);
  mainShader->SetMat3("rotate", m, false);
  const float half = CameraState.viewWidth / 2.0f;
  // A screen-space position is used as it stands, on a scale of -1 to 1 across the square
  // viewport.
  if (world) {
    Mat3Translate(m, t.position.x / half, t.position.y / half);
  } else {
    Mat3Translate(m, t.position.x, t.position.y);
  }
  mainShader->SetMat3("translate", m, true);
  mainShader->SetVec4("userColor", r.colour[0], r.colour[1], r.colour[2], r.colour[3]);
  mainShader->SetInt("texOn", 1);
  SetCamera(world);
  glBindVertexArray(vertexArray);
  glDrawElements(GL_TRIANGLES, quadTriangleCount * 3, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void OpenglSystem::QueueSprite(const GameObject& object, bool world) {
  if (!object.transform) return;
  const Transform& t = *object.transform;
  const SpriteRenderer& r = *object.spriteRenderer;
  // The values DrawSprite sends as uniforms, worked out the same way.
  const float half = CameraState.viewWidth / 2.0f;
  // The camera goes with each sprite, so both passes can use the same batch.
  if (world) {
    spriteBatch.SetCamera(2.0f / CameraState.viewWidth, -CameraState.x / half, -CameraState.y / half);
  } else {
    spriteBatch.SetCamera(1.0f, 0.0f, 0.0f);
  }
  const float theta = t.angle * kPi / 180.0f;
  SpritePlacement place;
  place.scaleX = t.scale.x;
  place.scaleY = t.scale.y;
  // An unturned sprite (most of them) skips the two calls; cos and sin of
  // +-0 are 1 and +-0.
  place.cosine = theta == 0.0f ? 1.0f : std::cos(theta);
  place.sine = theta == 0.0f ? theta : std::sin(theta);
  place.translateX = world ? t.position.x / half : t.position.x;
  place.translateY = world ? t.position.y / half : t.position.y;
  // The quad holds this sprite's texture frame only until the next StepSprite, so it is handed
  // over now and not at the flush.
  spriteBatch.Add(r.textureId, quadVertices_.data(), place, r.colour);
}

// Stretches the unit line to its length, turns it and moves its start into place. The line is
// always placed by the world camera, so its coordinates are in world units.
void OpenglSystem::DrawLine(const LineSpec& line, const float colour[4]) {
  if (!drawing_ || !mainShader) return;
  glBindVertexArray(vertexArray);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineIndices_.size() * sizeof(unsigned int)),
               lineIndices_.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
               lineVertices_.data(), GL_STATIC_DRAW);
  // A stride of 28 bytes is seven floats of 4, unlike the sprites' 36. Since both use one vertex
  // array, neither may count on the attributes the other has set.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(1);
  // A line has no texture coordinates: attribute 2 must not read past its buffer.
  glDisableVertexAttribArray(2);
  // The shader reads this constant for attribute 2 while its array is off.
  glVertexAttrib2f(2, 0.0f, 0.0f);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  mainShader->Use();
  float m[9];
  Mat3Diagonal(m, line.length, 1.0f);
  mainShader->SetMat3("scale", m, false);
  Mat3Rotate(m, line.theta);
  mainShader->SetMat3("rotate", m, false);
  const float half = CameraState.viewWidth / 2.0f;
  Mat3Translate(m, line.x / half, line.y / half);
  mainShader->SetMat3("translate", m, true);
  mainShader->SetVec4("userColor", colour[0], colour[1], colour[2], colour[3]);
  // DrawSprite sets this back to 1 for itself, so the order of lines and sprites does not matter.
  mainShader->SetInt("texOn", 0);
  SetCamera(true);
  glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  glDrawElements(GL_LINES, 2, GL_UNSIGNED_INT, nullptr);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glBindVertexArray(0);
  glUseProgram(0);
}

void OpenglSystem::AddDebugLine(Vec2 start, Vec2 end) {
  debugLines_.push_back(start);
  debugLines_.push_back(end);
}

void OpenglSystem::DrawDebugLines() {
  if (shaderPathOn) {
    static const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Points are stored in pairs, start then end. Two equal points give no line and are passed
    // over.
    for (size_t i = 0; i + 1 < debugLines_.size(); i += 2) {
      LineSpec line;
      if (LineFromPoints(debugLines_[i], debugLines_[i + 1], line)) DrawLine(line, red);
    }
  }
  debugLines_.clear();
}

void OpenglSystem::DrawVelocities() {
  if (!shaderPathOn || !FactoryInstance || !hooks.bodyVelocity) return;
  static const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  for (GameObject* object : FactoryInstance->liveObjects) {
    Vec2 v;
    if (!object || !object->transform || !hooks.bodyVelocity(*object, v)) continue;
    const Vec2 p = object->transform->position;
    LineSpec line;
    if (LineFromPoints(p, Vec2(p.x + v.x, p.y + v.y), line)) DrawLine(line, green);  // at rest: nothing
  }
}

// Fetches the outline from physics and moves it by its offset, which is added without any turn by
// the object's angle.
void OpenglSystem::DrawColliderOutline(const GameObject* object) {
  if (!object || !object->transform || !hooks.colliderOutline) return;
  ColliderOutline outline;
  if (!hooks.colliderOutline(*object, outline)) return;
  const Vec2 c(object->transform->position.x + outline.offset.x, object->transform->position.y + outline.offset.y);
  if (drawing_) glColor3f(50.0f / 255.0f, 205.0f / 255.0f, 50.0f / 255.0f);
  if (outline.box) {
    DrawBoxOutline(c.x, c.y, outline.width, outline.height);
  } else {
    DrawCircleOutline(c.x, c.y, outline.radiusX, outline.radiusY);
  }
}

// Uses the fixed pipeline, so the camera is applied here by hand. With a view width of 16, s is 8:
// a box 2 wide, centred 4 right of the camera, has X = 0.5 and dx = 0.125.
void OpenglSystem::DrawBoxOutline(float cx, float cy, float width, float height) {
  if (!shaderPathOn || !drawing_) return;
  const float s = CameraState.viewWidth / 2.0f;
  const float X = (cx - CameraState.x) / s, Y = (cy - CameraState.y) / s;
  const float dx = width / 2.0f / s, dy = height / 2.0f / s;
  glUseProgram(0);
  glBegin(GL_LINE_LOOP);
  glVertex2f(X + dx, Y + dy);
  glVertex2f(X + dx, Y - dy);
  glVertex2f(X - dx, Y - dy);
  glVertex2f(X - dx, Y + dy);
  glEnd();
}

// Works out 60 points, 6 degrees apart, as x, y pairs; point 15 is the top of the ellipse. The
// points are filled in even when nothing is drawn.
void OpenglSystem::DrawCircleOutline(float cx, float cy, float rx, float ry) {
  const float s = CameraState.viewWidth / 2.0f;
  circleVertices_.assign(120, 0.0f);
  for (int i = 0; i < 60; ++i) {
    const float angle = static_cast<float>(i) * 6.283185f / 60.0f;
    circleVertices_[static_cast<size_t>(i) * 2] = (cx - CameraState.x) / s + rx / s * std::cos(angle);
    circleVertices_[static_cast<size_t>(i) * 2 + 1] = (cy - CameraState.y) / s + ry / s * std::sin(angle);
  }
  if (!drawing_) return;
  glUseProgram(0);
  glBindVertexArray(0);
  // With a buffer bound, the address given to glVertexPointer would be taken as an offset into it
  // and not as memory.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(2, GL_FLOAT, 0, circleVertices_.data());
  glDrawArrays(GL_LINE_LOOP, 0, 60);
  glDisableClientState(GL_VERTEX_ARRAY);
}

void OpenglSystem::DrawGrid() {
  if (!shaderPathOn) return;
  for (const LineSpec& line : GridLines(CameraState)) DrawLine(line, CameraState.gridColour);
}

// Keys are bare file names with their extension, which is what a renderer's spriteFile must match.
void OpenglSystem::LoadTextureFolder(const std::string& folder) {
  if (!FactoryInstance) return;
  std::error_code ec;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) entries.push_back(entry.path());
  if (ec) {
    ReportError("The sprite folder " + folder + " cannot be read: " + ec.message());
    return;
  }
  // The order in which a directory is listed is not fixed; sorting makes the loading order the
  // same on each run.
  std::sort(entries.begin(), entries.end());
  for (const auto& path : entries) {
    const std::string key = path.filename().string();
    unsigned int id = 0;
    if (glReady_ && std::filesystem::is_regular_file(path)) {
      id = SOIL_load_OGL_texture(path.string().c_str(), SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID,
                                 SOIL_FLAG_DDS_LOAD_DIRECT | SOIL_FLAG_TEXTURE_REPEATS);
      if (id == 0 && IsImageName(key)) {
        ReportError("The sprite " + path.string() + " cannot be loaded: " + SOIL_last_result());
      }
    }
    FactoryInstance->textureIds[key] = static_cast<int32_t>(id);
  }
}

// Fills the table first, then looks up each renderer's file name in it, so renderers created later
// are not covered by this call.
void OpenglSystem::LoadSpriteTextures() {
  if (!FactoryInstance) return;
  Factory& f = *FactoryInstance;
  LoadTextureFolder("Sprites/");
  auto bind = [&f](SpriteRenderer& r) {
    auto it = f.textureIds.find(r.spriteFile);
    if (it != f.textureIds.end()) {
      r.textureId = static_cast<uint32_t>(it->second);
    } else {
      // An unknown name takes the first entry's id; an empty table gives 0.
      r.textureId = f.textureIds.empty() ? 0u : static_cast<uint32_t>(f.textureIds.begin()->second);
    }
  };
  for (GameObject* object : f.liveObjects) {
    if (object && object->spriteRenderer) bind(*object->spriteRenderer);
  }
  // Stored animations are held as general components; the cast skips those that are not sprite
  // renderers.
  for (auto& [name, component] : f.animations) {
    if (auto* r = dynamic_cast<SpriteRenderer*>(component)) bind(*r);
  }
}

}  // namespace GAME_ENGINE

// A magnitude above 0 marks a running shake. With time left 0.03 and dt 0.016, two calls move the
// camera, leaving 0.014 and then -0.002, and the third puts it back on the origin.
void UpdateCameraShake(CameraStateRecord& camera, CameraShakeRecord& shake, float dt) {
  if (!(shake.magnitude > 0.0f)) return;
  if (shake.timeLeft > 0.0f) {
    // A random whole degree, turned into radians; the distance is fixed and only the direction
    // varies.
    const float a = static_cast<float>(RandomInt() % 360) / 360.0f * 2.0f * 3.1415927f;
    camera.x = shake.originX + shake.magnitude * std::cos(a);
    camera.y = shake.originY + shake.magnitude * std::sin(a);
    // The origin moves with the camera's follow speed, so the shake travels along and ends where
    // the camera would have been. The new origin takes effect on the next call.
    shake.originX += camera.followVelX * dt;
    shake.originY += camera.followVelY * dt;
    shake.timeLeft -= dt;
  } else {
    camera.x = shake.originX;
    camera.y = shake.originY;
    // Ends the shake: later calls return at the top and leave the camera to others.
    shake.magnitude = 0.0f;
  }
}
