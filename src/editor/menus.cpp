// The main menu bar, the "Load" and "Save As" windows, "Set Default Scene",
// the window title and the "Exit?" pop-up.
#include <imgui.h>

#include <cstring>
#include <iostream>
#include <fstream>
#include <sstream>
#include <vector>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/log_window.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "editor/object_list.h"
#include "editor/windows.h"
#include "gameplay/ui/main_window.h"
#include "physics/broad_phase.h"
#include "platform/platform.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "scene/path_graph.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

namespace editor {

namespace {

// The console line is written first and without a condition, so the message still leaves a trace
// when no platform is installed to show a box.
void Tell(const std::string& caption, const std::string& text) {
  std::cout << caption << ": " << text << std::endl;
  if (platform::Installed()) platform::Current().MessageBox(caption, text);
}

// Taking the array by reference keeps its size in the type, so sizeof gives 260 and not the size
// of a pointer. strncpy adds no terminator when the name fills the space, hence the explicit zero:
// a name of 300 bytes keeps its first 259.
void CopyName(char (&field)[260], const std::string& name) {
  std::strncpy(field, name.c_str(), sizeof field - 1);
  field[sizeof field - 1] = '\0';
}

}  // namespace

// Guards names that are later joined to a folder or written to the config: "Level.txt" passes,
// "a/Level.txt" and "" do not.
bool PlainFileName(const std::string& name) { return !name.empty() && name.find('/') == std::string::npos; }

std::string ScenesFolder() { return ResourceFolder() + "/Resources/Scenes"; }
std::string SoundsFolder() { return ResourceFolder() + "/Resources/Sounds"; }
// Relative, without the ResourceFolder() prefix of the two folders above.
std::string SpritesFolder() { return "Sprites"; }

// Returns true only with a usable name. With no platform or an empty path, name keeps its old
// value. Otherwise the folder part is cut off, so "/x/Scenes/One.txt" gives "One.txt", and the
// rest is limited to 259 bytes to fit the 260-byte text fields with their terminator.
bool BrowseForFile(const std::string& startFolder, std::string& name) {
  if (!platform::Installed()) return false;
  const std::string path = platform::Current().ChooseFile(startFolder);
  if (path.empty()) return false;
  const size_t slash = path.find_last_of('/');
  name = (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, 259);
  return !name.empty();
}

void SetWindowTitleFor(const std::string& sceneFile) {
  if (platform::Installed()) platform::Current().SetWindowTitle("Korvo Editor - " + sceneFile);
}

void NewScene() {
  if (!FactoryInstance) return;
  // The backup has to come before the load, while the factory still holds the scene that is about
  // to be replaced.
  SaveScene(*FactoryInstance, "Backup_Scene.txt");
  FactoryInstance->LoadScene("EmptyScene.txt", false);
  // Refilter keeps the old rows when the filter text does not compile. Emptying them first makes
  // sure that no row of the previous scene stays listed in that case.
  ObjectList.rows.clear();
  ObjectList.Refilter();
  ResolveSelection();
  ResetUndoHistory();
}

void LoadSceneNow(const std::string& sceneFile) {
  if (!FactoryInstance) return;
  // Set before the load because the load reads it, and "Save" in the File menu later writes to the
  // same name. Without a factory the function has already returned, so name and title stay as they
  // were.
  CurrentSceneFile = sceneFile;
  FactoryInstance->keepNames.clear();
  FactoryInstance->LoadScene(CurrentSceneFile, false);
  ObjectList.Refilter();
  // A selection is an index into the live objects; kept across a load, it would point at whichever
  // new object has that place.
  Select(-1);
  SetWindowTitleFor(sceneFile);
  ResetUndoHistory();
}

bool SaveSceneAs(const std::string& sceneFile) {
  // The name is checked before CurrentSceneFile changes, so a refused name cannot become the
  // target of a later "Save".
  if (!PlainFileName(sceneFile)) {
    Tell("Save As", "A scene name must not be empty or hold \"/\": \"" + sceneFile + "\" is not saved");
    return false;
  }
  if (!FactoryInstance) return false;
  CurrentSceneFile = sceneFile;
  const bool saved = SaveScene(*FactoryInstance, CurrentSceneFile);
  SetWindowTitleFor(sceneFile);
  return saved;
}

// Returns an empty string on success and otherwise the text to show. The file is rebuilt in memory
// and replaced as a whole, so lines with other settings after the fifth are carried over.
std::string SetDefaultScene(const std::string& configPath, const std::string& sceneName) {
  if (!PlainFileName(sceneName)) return "a scene name must not be empty or hold \"/\"";
  // Binary mode hands over line ends unchanged, which is why a trailing carriage return is removed
  // by hand below. The rewritten file ends its lines with a plain newline.
  std::ifstream in(configPath, std::ios::binary);
  if (!in) return configPath + " cannot be read; it is left as it is";
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // The loop above ends the same way at the end of the file and on a read error. Without this test
  // a half-read file would be written back and its remaining lines lost.
  if (in.bad()) return configPath + " cannot be read; it is left as it is";
  in.close();
  // Start-up reads the window from lines 1 to 4 and the start scene from line 5.
  static const char* kDefaults[4] = {"Maximised: 0", "Fullscreen: 0", "Width: 1280", "Height: 720"};
  std::ostringstream out;
  for (size_t i = 0; i < 4; ++i) out << (i < lines.size() ? lines[i] : std::string(kDefaults[i])) << "\n";
  out << "Default Scene: " << sceneName << "\n";
  // Copying resumes at index 5 because the new scene line takes the place of index 4. Later
  // "Default Scene:" lines are dropped so that no second one follows it.
  for (size_t i = 5; i < lines.size(); ++i) {
    if (lines[i].find("Default Scene:") == std::string::npos) out << lines[i] << "\n";
  }
  if (!WriteFileAtomically(configPath, out.str())) return configPath + " cannot be written; it is left as it is";
  return {};
}

// The entries for windows only raise flags in Editor; DrawLoadWindow and DrawSaveAsWindow act on
// theirs when they run. An ImGui menu's End call belongs inside the branch where its Begin
// returned true.
void DrawMainMenuBar() {
  if (!EditorUiVisible || !ImGui::BeginMainMenuBar()) return;
  if (ImGui::BeginMenu("File")) {
    if (ImGui::MenuItem("New Scene")) NewScene();
    if (ImGui::MenuItem("Load")) Editor.loadOpen = true;
    // ImGui only displays the shortcut text; it does not react to the keys. The factory test comes
    // second so that the entry is drawn even without a factory.
    if (ImGui::MenuItem("Save", "CTRL+S") && FactoryInstance) SaveScene(*FactoryInstance, CurrentSceneFile);
    if (ImGui::MenuItem("Save As...")) Editor.saveAsOpen = true;
    if (ImGui::BeginMenu("Set Default Scene")) {
      ImGui::InputText("Default Scene", Editor.defaultSceneName, sizeof Editor.defaultSceneName);
      if (ImGui::Button("Set")) {
        const std::string problem = SetDefaultScene("config.txt", Editor.defaultSceneName);
        if (!problem.empty()) Tell("Set Default Scene", problem);
      }
      ImGui::SameLine();
      std::string chosen;
      if (ImGui::Button("Browse") && BrowseForFile(ScenesFolder(), chosen)) CopyName(Editor.defaultSceneName, chosen);
      ImGui::EndMenu();
    }
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Debug")) {
    ImGui::MenuItem("Basic FPS", nullptr, &ShowBasicFps);
    ImGui::MenuItem("Detailed FPS", nullptr, &DetailedFpsOpen);
    // No console window is made here: the entry only keeps its flag.
    if (ImGui::MenuItem("Debug Console", nullptr, !ConsoleHidden)) ConsoleHidden = !ConsoleHidden;
    if (OpenglSystemInstance) ImGui::MenuItem("Debug Drawing", nullptr, &OpenglSystemInstance->debugDrawing);
    ImGui::MenuItem("Internal Console", nullptr, &Editor.internalConsoleOpen);
    ImGui::MenuItem("Mouse World Pos", nullptr, &Editor.mouseWorldPos);
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("New...")) {
    if (ImGui::MenuItem("Animation")) {
      Editor.animIsNew = true;
      Editor.newAnimation = std::make_unique<SpriteRenderer>();
      Editor.animOwner.Reset();
      Editor.animatorEditOpen = true;
    }
    if (ImGui::MenuItem("Game Object") && FactoryInstance) {
      GameObject* object = FactoryInstance->CreateEmptyObject();
      object->m_IsActive = 1;
      // The new object starts at the camera's position, and its bounds are synced after the move.
      object->transform->position = Vec2(CameraState.x, CameraState.y);
      object->SyncBounds();
    }
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("AI")) {
    if (ImGui::MenuItem("Write Map")) WritePathfindingData();
    if (ImGui::MenuItem("Clear Map")) ClearEditorPathGraph();
    ImGui::EndMenu();
  }
  if (ImGui::BeginMenu("Settings")) {
    if (ImGui::BeginMenu("Collision")) {
      ImGui::Text("Collision Grid Cell Size");
      // The range of 1 to 1000 limits dragging alone. A number typed in after a Ctrl+click can
      // fall outside it, so the lower end is checked again.
      ImGui::DragInt("##cellsize", &CollisionGridCellSize, 1.0f, 1, 1000, "%d");
      // The grid cannot divide the world into cells of 0.
      if (CollisionGridCellSize < 1) CollisionGridCellSize = 1;
      ImGui::EndMenu();
    }
    if (ImGui::BeginMenu("Snapping")) {
      ImGui::Text("Snap to Value: ");
      static const char* kSteps[4] = {"1", "0.5", "0.25", "0.125"};
      for (int i = 0; i < 4; ++i) {
        // Bit i stands for a step of 1 / (1 << i): i = 2 gives the value 4 and the step 0.25. A
        // click replaces the whole value, so one step is set at a time.
        if (ImGui::Selectable(kSteps[i], (Editor.snapping & (1 << i)) != 0)) {
          Editor.snapping = static_cast<signed char>(1 << i);
        }
      }
      ImGui::EndMenu();
    }
    if (ImGui::MenuItem("Input")) Editor.inputSettingsOpen = true;
    if (ImGui::BeginMenu("Skybox Color")) {
      ImGui::ColorEdit4("Color", Editor.skyboxColor,
                        ImGuiColorEditFlags_Float | ImGuiColorEditFlags_HDR | ImGuiColorEditFlags_AlphaPreview |
                            ImGuiColorEditFlags_NoOptions);
      ImGui::EndMenu();
    }
    if (ImGui::MenuItem("Editor Style")) Editor.styleEditorOpen = true;
    ImGui::EndMenu();
  }
  ImGui::EndMainMenuBar();
}

void DrawLoadWindow() {
  if (!Editor.loadOpen) return;
  ImGui::SetNextWindowSize(ImVec2(0.0f, 0.0f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Load", &Editor.loadOpen, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize)) {
    // Offers the current scene's name as a start; the test for an empty field keeps this from
    // overwriting typed text on the next frame.
    if (!CurrentSceneFile.empty() && Editor.loadName[0] == '\0') CopyName(Editor.loadName, CurrentSceneFile);
    ImGui::InputText("##load", Editor.loadName, sizeof Editor.loadName);
    ImGui::SameLine();
    std::string chosen;
    // Picking a file loads it at once. If the file dialog gives no name, the window stays open.
    if (ImGui::Button("Browse") && BrowseForFile(ScenesFolder(), chosen)) {
      CopyName(Editor.loadName, chosen);
      LoadSceneNow(chosen);
      Editor.loadOpen = false;
    }
    if (ImGui::Button("Cancel")) Editor.loadOpen = false;
  }
  // Unlike menus and pop-ups, a window needs its End call even when Begin returned false.
  ImGui::End();
}

void DrawSaveAsWindow() {
  if (!Editor.saveAsOpen) return;
  ImGui::SetNextWindowSize(ImVec2(0.0f, 0.0f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Save As", &Editor.saveAsOpen, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize)) {
    if (!CurrentSceneFile.empty() && Editor.saveAsName[0] == '\0') CopyName(Editor.saveAsName, CurrentSceneFile);
    ImGui::InputText("##saveas", Editor.saveAsName, sizeof Editor.saveAsName);
    ImGui::SameLine();
    std::string chosen;
    if (ImGui::Button("Browse") && BrowseForFile(ScenesFolder(), chosen)) CopyName(Editor.saveAsName, chosen);
    // The window closes only after a successful save, so a refused name stays in the field to be
    // corrected.
    if (ImGui::Button("Save") && SaveSceneAs(Editor.saveAsName)) Editor.saveAsOpen = false;
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) Editor.saveAsOpen = false;
  }
  ImGui::End();
}

void DrawExitPopup() {
  // The request is turned into an open pop-up before BeginPopupModal looks for it. Both buttons
  // must clear exitRequest, or the pop-up would open again on the next frame.
  if (Editor.exitRequest) ImGui::OpenPopup("Exit?");
  if (ImGui::BeginPopupModal("Exit?", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
    ImGui::Text("Are you sure you want to exit? \n All unsaved changes will be lost.");
    ImGui::Separator();
    if (ImGui::Button("OK", ImVec2(100.0f, 0.0f))) {
      Editor.exitRequest = false;
      CloseMainWindow();  // the window's close path: the backup scene, then the quit
      ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(100.0f, 0.0f))) {
      Editor.exitRequest = false;
      ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
  }
}

}  // namespace editor
