// Play mode (Start, Pause, Stop from a snapshot of the scene), the "Control
// Bar", "Camera Properties" and the world-position tooltip.
#include <imgui.h>

#include "core/camera_state.h"
#include "core/event_handler.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "editor/editor.h"
#include "editor/object_list.h"
#include "editor/windows.h"
#include "render/opengl_system.h"
#include "scene/scene_file.h"

namespace editor {

// Takes the snapshot that StopPlayMode later restores. The guard matters because a second Start
// during play would overwrite that snapshot with the half-played scene.
void StartPlayMode() {
  if (Editor.playing || !FactoryInstance) return;
  GameTime.timeScale = 1.0f;
  // Index -1 stands for no selection, so play begins with nothing selected.
  Select(-1);
  // Camera, shake, scene file and keepNames live outside the objects, so they are saved
  // separately. All four must be read before play can change them.
  Editor.playCamera = CameraState;
  Editor.playShake = CameraShake;
  Editor.playSceneFile = CurrentSceneFile;
  Editor.playKeepNames = FactoryInstance->keepNames;
  // The last snapshot is freed, not dropped.
  Editor.playObjects.Clear();
  Editor.playObjects.objects.reserve(FactoryInstance->liveObjects.size());
  // Each live object is duplicated into the snapshot, and the originals stay in the live list and
  // are the ones that play.
  for (GameObject* object : FactoryInstance->liveObjects) Editor.playObjects.objects.push_back(object->Instantiate());
  Editor.playing = true;
  // Two flags carry the play state and must change together: Editor.playing guards the functions
  // here, and EditorPlaying is the global one.
  EditorPlaying = 1;
}

// Switches the time scale between zero and its last positive value. With a scale of 0.5, the first
// call stores 0.5 and sets 0, and the second puts 0.5 back. Outside play it does nothing, so it
// cannot start time in a stopped scene.
void TogglePause() {
  if (!Editor.playing) return;
  if (GameTime.timeScale > 0.0f) {
    Editor.savedTimeScale = GameTime.timeScale;
    GameTime.timeScale = 0.0f;
  } else if (GameTime.timeScale == 0.0f) {
    GameTime.timeScale = Editor.savedTimeScale;
  }
}

// Discards the played scene and rebuilds the one StartPlayMode saved. Objects are cleared first,
// then queued work, and only then are the copies made, so nothing from play mixes with the
// restored scene. Without a running play there is no state to return from, hence the guard.
void StopPlayMode() {
  if (!Editor.playing || !FactoryInstance) return;
  Factory& f = *FactoryInstance;
  // The restored scene stands still at scale 0 until StartPlayMode sets it to 1 again.
  GameTime.timeScale = 0.0f;
  CameraState = Editor.playCamera;
  CameraShake = Editor.playShake;
  // Must be compared before the next line overwrites CurrentSceneFile, or the change would go
  // unnoticed.
  const bool sceneChanged = CurrentSceneFile != Editor.playSceneFile;
  CurrentSceneFile = Editor.playSceneFile;
  // Every object goes through the physics world, so no body or contact stays.
  for (GameObject* object : f.liveObjects) object->m_IsActive = 0;
  f.DestroyInactiveObjects(true);
  f.FreeRetiredObjects();
  // Spawns still waiting from play would otherwise appear in the restored scene.
  f.delayedSpawns.clear();
  // A scene switch asked for during play would replace the restored scene.
  f.pendingSceneSwitch = false;
  f.pendingSceneName.clear();
  f.keepNames = Editor.playKeepNames;
  // The snapshot keeps its own copies, so the next Start can return here again.
  for (GameObject* object : Editor.playObjects.objects) BindReceivers(*f.InstantiateCopy(*object));
  // Pathfinding data belongs to a scene file, so it is reloaded only when play ended in a
  // different scene from the one it began in.
  if (sceneChanged) LoadPathfindingData(CurrentSceneFile);
  Select(-1);
  Editor.playing = false;
  EditorPlaying = 0;
  // The rows still hold handles to the destroyed objects, so the list is built again from the
  // restored ones.
  ObjectList.Refilter();
}

void DrawControlBar() {
  if (!EditorUiVisible) return;
  const float W = static_cast<float>(WindowConfig.clientWidth);
  ImGui::SetNextWindowPos(ImVec2(0.0f, 20.0f), ImGuiCond_Once);
  // The size is set every frame so that the bar follows the client width, while the position is
  // set just once.
  ImGui::SetNextWindowSize(ImVec2(W, 30.0f), ImGuiCond_Always);
  if (ImGui::Begin("Control Bar", &EditorUiVisible,
                   ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove)) {
    ImGui::Columns(3, "controls", true);
    // The middle column is 160 pixels wide and centred: a client width of 1280 puts its edges at
    // 560 and 720.
    ImGui::SetColumnOffset(1, W / 2.0f - 80.0f);
    ImGui::SetColumnOffset(2, W / 2.0f + 80.0f);
    ImGui::NextColumn();
    if (ImGui::Button("Start")) StartPlayMode();
    ImGui::SameLine();
    if (ImGui::Button("Pause")) TogglePause();
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("Toggle to Pause/Unpause");
    ImGui::SameLine();
    if (ImGui::Button("Stop")) StopPlayMode();
    ImGui::NextColumn();
    // The offset counts from the column's left edge, so the buttons begin about 200 pixels before
    // the right border. At width 1280 that is 720 + 360 = 1080.
    ImGui::SameLine(W / 2.0f - 280.0f);
    if (ImGui::Button("Layer")) ImGui::OpenPopup("Layer List");
    if (ImGui::BeginPopup("Layer List")) {
      ImGui::Text("Layers");
      ImGui::Separator();
      bool changed = false;
      // The loop binds by reference, so a ticked box writes straight into LayerVisibility.
      for (auto& [layer, shown] : LayerVisibility) {
        bool ticked = shown != 0;
        const std::string label = std::to_string(layer);
        if (ImGui::Checkbox(label.c_str(), &ticked)) {
          shown = ticked ? 1 : 0;
          changed = true;
        }
      }
      // The object list's rows depend on which layers are shown. One refilter after the loop
      // covers every box.
      if (changed) ObjectList.Refilter();
      ImGui::EndPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cam Prop")) Editor.camPropOpen = !Editor.camPropOpen;
    ImGui::SameLine();
    ImGui::Text("FPS: %.1f", ImGui::GetIO().Framerate);
    ImGui::Columns(1);
  }
  // ImGui needs End even when Begin returned false, so it stays outside the if.
  ImGui::End();
}

void DrawCameraProperties() {
  if (!EditorUiVisible || !Editor.camPropOpen) return;
  const float W = static_cast<float>(WindowConfig.clientWidth), H = static_cast<float>(WindowConfig.clientHeight);
  if (Editor.placeCamProps) {
    // Bottom right corner: a 1280 by 720 client area gives 870, 545. The flag is cleared
    // afterwards so that the user can move the window.
    ImGui::SetNextWindowPos(ImVec2(W - 410.0f, H - 175.0f));
    Editor.placeCamProps = false;
  }
  ImGui::SetNextWindowSize(ImVec2(410.0f, 175.0f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Camera Properties", &Editor.camPropOpen)) {
    float position[2] = {CameraState.x, CameraState.y};
    if (ImGui::InputFloat2("Camera Position", position)) {
      CameraState.x = position[0];
      CameraState.y = position[1];
    }
    ImGui::InputFloat("Move Speed", &CameraState.moveSpeed, 1.0f, 10.0f, "%f");
    ImGui::InputFloat("Units In View (X)", &CameraState.viewWidth, 1.0f, 10.0f, "%f");
    // Written as a negated comparison so that NaN, which fails every comparison, also becomes 1.
    if (!(CameraState.viewWidth >= 1.0f)) CameraState.viewWidth = 1.0f;
    bool grid = CameraState.gridOn != 0;
    if (ImGui::Checkbox("Grid", &grid)) CameraState.gridOn = grid ? 1 : 0;
    ImGui::InputInt("Grid Unit Scale", &CameraState.gridUnit, 1, 100);
    // Typed values of zero or below become 1, which keeps the grid unit positive.
    if (CameraState.gridUnit <= 0) CameraState.gridUnit = 1;
    ImGui::ColorEdit4("Color", CameraState.gridColour, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaPreview);
  }
  ImGui::End();
}

void DrawWorldPosTooltip() {
  if (!Editor.mouseWorldPos || !EditorUiVisible) return;
  const Vec2 w = ScreenToWorld(Editor.mouseX, Editor.mouseY);
  ImGui::SetTooltip("World Pos: %.2f, %.2f", w.x, w.y);
}

}  // namespace editor
