#include "editor/editor.h"

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/transform.h"
#include "platform/platform.h"

EditorStateRecord Editor;

namespace editor {

namespace {
// Guards the pixels-per-unit division against a zero view width.
float PixelsPerUnit() {
  const float width = CameraState.viewWidth > 0.0f ? CameraState.viewWidth : 1.0f;
  return static_cast<float>(WindowConfig.clientWidth) / width;
}
}  // namespace

Vec2 ScreenToWorld(int x, int y) {
  const float p = PixelsPerUnit();
  const int halfW = WindowConfig.clientWidth / 2, halfH = WindowConfig.clientHeight / 2;
  return Vec2(static_cast<float>(x - halfW) / p + CameraState.x, CameraState.y - static_cast<float>(y - halfH) / p);
}

Vec2 WorldToScreen(Vec2 world) {
  const float p = PixelsPerUnit();
  const int halfW = WindowConfig.clientWidth / 2, halfH = WindowConfig.clientHeight / 2;
  return Vec2((world.x - CameraState.x) * p + static_cast<float>(halfW),
              static_cast<float>(halfH) - (world.y - CameraState.y) * p);
}

int PickObjectAt(Vec2 world) {
  // The object list is filled only in editor mode; in the game it is empty.
  if (!EditorModeFlag) {
    Editor.pickStack.clear();
    Editor.pickCycle = false;
    Editor.pickCycleIndex = 0;
    return -1;
  }
  return -1;
}

void OnMouseWheel(int notches) {
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
    if (notches > 0) {
      CameraState.viewWidth -= 1.0f;
      if (CameraState.viewWidth <= 0.0f) CameraState.viewWidth = 1.0f;
    } else {
      CameraState.viewWidth += 1.0f;
    }
  }
}

void OnLeftButtonDown(bool guiUnderMouse) {
  if (guiUnderMouse || Editor.widgetHover) return;
  const Vec2 point = ScreenToWorld(Editor.mouseX, Editor.mouseY);
  if (Editor.armedPrefab != -1 && FactoryInstance) {
    GameObject* placed = FactoryInstance->Instantiate(Editor.armedPrefabName);
    if (placed->transform) placed->transform->position = point;
    Editor.EditorSelection = static_cast<int>(FactoryInstance->liveObjects.size()) - 1;
    if (!Editor.keepArmed) {
      Editor.armedPrefab = -1;
      Editor.armedPrefabName.clear();
    }
    return;
  }
  Editor.EditorSelection = PickObjectAt(point);
}

void OnKeyDown(int vk) {
  if (vk == platform::VK_OEM_3) Editor.editorWindows = !Editor.editorWindows;
}

void Reset() { Editor = EditorStateRecord{}; }

}  // namespace editor
