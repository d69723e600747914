// The editor's windows, drawn every frame in editor mode in a fixed order
// (DrawEditorWindows), and the operations behind their buttons that tests
// and the frame call directly.
//
// Calls: the editor record, the store and the scene files, ImGui.
// Called by: app (start-up's editor branch, the frame, shut-down).
#pragma once

#include <string>

namespace editor {

// Start-up's editor branch, after the start scene and its textures: undo
// history, ImGui's input record, the prefab hotbar, the object list.
void EditorStartup();
// Every frame in editor mode: the windows in their order, then the object
// list is refiltered and the GUI's hover answers are recorded.
void DrawEditorWindows();
// After the store's end-of-frame sweep: rows and selection follow the list.
void AfterStoreUpdate();

void DrawMainMenuBar();
void DrawControlBar();
void DrawCameraProperties();
void DrawWorldPosTooltip();
void DrawSaveAsWindow();
void DrawLoadWindow();
void DrawExitPopup();
void DrawInspectorWindow(int selection);
void DrawAnimatorEdit();
void DrawEventEditor();
void DrawInputSettings();
void DrawInternalConsole(bool& open);

// File > New Scene, the Load window's load, Save As: what the buttons do.
void NewScene();
void LoadSceneNow(const std::string& sceneFile);
bool SaveSceneAs(const std::string& sceneFile);
void SetWindowTitleFor(const std::string& sceneFile);

// The "Set Default Scene" rewrite of the configuration: line 5 becomes
// "Default Scene: " + name (lines 1 to 4 kept, missing ones given their
// defaults; later lines holding "Default Scene:" dropped), written through
// a temporary file and a rename. An unreadable file is left alone. Returns
// an empty text on success, else what went wrong.
std::string SetDefaultScene(const std::string& configPath, const std::string& sceneName);

// The file chooser started in `startFolder`: true with the chosen file's
// name (no folder, at most 259 characters) in `name`.
bool BrowseForFile(const std::string& startFolder, std::string& name);

// "Load"/"Save As"/"Set Default Scene" start here.
std::string ScenesFolder();
std::string SoundsFolder();
std::string SpritesFolder();

// The animation record the "Animator Edit" window works on this frame: the
// new one, or the entry of the owner's animator; null when it is gone.
class SpriteRenderer* AnimationBeingEdited();

// A scene, prefab or animation name the editor writes must be a plain name.
bool PlainFileName(const std::string& name);

}  // namespace editor
