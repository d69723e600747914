/*
 * Connects ImGui to the program: it feeds in window events and frame timing, and draws the
 * finished lists through OpenGL. GuiCreateContext comes first; then each frame runs from
 * GuiNewFrame through the windows and GuiRecordHover to GuiRender, or to GuiEndFrame when nothing
 * is to be drawn. GuiOnEvent writes input straight into ImGui's IO record, which the next
 * GuiNewFrame consumes. The GL objects are made at the first frame that has a GL context, and
 * without one the frames still run but draw nothing. Drawing saves the GL state it changes and
 * puts it back, so the scene's renderer is not disturbed.
 */
#include "editor/gui.h"

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <cstring>

#include "core/globals.h"
#include "editor/editor.h"
#include "editor/profiler.h"
#include "platform/platform.h"
#include "render/opengl_system.h"
#include "render/shader.h"

namespace editor {
namespace {

// The GL names of the renderer's objects. A fontTexture of 0 means that they have not been created
// yet, or have been released.
GuiDeviceState device;
Shader* program = nullptr;  // owned; its ids are mirrored in `device`
// True between ImGui's NewFrame and its Render or EndFrame. The functions below test it because
// ImGui asserts when those calls are unpaired.
bool frameOpen = false;
bool frameRendered = false;
// This flag and the next are set from the GL version in GuiCreateDeviceObjects, before the first
// draw reads them.
bool baseVertexDraws = false;
bool samplerObjects = false;
std::string clipboardText;  // lives until the next read, as ImGui asks
// A press and its release inside one frame would never reach ImGui (it reads
// the held state once a frame): such a release waits for the next frame.
bool pressedThisFrame[2] = {false, false};
bool releasePending[2] = {false, false};

const char* GetClipboard(void*) {
  clipboardText = platform::Installed() ? platform::Current().GetClipboard() : std::string();
  return clipboardText.c_str();
}

void SetClipboard(void*, const char* text) {
  if (platform::Installed()) platform::Current().SetClipboard(text ? text : "");
}

bool HaveContext() { return ImGui::GetCurrentContext() != nullptr; }

// The renderer's own state, set before the lists and again on a reset request.
void SetupRenderState(ImDrawData* drawData, int fbWidth, int fbHeight) {
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  // The lists are already in back-to-front order, so a depth test could only hide parts of them.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glViewport(0, 0, fbWidth, fbHeight);
  // Display points to clip space: (0, 0) top-left, (W, H) bottom-right.
  const float W = drawData->DisplaySize.x, H = drawData->DisplaySize.y;
  // Stored column by column. At 1280 by 720, x = 1280 gives 2 - 1 = 1 and y = 720 gives -2 + 1 =
  // -1, while the negative y scale turns ImGui's downward axis round.
  const float projection[16] = {
      2.0f / W, 0.0f, 0.0f, 0.0f,  //
      0.0f, -2.0f / H, 0.0f, 0.0f,  //
      0.0f, 0.0f, -1.0f, 0.0f,  //
      -1.0f, 1.0f, 0.0f, 1.0f,
  };
  // glUniform calls write to the program in use, so this has to come before them.
  glUseProgram(device.shaderHandle);
  glUniform1i(device.attribLocationTex, 0);
  glUniformMatrix4fv(device.attribLocationProjMtx, 1, GL_FALSE, projection);
  // Bound before the element buffer, because that binding is stored in the vertex array object.
  glBindVertexArray(device.vaoHandle);
  if (samplerObjects) glBindSampler(0, 0);
  glBindBuffer(GL_ARRAY_BUFFER, device.vboHandle);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, device.elementsHandle);
}

}  // namespace

const GuiDeviceState& GuiDevice() { return device; }
bool GuiFrameRendered() { return frameRendered; }

