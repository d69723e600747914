// "Animator Edit" (one sprite-sheet animation, saved as an animation file),
// "Input Settings" (the input axes, in memory) and "Event Editor" (a new
// sender or receiver for the selected object).
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <vector>

#include "core/event_handler.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/mono_behaviour.h"
#include "editor/editor.h"
#include "editor/gui.h"
#include "editor/object_list.h"
#include "editor/profiler.h"
#include "editor/windows.h"
#include "platform/platform.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"
#include "scene/resource_folders.h"

namespace editor {

namespace {

// Gives 0 both when there is no factory yet and when the name has no loaded texture, so callers
// need no separate check.
int TextureIdOf(const std::string& name) {
  if (!FactoryInstance) return 0;
  auto it = FactoryInstance->textureIds.find(name);
  return it == FactoryInstance->textureIds.end() ? 0 : it->second;
}

// The width left over beside the prefab hotbar. For a client width of 1600 with the hotbar in
// place, 1600 - 1200 leaves 400; the windows below use it to open to the left of that strip.
float InspectorWidth() {
  const float W = static_cast<float>(WindowConfig.clientWidth);
  return W - (PrefabHotbar.place ? W * 75.0f / 100.0f : PrefabHotbar.size[0]);
}

// A refused name is reported and leaves the window open for another try. The record takes the
// typed name only after the check, so a refusal does not change it.
void SaveEditedAnimation(SpriteRenderer& record) {
  if (!PlainFileName(Editor.animName)) {
    const std::string text = "An animation name must not be empty or hold \"/\": \"" + Editor.animName + "\" is not saved";
    std::cout << text << std::endl;
    if (platform::Installed()) platform::Current().MessageBox("Animator Edit", text);
    return;
  }
  record.animName = Editor.animName;
  if (FactoryInstance) SaveAnimation(*FactoryInstance, Editor.animName, record);
  Editor.animatorEditOpen = false;
}

// One step of the preview, on the profiler's frame time.
void StepPreview(SpriteRenderer& r) {
  if (!r.animate) return;
  r.elapsed += Profiler.frame.seconds;
  if (r.elapsed >= r.frameTime) {
    // The column wraps after the last frame: with 4 frames, column 3 is followed by 0. Play Once
    // is not consulted, so the preview loops regardless.
    r.frameColumn = r.frameColumn + 1 > r.frameCount - 1 ? 0 : r.frameColumn + 1;
    // Restarting from zero drops any time left over, so a slow frame advances the preview by one
    // column at most.
    r.elapsed = 0.0f;
  }
}

// Destroys a sender that was never handed to an object, then closes the window. After a successful
// add the sender has been released and this must not be used.
void EndSender() {
  Editor.eventSender.reset();
  Editor.eventEditorOpen = false;
}

}  // namespace

// Finds the record afresh on each call, through the object's handle and the animation's key,
// instead of keeping a pointer that could outlive its object. The result is null when either is
// gone, and the caller does not own it.
SpriteRenderer* AnimationBeingEdited() {
  if (Editor.animIsNew) return Editor.newAnimation.get();
  GameObject* owner = Editor.animOwner.Get();
  if (!owner || !owner->animator) return nullptr;
  auto it = owner->animator->animations.find(Editor.animKey);
  return it == owner->animator->animations.end() ? nullptr : it->second;
}

void DrawAnimatorEdit() {
  if (!Editor.animatorEditOpen || !EditorUiVisible) return;
  SpriteRenderer* record = AnimationBeingEdited();
  if (!record) {
    Editor.animatorEditOpen = false;  // its object or its entry is gone
    return;
  }
  SpriteRenderer& r = *record;
  // With a client width of 1600 and an inspector of 400 the window opens at x = 500. The position
  // is set again at each appearance, while the size below is only a first default that the user's
  // own resizing replaces.
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(WindowConfig.clientWidth) - InspectorWidth() - 700.0f, 60.0f),
                          ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(700.0f, 400.0f), ImGuiCond_FirstUseEver);
  if (!ImGui::Begin("Animator Edit", &Editor.animatorEditOpen)) {
    // ImGui needs End for every Begin, even when Begin returns false for a collapsed window.
    ImGui::End();
    return;
  }
  // The texture id is looked up again from the file name whenever the window appears, so the
  // preview does not depend on an id stored earlier.
  if (ImGui::IsWindowAppearing()) r.textureId = static_cast<uint32_t>(TextureIdOf(r.spriteFile));

  const float width = ImGui::GetContentRegionAvail().x * 0.6f;
  ImGui::BeginChild("Ani Image", ImVec2(width, 400.0f), true);
  // Size of one cell in texture coordinates. With 4 columns fx is 0.25, so column 2 spans 0.5 to
  // 0.75. A zero count falls back to the whole sheet instead of dividing by zero.
  const float fx = r.columns != 0.0f ? 1.0f / r.columns : 1.0f;
  const float fy = r.rows != 0.0f ? 1.0f / r.rows : 1.0f;
  const float u = static_cast<float>(r.frameColumn), v = static_cast<float>(r.rowOffset + r.animationRow);
  ImVec2 a(u * fx, v * fy), b((u + 1.0f) * fx, (v + 1.0f) * fy);
  if (r.flipY) std::swap(a, b);
  ImGui::Image(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(r.textureId)), ImVec2(width, 400.0f), a, b,
               ImVec4(r.colour[0], r.colour[1], r.colour[2], r.colour[3]));
  // Runs after the image is drawn, so a new column first shows on the next frame.
  StepPreview(r);
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("Ani Properties", ImVec2(0.0f, 400.0f), false);
  InputString("Animation Name", Editor.animName, 260);
  ImGui::ColorEdit4("Color", r.colour, ImGuiColorEditFlags_Float | ImGuiColorEditFlags_AlphaPreview);
  if (ImGui::InputInt("Sorting Order", &r.sortingLayerId, 1, 100) && r.sortingLayerId < 0) r.sortingLayerId = 0;
  // The box edits a throwaway copy: typing in it changes nothing, and only Browse sets the sprite.
  std::string shown = r.spriteFile;
  InputString("Sprite", shown, 260);
  ImGui::SameLine();
  std::string chosen;
  // The file dialog opens only on a click, and a false result leaves both file and texture as they
  // were.
  if (ImGui::Button("Browse") && BrowseForFile(SpritesFolder(), chosen)) {
    r.spriteFile = chosen;
    r.textureId = static_cast<uint32_t>(TextureIdOf(chosen));
  }
  ImGui::Checkbox("Flip X", &r.flipX);
  ImGui::SameLine();
  ImGui::Checkbox("Flip Y", &r.flipY);
  ImGui::Checkbox("Animate", &r.animate);
  ImGui::SameLine();
  ImGui::Checkbox("Play Once", &r.playOnce);
  // Edits two floats starting at columns, so rows must stay declared directly after it.
  ImGui::DragFloat2("Sheet Size", &r.columns, 1.0f, 0.001f, 1.0e6f, "%.3f");
  // ImGui lets a number typed into a drag box pass the drag limits, so the lower bounds are
  // enforced again here; the limits of the two drags below are worked out from these values.
  r.columns = std::max(r.columns, 0.001f);
  r.rows = std::max(r.rows, 0.001f);
  ImGui::DragInt("Animation Row", &r.animationRow, 1.0f, 0, std::max(0, static_cast<int>(r.rows) - 1));
  ImGui::DragInt("Frames in Row", &r.frameCount, 1.0f, 1, std::max(1, static_cast<int>(r.columns)));
  if (r.frameCount < 1) r.frameCount = 1;
  // Equal minimum and maximum mean no limits to ImGui, so this value is not clamped.
  ImGui::DragFloat("Animation Speed", &r.frameTime, 0.01f, 0.0f, 0.0f, "%.3f");
  // The two fields are gathered into an array because DragInt2 needs adjacent ints, and are
  // written back only after an edit.
  int uv[2] = {r.frameColumn, r.rowOffset};
  if (ImGui::DragInt2("UV Index", uv)) {
    r.frameColumn = uv[0];
    r.rowOffset = uv[1];
  }
  if (Editor.animIsNew) {
    if (ImGui::Button("Save As New Animation")) SaveEditedAnimation(r);
    if (ImGui::Button("Cancel/Delete")) {
      // This destroys the record that r refers to, so nothing after it in this call may touch r.
      Editor.newAnimation.reset();
      Editor.animatorEditOpen = false;
    }
  } else if (ImGui::Button("Save Animation")) {
    SaveEditedAnimation(r);
  }
  ImGui::EndChild();
  ImGui::End();
}

