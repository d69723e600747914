// The frame's editor windows in their order, the editor's start-up branch and
// what follows the store's sweep.
#include "editor/windows.h"

#include <imgui.h>

#include "core/factory.h"
#include "core/globals.h"
#include "editor/editor.h"
#include "editor/gui.h"
#include "editor/object_list.h"
#include "editor/profiler.h"
#include "render/opengl_system.h"

namespace editor {

void EditorStartup() {
  ResetUndoHistory();
  GuiInit();
  LoadPrefabHotbar();
  ObjectList.Fill();
}

void DrawEditorWindows() {
  if (!ImGui::GetCurrentContext()) return;
  Selected();  // the selection follows its object
  DrawDetailedFPS();
  DrawMainMenuBar();
  DrawControlBar();
  DrawCameraProperties();
  DrawObjectListWindow(Editor.EditorSelection);
  DrawInspectorWindow(Editor.EditorSelection);
  DrawPrefabHotbarWindow();
  DrawSaveAsWindow();
  DrawLoadWindow();
  DrawInternalConsole(Editor.internalConsoleOpen);
  DrawWorldPosTooltip();
  DrawExitPopup();
  DrawAnimatorEdit();
  DrawEventEditor();
  DrawInputSettings();
  if (Editor.styleEditorOpen) {
    if (ImGui::Begin("Style Editor", &Editor.styleEditorOpen)) ImGui::ShowStyleEditor();
    ImGui::End();
  }
  ObjectList.Refilter();
  // The inspector may have replaced objects' components; the selection
  // index is what the frame outlines.
  Selected();
  if (OpenglSystemInstance) OpenglSystemInstance->editorSelection = Editor.EditorSelection;
  GuiRecordHover();
}

void AfterStoreUpdate() {
  if (!EditorModeFlag) return;
  ObjectList.Refilter();
  Selected();
  if (OpenglSystemInstance) OpenglSystemInstance->editorSelection = Editor.EditorSelection;
}

}  // namespace editor