// An existing context is torn down first, so calling this again starts afresh. The frame and
// button flags are reset at the end, as they describe the old context.
void GuiCreateContext(bool editorMode) {
  if (HaveContext()) GuiDestroyContext();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  // The game keeps no layout file; the editor keeps its windows in the data folder.
  io.IniFilename = editorMode ? "imgui.ini" : nullptr;
  io.LogFilename = nullptr;
  io.DeltaTime = 1.0f / 60.0f;
  io.DisplaySize = ImVec2(static_cast<float>(WindowConfig.clientWidth), static_cast<float>(WindowConfig.clientHeight));
  // ImGui's keys name the platform's virtual-key codes; KeysDown is indexed by them.
  io.KeyMap[ImGuiKey_Tab] = platform::VK_TAB;
  io.KeyMap[ImGuiKey_LeftArrow] = platform::VK_LEFT;
  io.KeyMap[ImGuiKey_RightArrow] = platform::VK_RIGHT;
  io.KeyMap[ImGuiKey_UpArrow] = platform::VK_UP;
  io.KeyMap[ImGuiKey_DownArrow] = platform::VK_DOWN;
  io.KeyMap[ImGuiKey_Home] = platform::VK_HOME;
  io.KeyMap[ImGuiKey_End] = platform::VK_END;
  io.KeyMap[ImGuiKey_Delete] = platform::VK_DELETE;
  io.KeyMap[ImGuiKey_Backspace] = platform::VK_BACK;
  io.KeyMap[ImGuiKey_Enter] = platform::VK_RETURN;
  io.KeyMap[ImGuiKey_Escape] = platform::VK_ESCAPE;
  io.KeyMap[ImGuiKey_A] = 'A';
  io.KeyMap[ImGuiKey_C] = 'C';
  io.KeyMap[ImGuiKey_V] = 'V';
  io.KeyMap[ImGuiKey_X] = 'X';
  io.KeyMap[ImGuiKey_Y] = 'Y';
  io.KeyMap[ImGuiKey_Z] = 'Z';
  // Copy and paste reach the system clipboard (ImGui's own is private here).
  io.GetClipboardTextFn = &GetClipboard;
  io.SetClipboardTextFn = &SetClipboard;
  io.ClipboardUserData = nullptr;
  // The atlas is built now, before the first frame, GL or not.
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  // ImGui's NewFrame asserts that the font atlas is built. Asking for the pixels builds it, so
  // frames can run with no texture ever uploaded. The pixels belong to the atlas and are not freed
  // here.
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  frameOpen = false;
  frameRendered = false;
  pressedThisFrame[0] = pressedThisFrame[1] = false;
  releasePending[0] = releasePending[1] = false;
}

void GuiInit() {
  if (!HaveContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(WindowConfig.clientWidth), static_cast<float>(WindowConfig.clientHeight));
  io.DeltaTime = 1.0f / 60.0f;
}

void GuiNewFrame() {
  if (!HaveContext()) return;
  // A frame left open is closed without drawing, since ImGui does not allow a second NewFrame
  // inside it.
  if (frameOpen) GuiEndFrame();
  const bool gl = EditorModeFlag && OpenglSystemInstance && OpenglSystemInstance->WithGL() && platform::Installed() &&
                  platform::Current().HasGLContext();
  // Created on first use, when a GL context is certain to exist. After GuiShutdown the texture id
  // is 0 again, so the next frame makes them anew.
  if (gl && device.fontTexture == 0) GuiCreateDeviceObjects();
  ImGuiIO& io = ImGui::GetIO();
  // The previous frame as the profiler measured it (60 s before the first);
  // ImGui refuses a step of 0.
  io.DeltaTime = Profiler.frame.seconds > 0.0f ? Profiler.frame.seconds : 1.0f / 60.0f;
  const float w = static_cast<float>(WindowConfig.clientWidth), h = static_cast<float>(WindowConfig.clientHeight);
  io.DisplaySize = ImVec2(w > 0.0f ? w : 0.0f, h > 0.0f ? h : 0.0f);
  for (int b = 0; b < 2; ++b) {
    // When a press and its release both arrive before one frame, that frame skips this branch and
    // ImGui sees the button held. The flag is cleared after NewFrame, so the following frame
    // delivers the release.
    if (releasePending[b] && !pressedThisFrame[b]) {
      io.MouseDown[b] = false;
      releasePending[b] = false;
    }
  }
  // The modifiers are taken from the key table that GuiOnEvent fills, so they agree with the other
  // keys of the frame.
  io.KeyCtrl = io.KeysDown[platform::VK_CONTROL];
  io.KeyShift = io.KeysDown[platform::VK_SHIFT];
  io.KeyAlt = false;
  io.KeySuper = false;
  ImGui::NewFrame();
  // Cleared only after NewFrame has read the buttons; any press from here on belongs to the next
  // frame.
  pressedThisFrame[0] = pressedThisFrame[1] = false;
  frameOpen = true;
  frameRendered = false;
}

