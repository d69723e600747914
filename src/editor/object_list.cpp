/*
 * Draws the object list and the prefab hotbar, and turns clicks in them into a selection or an
 * armed prefab. Object rows pair a handle with a place in the factory's live list, so they have to
 * be rebuilt when that list changes. The hotbar keeps a full set of entries and a filtered copy to
 * draw, and clicks go back to the full set by index. Both filters are regular expressions, and a
 * bad one leaves the last good result on show. The hotbar sits below the object list and uses its
 * stored height, so the list window should be drawn first.
 */
#include "editor/object_list.h"

#include <imgui.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <regex>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "editor/gui.h"
#include "editor/windows.h"
#include "platform/platform.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "scene/prefab_io.h"

ObjectListRecord ObjectList;
PrefabHotbarRecord PrefabHotbar;

namespace {

// A filter compiled as ECMAScript, case ignored; false for a bad expression.
bool Compile(const std::string& text, std::regex& out) {
  // The constructor throws on a malformed expression, which is normal while someone is typing, for
  // instance after a lone "(". The throw comes before the assignment, so out keeps its old value.
  try {
    out = std::regex(text, std::regex::ECMAScript | std::regex::icase);
    return true;
  } catch (const std::regex_error&) {
    return false;
  }
}

bool LayerShown(int layer) {
  // find leaves the table alone; operator[] would add a missing layer with the value 0, and it
  // would count as hidden from then on.
  auto it = LayerVisibility.find(layer);
  return it == LayerVisibility.end() || it->second != 0;  // beyond the table: shown
}

}  // namespace

// Lists the live objects regardless of the filter and of layer visibility, which only Refilter
// applies.
void ObjectListRecord::Fill() {
  rows.clear();
  if (!FactoryInstance) return;
  const auto& live = FactoryInstance->liveObjects;
  for (size_t i = 0; i < live.size(); ++i) rows.emplace_back(ObjectHandle(live[i]), static_cast<int>(i));
}

// False means a bad expression and nothing else; with no factory the rows are emptied and the
// result is true. The search matches anywhere in the name, so "nem" finds "Enemy", and an empty
// filter lets every name through.
bool ObjectListRecord::Refilter() {
  std::regex expression;
  if (!Compile(filter, expression)) return false;  // the old rows stay
  rows.clear();
  if (!FactoryInstance) return true;
  const auto& live = FactoryInstance->liveObjects;
  for (size_t i = 0; i < live.size(); ++i) {
    GameObject* object = live[i];
    if (!std::regex_search(object->gameObjectName, expression)) continue;
    // Layers belong to sprites, so an object without a sprite renderer is not hidden by a layer.
    if (object->spriteRenderer && !LayerShown(object->spriteRenderer->sortingLayerId)) continue;
    // The number stored is the place in the live list, not in rows: if only the third object
    // matches, row 0 holds index 2.
    rows.emplace_back(ObjectHandle(object), static_cast<int>(i));
  }
  return true;
}

namespace editor {

// Reads the number after the first colon, or from the start of the line if there is none. "Slot 3:
// 12abc" gives 12, while "Slot 3: abc" gives -1.
int HotbarSlotValue(const std::string& line) {
  const size_t colon = line.find(':');
  std::string value = colon == std::string::npos ? line : line.substr(colon + 1);
  const size_t start = value.find_first_not_of(" \t");
  value = start == std::string::npos ? std::string() : value.substr(start);
  // Leading digits (a sign allowed), the rest ignored; no digits at all is -1.
  const char* begin = value.c_str();
  char* end = nullptr;
  const long parsed = std::strtol(begin, &end, 10);
  // Where long is wider than int, a value such as 3000000000 parses but would not survive the
  // cast, so it counts as no number.
  if (end == begin || parsed < -2147483647L || parsed > 2147483647L) return -1;
  return static_cast<int>(parsed);
}

void LoadPrefabHotbar(const std::string& slotFile) {
  PrefabHotbarRecord& h = PrefabHotbar;
  // Reset first, so that slots the file does not reach stay at -1: a file of three lines sets
  // slots 0 to 2.
  for (int& slot : h.slots) slot = -1;
  std::ifstream in(slotFile);
  if (!in) std::cout << slotFile << ": cannot be opened; every hotbar slot is -1" << std::endl;
  std::string line;
  for (int i = 0; i < 10 && in && std::getline(in, line); ++i) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    h.slots[i] = HotbarSlotValue(line);
    if (h.slots[i] == -1) std::cout << slotFile << ", line " << i + 1 << ": no slot number; the slot is -1" << std::endl;
  }
  h.entries.clear();
  h.marks.clear();
  if (FactoryInstance) {
    int j = 0;
    for (const std::string& name : FactoryInstance->GetPrefabNames()) {
      // The index equals the entry's position in entries. ClickHotbarEntry depends on this, so
      // entries must not be reordered without renumbering.
      h.entries.push_back({name.substr(0, 259), j++, 0});
      h.marks.push_back(false);
    }
  }
  // The view is a copy. Filtering rebuilds it from entries, so loosening the filter brings names
  // back.
  h.shown = h.entries;
}

