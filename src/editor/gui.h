// The layer between Dear ImGui and the program: the context made at every
// start-up, ImGui's input record filled from the platform's events, and the
// OpenGL renderer of its draw data. It holds no editor logic.
//
// In both modes a frame is started every frame (GuiNewFrame); in the game it
// is closed without drawing (EndFrame) and no layout file is kept. In editor
// mode the draw data is rendered at the end of the render frame, and the GL
// state the renderer changes is put back as it found it.
//
// Calls: ImGui, GL, the platform (clipboard, GL context), the profiler.
// Called by: app (start-up, the frame, shut-down), the render frame's editor hook.
#pragma once

#include <string>

struct ImDrawData;
namespace platform {
struct Event;
}

namespace editor {

// A fresh ImGui context (the old one destroyed), its font atlas built (no GL
// needed), key map, clipboard over the platform; "imgui.ini" only in editor mode.
void GuiCreateContext(bool editorMode);
// Editor start-up: display size and the first time step.
void GuiInit();
// Every frame: device objects on first use (editor mode with GL), time step
// from the profiler, modifier keys, ImGui::NewFrame.
void GuiNewFrame();
// Records what the GUI wants for the next frame's events: whether a window is
// under the mouse, whether it captures the mouse or the keyboard.
void GuiRecordHover();
// The render frame's editor hook: ImGui::Render, then its draw data drawn
// when the frame draws.
void GuiRender();
// After the render frame: a frame nothing rendered is ended (ImGui::EndFrame).
void GuiEndFrame();
// Draws a frame's draw data with our GL program; nothing for a 0 x 0 display.
void GuiRenderDrawLists(ImDrawData* drawData);
bool GuiCreateDeviceObjects();
bool GuiCreateFontsTexture();
// Frees the GL objects (each once; a second call frees nothing).
void GuiShutdown();
// GuiShutdown, then the context goes.
void GuiDestroyContext();
// One platform event into ImGui's input record.
void GuiOnEvent(const platform::Event& event);
// Moves ImGui's mouse position (the Shift snap does).
void GuiSetMousePos(int x, int y);
// The display size follows the window.
void GuiOnResize(int width, int height);

// What the glue holds, for tests.
struct GuiDeviceState {
  unsigned int shaderHandle = 0, vertHandle = 0, fragHandle = 0;
  int attribLocationTex = 0, attribLocationProjMtx = 0;
  int attribLocationPosition = 0, attribLocationUV = 0, attribLocationColor = 0;
  unsigned int vboHandle = 0, elementsHandle = 0, vaoHandle = 0;
  unsigned int fontTexture = 0;
};
const GuiDeviceState& GuiDevice();
bool GuiFrameRendered();

// A text field over a std::string, `capacity` bytes with the terminator;
// true when the text changed.
bool InputString(const char* label, std::string& text, size_t capacity);

}  // namespace editor
