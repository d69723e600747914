// Editor state: the selection, clipboard, pick stack, armed prefab and the
// flags the scene-view input reads and writes. In the game (editor mode off)
// only the left-click pick, the wheel zoom and the editor-windows toggle run.
//
// Calls: core (the store, the camera). Called by: app (the frame's input
// dispatch), the editor windows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/handle.h"
#include "core/vec2.h"

struct EditorStateRecord {
  int EditorSelection = -1;   // index into the live list, -1 for none
  ObjectHandle clipboard;     // the copied object (a handle: it may be swept)
  ObjectHandle dragWidget;
  bool widgetHover = false;
  bool widgetDrag = false;
  bool mouseOverSelection = false;
  std::vector<std::pair<ObjectHandle, int>> pickStack;
  bool pickCycle = false;
  int pickCycleIndex = 0;
  bool playMode = false;
  signed char gridDivisions = 1;
  bool exitRequest = false;
  bool editorWindows = true;
  float skybox[3] = {0.0f, 0.0f, 0.0f};
  // Prefab hotbar.
  int armedPrefab = -1;
  std::string armedPrefabName;
  bool keepArmed = false;
  // The mouse in window pixels, y down.
  int mouseX = 0, mouseY = 0;
};

extern EditorStateRecord Editor;

namespace editor {

// Window pixels <-> world units through the camera (W / view width pixels per unit).
Vec2 ScreenToWorld(int x, int y);
Vec2 WorldToScreen(Vec2 world);

// The objects of the object list whose transform box holds the point, by
// sprite order; the same stack again cycles. -1 when nothing is there (the
// object list is empty in the game).
int PickObjectAt(Vec2 world);

// The window paths that run in the game too.
void OnMouseWheel(int notches);
void OnLeftButtonDown(bool guiUnderMouse);
void OnKeyDown(int vk);

void Reset();

}  // namespace editor