bool FilterPrefabHotbar() {
  std::regex expression;
  if (!Compile(PrefabHotbar.filter, expression)) return false;
  PrefabHotbar.shown.clear();
  for (const HotbarEntry& entry : PrefabHotbar.entries) {
    // The copy keeps its original index, so the first entry shown may well carry index 7.
    if (std::regex_search(entry.name, expression)) PrefabHotbar.shown.push_back(entry);
  }
  return true;
}

// The fraction is dropped: a width of 960 with icons of 64 gives 960 / 82, so 11. The minimum of 1
// matters because the drawing code takes remainders by this number.
int HotbarIconsPerRow(float width, int iconSize) {
  const int n = static_cast<int>(width / static_cast<float>(iconSize + 18));
  return n < 1 ? 1 : n;
}

void ClickHotbarEntry(int index) {
  // A second click on the armed entry disarms it. The name is left as it was, so armedPrefab is
  // the one to test for whether something is armed.
  if (index == Editor.armedPrefab) {
    Editor.armedPrefab = -1;
    return;
  }
  if (index < 0 || index >= static_cast<int>(PrefabHotbar.entries.size())) return;
  Editor.armedPrefab = index;
  Editor.armedPrefabName = PrefabHotbar.entries[static_cast<size_t>(index)].name;
}