// Must be called while the frame is open, after the windows have been submitted. The input
// handlers read these three answers until the next call, so they act on the state of the last
// finished frame.
void GuiRecordHover() {
  if (!HaveContext() || !frameOpen) return;
  const ImGuiIO& io = ImGui::GetIO();
  Editor.gui.windowUnderMouse = ImGui::IsWindowHovered(ImGuiHoveredFlags_AnyWindow);
  Editor.gui.wantMouse = io.WantCaptureMouse;
  Editor.gui.wantKeyboard = io.WantCaptureKeyboard;
}

void GuiRender() {
  if (!HaveContext() || !frameOpen) return;
  ImGui::Render();
  frameOpen = false;
  frameRendered = true;
  // Without a drawing GL system or a font texture the frame is still closed by Render, so the
  // pairing with NewFrame holds.
  if (OpenglSystemInstance && OpenglSystemInstance->Drawing() && device.fontTexture != 0) {
    GuiRenderDrawLists(ImGui::GetDrawData());
  }
}

// Ends the frame without producing draw data. Does nothing when no frame is open, so it can follow
// GuiRender.
void GuiEndFrame() {
  if (!HaveContext() || !frameOpen) return;
  ImGui::EndFrame();
  frameOpen = false;
}

// Saves the GL state, uploads and draws each list in turn, then restores the state. It expects the
// objects from GuiCreateDeviceObjects to exist, which GuiRender checks through the font texture.
void GuiRenderDrawLists(ImDrawData* drawData) {
  if (!drawData) return;
  // The size in real pixels: a display of 1280 by 720 with a scale of 2 is drawn into 2560 by
  // 1440.
  const int fbWidth = static_cast<int>(drawData->DisplaySize.x * drawData->FramebufferScale.x);
  const int fbHeight = static_cast<int>(drawData->DisplaySize.y * drawData->FramebufferScale.y);
  if (fbWidth <= 0 || fbHeight <= 0) return;  // minimised: nothing drawn, nothing touched
  // Changes the rectangles in place, so a second pass over the same draw data would scale them
  // twice.
  drawData->ScaleClipRects(drawData->FramebufferScale);

  // Everything the renderer changes, to put back afterwards.
  GLint lastActiveTexture = 0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &lastActiveTexture);
  // Texture and sampler bindings belong to a texture unit. Unit 0 is the one used below, so it is
  // made active before its bindings are read.
  glActiveTexture(GL_TEXTURE0);
  GLint lastProgram = 0, lastTexture = 0, lastSampler = 0, lastArrayBuffer = 0, lastElementBuffer = 0,
        lastVertexArray = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &lastProgram);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  if (samplerObjects) glGetIntegerv(GL_SAMPLER_BINDING, &lastSampler);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &lastElementBuffer);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);
  // The array has two entries because a compatibility context returns a front and a back mode.
  GLint lastPolygonMode[2] = {};
  glGetIntegerv(GL_POLYGON_MODE, lastPolygonMode);
  GLint lastViewport[4] = {}, lastScissor[4] = {};
  glGetIntegerv(GL_VIEWPORT, lastViewport);
  glGetIntegerv(GL_SCISSOR_BOX, lastScissor);
  GLint lastBlendSrcRgb = 0, lastBlendDstRgb = 0, lastBlendSrcAlpha = 0, lastBlendDstAlpha = 0;
  GLint lastBlendEquationRgb = 0, lastBlendEquationAlpha = 0;
  glGetIntegerv(GL_BLEND_SRC_RGB, &lastBlendSrcRgb);
  glGetIntegerv(GL_BLEND_DST_RGB, &lastBlendDstRgb);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &lastBlendSrcAlpha);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &lastBlendDstAlpha);
  glGetIntegerv(GL_BLEND_EQUATION_RGB, &lastBlendEquationRgb);
  glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &lastBlendEquationAlpha);
  const GLboolean lastBlend = glIsEnabled(GL_BLEND);
  const GLboolean lastCull = glIsEnabled(GL_CULL_FACE);
  const GLboolean lastDepth = glIsEnabled(GL_DEPTH_TEST);
  const GLboolean lastScissorTest = glIsEnabled(GL_SCISSOR_TEST);

  SetupRenderState(drawData, fbWidth, fbHeight);
  // ImDrawIdx can be configured as 16 or 32 bits wide, so the GL type is chosen from its size.
  const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int n = 0; n < drawData->CmdListsCount; ++n) {
    const ImDrawList* list = drawData->CmdLists[n];
    // The vertex and index buffers are refilled for each list, so a list's commands must be drawn
    // before the next upload.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (int c = 0; c < list->CmdBuffer.Size; ++c) {
      const ImDrawCmd& cmd = list->CmdBuffer[c];
      if (cmd.UserCallback) {
        // This value is a marker and not a real function; calling it would crash, so it is tested
        // before the call.
        if (cmd.UserCallback == ImDrawCallback_ResetRenderState) {
          SetupRenderState(drawData, fbWidth, fbHeight);
        } else {
          cmd.UserCallback(list, &cmd);
        }
        continue;
      }
      const ImVec4 clip = cmd.ClipRect;
      // An inverted rectangle would also give glScissor a negative size, which is a GL error.
      if (clip.z <= clip.x || clip.w <= clip.y) continue;  // nothing of it is on screen
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // ImGui measures from the top and GL from the bottom. In a buffer 720 high, a clip from y =
      // 100 to 300 starts at 720 - 300 = 420 and is 200 high.
      glScissor(static_cast<int>(clip.x), static_cast<int>(fbHeight - clip.w), static_cast<int>(clip.z - clip.x),
                static_cast<int>(clip.w - clip.y));
      // GL takes a byte offset into the bound element buffer: an index offset of 6 is 12 bytes
      // with 16-bit indices.
      const void* offset = reinterpret_cast<const void*>(static_cast<intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx)));
      // Lists with more vertices than 16-bit indices can reach are split by ImGui into commands
      // with a vertex offset. It does so only when GuiCreateDeviceObjects has announced support,
      // so the plain call below needs no offset.
      if (baseVertexDraws) {
        glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, offset,
                                 static_cast<GLint>(cmd.VtxOffset));
      } else {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType, offset);
      }
    }
  }

  glUseProgram(static_cast<GLuint>(lastProgram));
  // Texture and sampler go back while unit 0 is still active; only then is the caller's unit
  // selected again.
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  if (samplerObjects) glBindSampler(0, static_cast<GLuint>(lastSampler));
  glActiveTexture(static_cast<GLenum>(lastActiveTexture));
  // Restored before the element buffer, because binding that buffer changes whichever vertex array
  // is current. The other order would alter this renderer's own array and not the caller's.
  glBindVertexArray(static_cast<GLuint>(lastVertexArray));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(lastElementBuffer));
  glBlendEquationSeparate(static_cast<GLenum>(lastBlendEquationRgb), static_cast<GLenum>(lastBlendEquationAlpha));
  glBlendFuncSeparate(static_cast<GLenum>(lastBlendSrcRgb), static_cast<GLenum>(lastBlendDstRgb),
                      static_cast<GLenum>(lastBlendSrcAlpha), static_cast<GLenum>(lastBlendDstAlpha));
  auto restore = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
  restore(GL_BLEND, lastBlend);
  restore(GL_CULL_FACE, lastCull);
  restore(GL_DEPTH_TEST, lastDepth);
  restore(GL_SCISSOR_TEST, lastScissorTest);
  glPolygonMode(GL_FRONT_AND_BACK, static_cast<GLenum>(lastPolygonMode[0]));
  glViewport(lastViewport[0], lastViewport[1], lastViewport[2], lastViewport[3]);
  glScissor(lastScissor[0], lastScissor[1], lastScissor[2], lastScissor[3]);
}

