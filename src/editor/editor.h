// Editor state and the scene-view input dispatch: the selection, clipboard,
// pick stack, drag widgets, undo history, armed prefab, and what the mouse
// and keys do to them. In the game (editor mode off) only the left-click pick,
// the wheel zoom and the editor-windows toggle run.
//
// Calls: core (the store, the camera, input), scene, render and audio (file
// drops). Called by: app (the frame's input dispatch and its editor block),
// the editor windows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/handle.h"
#include "core/vec2.h"

class GameObject;

// What the user-interface layer knows of the mouse; until the editor's
// windows exist nothing wants the mouse or keyboard and no window is under it.
struct GuiInputRecord {
  bool wantMouse = false;
  bool wantKeyboard = false;
  bool windowUnderMouse = false;
  bool leftDown = false;
  bool leftReleased = false;      // this frame
  bool leftDoubleClicked = false; // this frame
  int clickedX = 0, clickedY = 0; // where the left button last went down
  double lastClickMs = -1e9;
  float dragThreshold = 6.0f;     // pixels
};

struct EditorStateRecord {
  int EditorSelection = -1;   // index into the live list, -1 for none
  ObjectHandle clipboard;     // the copied object (a handle: it may be swept)
  ObjectHandle dragWidget;
  int widgetKind = 0;         // 0 scale, 1 rotation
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
  bool objectListFocused = false;
  float skybox[3] = {0.0f, 0.0f, 0.0f};
  // Prefab hotbar.
  int armedPrefab = -1;
  std::string armedPrefabName;
  bool keepArmed = false;
  // The mouse in window pixels, y down.
  int mouseX = 0, mouseY = 0;
  GuiInputRecord gui;
  // Snapshots of the live objects, newest last; each copy is owned here.
  std::vector<std::vector<GameObject*>> undoHistory;
};

extern EditorStateRecord Editor;

namespace editor {

// Window pixels <-> world units through the camera (W / view width pixels per unit).
Vec2 ScreenToWorld(int x, int y);
Vec2 WorldToScreen(Vec2 world);
// The object's transform box (half extents swapped at odd quarter turns) holds the point.
bool BoxHolds(const GameObject& object, Vec2 point);

// The objects of the object list whose box holds the point, highest sprite
// sorting order first; the same stack again keeps the current choice. -1
// when nothing is there (the object list is empty in the game).
int PickObjectAt(Vec2 world);
void CheckMouseOverSelection();
void SpawnDragWidget(int kind, bool down, int selection);
void DragWidget(int selection);
void PushUndoSnapshot();
void ResetUndoHistory();
void Undo();

// The frame's editor block (editor mode only), before the logic.
void SceneViewInput();

// The window's input paths. Those without an editor test run in the game.
void OnMouseMove(int x, int y);
void OnMouseWheel(int notches);
void OnLeftButtonDown();
void OnLeftButtonUp();
void OnKeyDown(int vk);
void OnKeyUp(int vk);
void OnFileDropped(const std::string& path);
// Start of each frame: per-frame mouse flags are cleared.
void BeginFrame();

void Reset();

}  // namespace editor