void DrawObjectListWindow(int& selection) {
  if (!EditorUiVisible || !FactoryInstance) return;
  ObjectListRecord& list = ObjectList;
  const float H = static_cast<float>(WindowConfig.clientHeight);
  // The size is imposed once, when asked for, and read back from ImGui below, so a later resize by
  // the user holds. A client height of 720 gives a list 504 high.
  if (list.placeList) {
    // A list 0 pixels wide shows nothing: its first width is one a name fits.
    const float width = list.listSize[0] > 0.0f ? list.listSize[0] : 250.0f;
    ImGui::SetNextWindowPos(ImVec2(0.0f, 50.0f));
    ImGui::SetNextWindowSize(ImVec2(width, H * 0.7f));
    list.listPos[0] = 0.0f;
    list.listPos[1] = 50.0f;
    list.placeList = false;
  }
  // EditorUiVisible is also the flag of the close button, so closing this window hides the hotbar
  // and the main menu bar too.
  if (!ImGui::Begin("Object List", &EditorUiVisible, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse)) {
    ImGui::End();
    return;
  }
  list.listSize[0] = ImGui::GetWindowSize().x;
  list.listSize[1] = ImGui::GetWindowSize().y;
  list.listHovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows);
  Editor.objectListFocused = ImGui::IsWindowFocused(ImGuiFocusedFlags_ChildWindows);

  ImGui::BeginChild("search filter", ImVec2(ImGui::GetContentRegionAvail().x, 20.0f), false);
  if (InputString("Filter", list.filter, 260)) list.Refilter();
  ImGui::EndChild();

  ImGui::BeginChild("listView", ImVec2(ImGui::GetContentRegionAvail().x, list.listSize[1] - 60.0f), true);
  if (ImGui::TreeNode("Active:", "Name:")) ImGui::TreePop();
  // The style is shared by all ImGui windows, so the indent is put back after the loop. An early
  // return in between would leave the wide indent everywhere.
  const float savedIndent = ImGui::GetStyle().IndentSpacing;
  ImGui::GetStyle().IndentSpacing = ImGui::GetFontSize() * 3.0f;
  const float listWidth = ImGui::GetWindowWidth();
  for (size_t i = 0; i < list.rows.size(); ++i) {
    GameObject* object = list.rows[i].first.Get();
    if (!object || object->m_IsActive == 0) continue;  // gone, or swept at the end of this frame
    // Two numbers are in use: i is the row and serves ImGui's ids, while index is the place in the
    // live list and goes to Select and SavePrefab.
    const int index = list.rows[i].second;
    // The fallback is stored in the object, not just displayed, so the filter can find it by that
    // name afterwards.
    if (object->gameObjectName.empty()) object->gameObjectName = object->m_Name.empty() ? "NONAME" : object->m_Name;
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_OpenOnDoubleClick;
    if (index == selection) flags |= ImGuiTreeNodeFlags_Selected;
    if (i >= 3) flags |= ImGuiTreeNodeFlags_Leaf;
    const bool open = ImGui::TreeNodeEx(reinterpret_cast<void*>(static_cast<intptr_t>(i)), flags, "%s",
                                        object->gameObjectName.c_str());
    if (ImGui::IsItemClicked(ImGuiMouseButton_Left)) {
      // The first click of a double click has already selected the row, so the second one passes
      // this test and moves the camera to the object.
      if (index == selection && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) && object->transform) {
        CameraState.x = object->transform->position.x;
        CameraState.y = object->transform->position.y;
      }
      Select(index);
      selection = Editor.EditorSelection;
    }
    // "row", "##active" and the other labels repeat in each row; the pushed number keeps their ids
    // apart. It adds no item, so the right-click test below still refers to the tree node.
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup("row");
    if (ImGui::BeginPopup("row")) {
      if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
      ImGui::Separator();
      ImGui::Text("Edit Prefab Name:");
      InputString("##prefab", object->m_Name, 512);
      if (ImGui::Button("Save As Prefab")) {
        // The prefab file takes the name: it must not be empty or a path.
        if (PlainFileName(object->m_Name)) {
          SavePrefab(*FactoryInstance, static_cast<size_t>(index));
        } else {
          const std::string text = "A prefab name must not be empty or hold \"/\": \"" + object->m_Name + "\" is not saved";
          std::cout << text << std::endl;
          if (platform::Installed()) platform::Current().MessageBox("Save As Prefab", text);
        }
      }
      ImGui::EndPopup();
    }
    ImGui::SameLine(listWidth * 0.7f);
    bool active = object->m_IsActive != 0;
    if (ImGui::Checkbox("##active", &active)) object->m_IsActive = active ? 1 : 0;
    ImGui::PopID();
    if (open) {
      if (i < 3) ImGui::Text("<Insert child object here>");
      // Has to match each node reported open. Leaf nodes report open as well, so the pop is
      // outside the row test.
      ImGui::TreePop();
    }
  }
  ImGui::GetStyle().IndentSpacing = savedIndent;
  ImGui::EndChild();
  ImGui::End();
}