// Builds the shader, buffers, vertex layout and font texture, then puts back the texture, array
// buffer and vertex array bindings it replaced. It needs a current GL context; GuiNewFrame calls
// it while there is no font texture.
bool GuiCreateDeviceObjects() {
  GLint lastTexture = 0, lastArrayBuffer = 0, lastVertexArray = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &lastArrayBuffer);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &lastVertexArray);
  baseVertexDraws = GLEW_VERSION_3_2 != 0;
  samplerObjects = GLEW_VERSION_3_3 != 0 || GLEW_ARB_sampler_objects != 0;
  // Tells ImGui that it may emit commands with a vertex offset, which GuiRenderDrawLists then
  // honours.
  if (baseVertexDraws && HaveContext()) ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  delete program;
  program = new Shader("shaders/ImGuiVertShader.vs", "shaders/ImGuiFragShader.fs");
  device.shaderHandle = program->program;
  device.vertHandle = program->vertexShader;
  device.fragHandle = program->fragmentShader;
  device.attribLocationTex = glGetUniformLocation(device.shaderHandle, "Texture");
  device.attribLocationProjMtx = glGetUniformLocation(device.shaderHandle, "ProjMtx");
  device.attribLocationPosition = glGetAttribLocation(device.shaderHandle, "Position");
  device.attribLocationUV = glGetAttribLocation(device.shaderHandle, "UV");
  device.attribLocationColor = glGetAttribLocation(device.shaderHandle, "Color");

  glGenBuffers(1, &device.vboHandle);
  glGenBuffers(1, &device.elementsHandle);
  glGenVertexArrays(1, &device.vaoHandle);
  glBindVertexArray(device.vaoHandle);
  // glVertexAttribPointer records the array buffer bound at that moment, so the buffer must be
  // bound first. The vertex array keeps the layout, and drawing only has to bind it again.
  glBindBuffer(GL_ARRAY_BUFFER, device.vboHandle);
  const GLsizei stride = sizeof(ImDrawVert);
  // A location the linker dropped (-1) is left alone.
  if (device.attribLocationPosition >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(device.attribLocationPosition));
    glVertexAttribPointer(static_cast<GLuint>(device.attribLocationPosition), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
  }
  if (device.attribLocationUV >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(device.attribLocationUV));
    glVertexAttribPointer(static_cast<GLuint>(device.attribLocationUV), 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
  }
  if (device.attribLocationColor >= 0) {
    glEnableVertexAttribArray(static_cast<GLuint>(device.attribLocationColor));
    // Four bytes per colour, normalised, so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(static_cast<GLuint>(device.attribLocationColor), 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
  }
  GuiCreateFontsTexture();

  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(lastArrayBuffer));
  glBindVertexArray(static_cast<GLuint>(lastVertexArray));
  return true;
}