void DrawInputSettings() {
  if (!Editor.inputSettingsOpen || !EditorUiVisible) return;
  ImGui::SetNextWindowPos(ImVec2(static_cast<float>(WindowConfig.clientWidth) - InspectorWidth() - 400.0f, 60.0f),
                          ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(400.0f, 700.0f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Input Settings", &Editor.inputSettingsOpen)) {
    ImGui::Text("Buttons / Axes");
    ImGui::Separator();
    // Edits go straight into the live axes, with no confirming step.
    for (auto& [key, axis] : Input::Axes()) {
      if (!axis) continue;
      Keys& k = *axis;
      // The map key scopes the widget ids, so equal labels such as "Gravity" under two axes stay
      // separate. Each PushID needs the PopID at the end of the loop body.
      ImGui::PushID(key.c_str());
      if (ImGui::CollapsingHeader((k.m_Name + "##axis").c_str())) {
        InputString("Name", k.m_Name, 260);  // the map keeps its key
        // The order must match kLabels and the indices of buttonNames, since one index serves all
        // three.
        std::string* buttons[4] = {&k.negativeButton, &k.positiveButton, &k.altNegativeButton, &k.altPositiveButton};
        static const char* kLabels[4] = {"Negative Button", "Positive Button", "Alt Negative Button",
                                         "Alt Positive Button"};
        for (size_t i = 0; i < 4; ++i) {
          // InputString stands first in the condition so that the box is drawn even when
          // buttonNames is too short; the size test guards only the copy.
          if (InputString(kLabels[i], *buttons[i], 260) && i < k.buttonNames.size()) k.buttonNames[i] = *buttons[i];
        }
        ImGui::InputFloat("Sensitivity", &k.sensitivity, 0.0f, 0.0f, "%f");
        ImGui::InputFloat("Gravity", &k.gravity, 0.0f, 0.0f, "%f");
        ImGui::InputInt("Controller Axis", &k.axis, 1, 100);
      }
      ImGui::PopID();
    }
  }
  ImGui::End();
}

// Builds either a sender or a receiver for the selected object. A sender is kept between frames
// until it is added or cancelled; a receiver needs only the names and indices held in Editor.
void DrawEventEditor() {
  if (!Editor.eventEditorOpen || !EditorUiVisible) return;
  ImGui::Begin("Event Editor");
  GameObject* object = Selected();
  if (!object) {
    ImGui::End();
    return;
  }
  if (Editor.eventAddSender) {
    // Made on the first frame that needs it, then reused, so the fields typed so far survive from
    // frame to frame.
    if (!Editor.eventSender) Editor.eventSender = std::make_unique<EventSender>();
    EventSender& sender = *Editor.eventSender;
    InputString("Message Name", sender.msgName, 260);
    static const char* kTypes[3] = {"StringMsg", "ValueMsg", "KeyMsg"};
    // Until a type is picked there is no message to hold fields, so only the type choice and
    // Cancel are offered.
    if (!sender.message) {
      if (ImGui::Combo("Message Type", &Editor.eventMsgType, kTypes, 3)) sender.SetMessageType(Editor.eventMsgType);
      if (ImGui::Button("Cancel")) EndSender();
    } else {
      // Keeps the index inside kTypes whatever the sender holds.
      const int type = std::clamp(sender.msgType, 0, 2);
      ImGui::Text("Message Type: %s", kTypes[type]);
      ImGui::Separator();
      ImGui::Columns(2, "valueTable", true);
      ImGui::Text("Name");
      ImGui::NextColumn();
      ImGui::Text("Value");
      ImGui::NextColumn();
      ImGui::Separator();
      // Each row must move on by exactly two columns, or the names and values after it would swap
      // sides.
      auto row = [](const std::string& key, const std::string& value) {
        ImGui::Text("%s", key.c_str());
        ImGui::NextColumn();
        ImGui::Text("%s", value.c_str());
        ImGui::NextColumn();
      };
      // Each message type has its own field map, so the concrete type decides how values become
      // text.
      if (auto* s = dynamic_cast<StringMessage*>(sender.message)) {
        for (const auto& [key, value] : s->fields) row(key, value);
      } else if (auto* v = dynamic_cast<ValueMessage*>(sender.message)) {
        char text[64];
        for (const auto& [key, value] : v->fields) {
          // Gives six decimals, so 2.5 shows as "2.500000". The largest float takes 47 characters
          // with its sign, which fits in the buffer.
          std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
          row(key, text);
        }
      } else if (auto* k = dynamic_cast<KeyMessage*>(sender.message)) {
        for (const auto& [key, value] : k->fields) row(key, std::to_string(value));
      }
      InputString("Name", Editor.eventFieldName, 260);
      ImGui::NextColumn();
      InputString("Value", Editor.eventFieldValue, 260);
      ImGui::SameLine();
      if (ImGui::Button("Add Value")) {
        sender.message->name = sender.msgName;
        sender.message->AddField(Editor.eventFieldName, Editor.eventFieldValue);  // a key already there keeps its value
      }
      ImGui::Columns(1);
      ImGui::Separator();
      // Sender mode's confirming button is labelled as in receiver mode.
      if (ImGui::Button("Add Receiver") && object->eventHandler) {
        // The list takes over the sender through a raw pointer. The release leaves eventSender
        // empty, so the next opening starts a new one.
        object->eventHandler->senders.push_back(Editor.eventSender.release());
        Editor.eventEditorOpen = false;
      }
      ImGui::SameLine();
      if (ImGui::Button("Cancel")) EndSender();
    }
  } else {
    InputString("Message Name", Editor.eventRecvMsgName, 260);
    std::vector<const char*> names;
    // The pointers refer to the map's own keys, so the list is rebuilt each frame and must not be
    // kept.
    for (const auto& entry : object->behaviours) names.push_back(entry.first.c_str());
    if (ImGui::Combo("Behaviours", &Editor.eventBehaviourIndex, names.data(), static_cast<int>(names.size())) &&
        Editor.eventBehaviourIndex >= 0 && Editor.eventBehaviourIndex < static_cast<int>(names.size())) {
      // The choice is stored by name, since an index could mean another behaviour once the
      // selection or the map changes.
      Editor.eventBehaviourName = names[static_cast<size_t>(Editor.eventBehaviourIndex)];
    }
    // The chosen behaviour by name, on this frame's object.
    auto found = object->behaviours.find(Editor.eventBehaviourName);
    MonoBehaviour* behaviour = found == object->behaviours.end() ? nullptr : found->second;
    std::vector<const char*> functions;
    if (behaviour) {
      functions = behaviour->GetFunctionNames();
      ImGui::Combo("Functions", &Editor.eventFunctionIndex, functions.data(), static_cast<int>(functions.size()));
    }
    // The function index outlives a change of behaviour, so it is checked against the present
    // list: index 4 kept from a longer list does nothing on one with 2 entries.
    if (ImGui::Button("Add Receiver") && behaviour && Editor.eventFunctionIndex >= 0 &&
        Editor.eventFunctionIndex < static_cast<int>(functions.size())) {
      behaviour->BindReceiver(Editor.eventRecvMsgName, functions[static_cast<size_t>(Editor.eventFunctionIndex)]);
      Editor.eventBehaviourName.clear();
      Editor.eventEditorOpen = false;
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
      Editor.eventBehaviourName.clear();
      Editor.eventEditorOpen = false;
    }
  }
  ImGui::End();
}

}  // namespace editor