void DrawPrefabHotbarWindow() {
  if (!EditorUiVisible || !FactoryInstance) return;
  PrefabHotbarRecord& h = PrefabHotbar;
  const float W = static_cast<float>(WindowConfig.clientWidth), H = static_cast<float>(WindowConfig.clientHeight);
  // Recomputed on each call, so the hotbar follows the list's height: a list of 504 puts it at 554
  // and leaves 166 of a client height of 720.
  const float top = 50.0f + ObjectList.listSize[1];
  if (h.place) {
    h.size[0] = W * 75.0f / 100.0f;
    h.place = false;
  }
  ImGui::SetNextWindowPos(ImVec2(0.0f, top));
  ImGui::SetNextWindowSize(ImVec2(h.size[0], H - top));
  if (!ImGui::Begin("Prefab Hotbar", &EditorUiVisible, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse)) {
    ImGui::End();
    return;
  }
  h.size[0] = ImGui::GetWindowSize().x;
  h.size[1] = ImGui::GetWindowSize().y;

  ImGui::BeginChild("search filter", ImVec2(ImGui::GetContentRegionAvail().x, 20.0f), false);
  ImGui::Columns(2, nullptr, true);
  ImGui::SetColumnWidth(0, ImGui::GetWindowWidth() * 2.0f / 3.0f);
  if (InputString("Filter", h.filter, 260)) FilterPrefabHotbar();
  ImGui::NextColumn();
  ImGui::PushItemWidth(100.0f);
  static const char* kSortBy[] = {"Name", "Last Used"};
  if (ImGui::Combo("Sort By", &h.sortBy, kSortBy, 2)) FilterPrefabHotbar();
  ImGui::PopItemWidth();
  ImGui::SameLine();
  ImGui::Checkbox("Toggle Selection", &Editor.keepArmed);
  ImGui::Columns(1);
  ImGui::EndChild();

  ImGui::BeginChild("Prefab Explorer", ImVec2(ImGui::GetContentRegionAvail().x, h.size[1] - 55.0f), true);
  const int n = HotbarIconsPerRow(h.size[0], h.iconSize);
  // The labels below index marks by column, so it must be at least as long as the row they draw.
  if (h.marks.size() < h.shown.size()) h.marks.resize(h.shown.size(), false);
  // Draws the names belonging to one row of icons, starting at first in the shown entries. It runs
  // once the row is complete, so that the names form a line of their own beneath it.
  auto labels = [&](size_t first, size_t count) {
    for (size_t m = 0; m < count; ++m) {
      const HotbarEntry& entry = h.shown[first + m];
      ImGui::PushID(static_cast<int>(m));
      ImGui::Selectable(entry.name.c_str(), h.marks[m], 0,
                        ImVec2(static_cast<float>(h.iconSize + 8), 10.0f));
      h.marks[m] = entry.index == Editor.armedPrefab;
      ImGui::PopID();
      if (m + 1 < count) ImGui::SameLine();
    }
  };
  const auto& textures = FactoryInstance->textureIds;
  for (size_t k = 0; k < h.shown.size(); ++k) {
    const HotbarEntry& entry = h.shown[k];
    // The offset keeps the icons' ids apart from those of the labels, which count from 0.
    ImGui::PushID(static_cast<int>(k) + 100000);
    bool clicked = false;
    auto prefab = FactoryInstance->GetPrefab(entry.name);
    const SpriteRenderer* sprite = nullptr;
    if (prefab) {
      auto it = prefab->components.find("SpriteRenderer");
      // The cast gives null if the component is of another type, and the entry then gets the plain
      // button.
      if (it != prefab->components.end()) sprite = dynamic_cast<const SpriteRenderer*>(it->second);
    }
    if (sprite) {
      auto t = textures.find(sprite->spriteFile);
      // A texture that is not in the table gives id 0; the button is still drawn and can be
      // clicked.
      const intptr_t id = t == textures.end() ? 0 : t->second;
      // The sheet's first frame; a sheet size of 0 shows the whole image.
      const float u = sprite->columns != 0.0f ? 1.0f / sprite->columns : 1.0f;
      const float v = sprite->rows != 0.0f ? 1.0f / sprite->rows : 1.0f;
      clicked = ImGui::ImageButton(reinterpret_cast<ImTextureID>(id), ImVec2(64.0f, 64.0f), ImVec2(0, 0), ImVec2(u, v),
                                   0, ImVec4(0, 0, 0, 0), ImVec4(1, 1, 1, 1));
    } else {
      const float s = static_cast<float>(h.iconSize);
      clicked = ImGui::ImageButton(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(0)), ImVec2(s, s));
    }
    ImGui::PopID();
    // Passes the entry's own index, not k, which counts filtered entries only.
    if (clicked) ClickHotbarEntry(entry.index);
    // With 11 icons per row, k = 10 completes the first row and its names are drawn from entry 0;
    // other icons keep the line open for the next.
    if ((k + 1) % static_cast<size_t>(n) != 0) {
      ImGui::SameLine();
    } else {
      labels(k + 1 - static_cast<size_t>(n), static_cast<size_t>(n));
    }
  }
  const size_t rest = h.shown.size() % static_cast<size_t>(n);
  // Handles an unfinished last row: 25 entries at 11 per row leave 3, labelled from entry 22. The
  // last icon left its line open, so without NewLine the names would start beside it.
  if (rest != 0) {
    ImGui::NewLine();
    labels(h.shown.size() - rest, rest);
  }
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace editor