bool GuiCreateFontsTexture() {
  if (!HaveContext()) return false;
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
  GLint lastTexture = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &lastTexture);
  glGenTextures(1, &device.fontTexture);
  glBindTexture(GL_TEXTURE_2D, device.fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The GL name travels through ImGui as a pointer-sized id. GuiRenderDrawLists casts it back when
  // it binds a command's texture.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(device.fontTexture)));
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(lastTexture));
  return true;
}

// Each GL object is released only if its id is set, and the ids are then zeroed. A second call
// does nothing, and neither does a call in a run that never created any GL objects.
void GuiShutdown() {
  if (device.vaoHandle) glDeleteVertexArrays(1, &device.vaoHandle);
  if (device.vboHandle) glDeleteBuffers(1, &device.vboHandle);
  if (device.elementsHandle) glDeleteBuffers(1, &device.elementsHandle);
  device.vaoHandle = device.vboHandle = device.elementsHandle = 0;
  if (device.shaderHandle && device.vertHandle) glDetachShader(device.shaderHandle, device.vertHandle);
  if (device.vertHandle) glDeleteShader(device.vertHandle);
  device.vertHandle = 0;
  if (device.shaderHandle && device.fragHandle) glDetachShader(device.shaderHandle, device.fragHandle);
  if (device.fragHandle) glDeleteShader(device.fragHandle);
  device.fragHandle = 0;
  if (device.shaderHandle) glDeleteProgram(device.shaderHandle);
  device.shaderHandle = 0;
  delete program;
  program = nullptr;
  if (device.fontTexture) {
    glDeleteTextures(1, &device.fontTexture);
    // The atlas would otherwise keep the name of a deleted texture. The context may already be
    // gone at this point, hence the test.
    if (HaveContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
    device.fontTexture = 0;
  }
}

void GuiDestroyContext() {
  // Comes before the context is destroyed, so that the atlas can still be told its texture is
  // gone.
  GuiShutdown();
  if (HaveContext()) {
    if (frameOpen) ImGui::EndFrame();
    ImGui::DestroyContext();
  }
  frameOpen = false;
  frameRendered = false;
}

// Events only update the IO record; ImGui acts on them in the next NewFrame. Without a context
// they are dropped.
void GuiOnEvent(const platform::Event& event) {
  if (!HaveContext()) return;
  ImGuiIO& io = ImGui::GetIO();
  using T = platform::Event::Type;
  switch (event.type) {
    case T::MouseMove:
      io.MousePos = ImVec2(static_cast<float>(event.x), static_cast<float>(event.y));
      break;
    case T::MouseDown:
    case T::MouseUp:
      io.MousePos = ImVec2(static_cast<float>(event.x), static_cast<float>(event.y));
      // Only buttons 0 and 1 are tracked, matching the size of the two flag arrays.
      if (event.button == 0 || event.button == 1) {
        const int b = event.button;
        if (event.type == T::MouseDown) {
          io.MouseDown[b] = true;
          pressedThisFrame[b] = true;
          // A new press cancels a release still waiting from an earlier click, which would
          // otherwise let go of the button while it is held.
          releasePending[b] = false;
        } else if (pressedThisFrame[b]) {
          releasePending[b] = true;  // ImGui sees the press this frame, the release next
        } else {
          io.MouseDown[b] = false;
        }
      }
      break;
    case T::MouseWheel:
      io.MouseWheel += static_cast<float>(event.wheel) * 120.0f / 100.0f;  // a notch of 120 is 1.2
      break;
    case T::Text: {
      // Code points 1 to 0xFFFF are queued; anything else is not.
      const char* s = event.text.c_str();
      const char* end = s + event.text.size();
      while (s < end) {
        unsigned int c = 0;
        const int used = ImTextCharFromUtf8(&c, s, end);
        // A decoder result of zero or less would leave s where it is and the loop would never end.
        if (used <= 0) break;
        s += used;
        if (c >= 1 && c <= 0xFFFF) {
          char one[8] = {};
          // A UTF-8 character takes at most four bytes, so the zeroed array of eight keeps the
          // terminator that the next call relies on.
          std::memcpy(one, s - used, static_cast<size_t>(used));
          io.AddInputCharactersUTF8(one);
        }
      }
      break;
    }
    case T::KeyDown:
    case T::KeyUp:
      // The key code indexes a fixed array, so codes outside it are ignored.
      if (event.vk > 0 && event.vk < static_cast<int>(IM_ARRAYSIZE(io.KeysDown))) {
        io.KeysDown[event.vk] = event.type == T::KeyDown;
      }
      break;
    case T::FocusLost:
      // Releases that happen while another window has the focus do not arrive here, and without
      // this those keys would stay held.
      std::memset(io.KeysDown, 0, sizeof io.KeysDown);
      break;
    default:
      break;
  }
}

void GuiSetMousePos(int x, int y) {
  if (HaveContext()) ImGui::GetIO().MousePos = ImVec2(static_cast<float>(x), static_cast<float>(y));
}

void GuiOnResize(int width, int height) {
  if (HaveContext() && EditorModeFlag) {
    ImGui::GetIO().DisplaySize = ImVec2(static_cast<float>(width), static_cast<float>(height));
  }
}

// Edits a std::string through a fixed buffer of capacity bytes, terminator included, so a capacity
// of 260 holds up to 259 characters. The text is written back only when ImGui reports a change.
bool InputString(const char* label, std::string& text, size_t capacity) {
  std::string buffer = text;
  buffer.resize(capacity, '\0');
  if (!ImGui::InputText(label, buffer.data(), capacity)) return false;
  // Assigning from c_str stops at the first zero and so drops the padding that resize added.
  text = buffer.c_str();
  return true;
}

}  // namespace editor
