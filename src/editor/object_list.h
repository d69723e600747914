// The "Object List" and "Prefab Hotbar" windows on the left of the screen.
// The object list's rows (handles with their live index) are also what the
// mouse can pick; the hotbar arms a prefab that the next click places.
//
// Calls: the store (live list, prefabs, texture ids, prefab saving), the
// layer table, ImGui. Called by: the frame's editor windows, start-up
// (Fill, LoadPrefabHotbar), the menus, picking and placement.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/handle.h"

struct ObjectListRecord {
  float listPos[2] = {0.0f, 0.0f};
  float listSize[2] = {0.0f, 0.0f};
  bool placeList = true;
  bool listHovered = false;
  // The listed objects with their live index, in live-list order.
  std::vector<std::pair<ObjectHandle, int>> rows;
  std::string filter;  // an ECMAScript regular expression, case ignored

  // Every live object, in order (editor start-up).
  void Fill();
  // The rows again: objects whose instance name holds a match of the filter
  // and that have no sprite or a shown sorting layer. A filter that is not a
  // valid expression keeps the rows as they were; false then.
  bool Refilter();
};

extern ObjectListRecord ObjectList;

struct HotbarEntry {
  std::string name;  // at most 259 characters
  int index = 0;     // position in hotbarEntries
  int spare = 0;
};

struct PrefabHotbarRecord {
  int slots[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  std::vector<HotbarEntry> entries;  // every prefab, in name order
  std::vector<HotbarEntry> shown;    // those that pass the filter
  std::vector<bool> marks;           // label drawn selected, one frame late
  float size[2] = {0.0f, 0.0f};      // the window's size (the inspector starts at its width)
  bool place = true;
  int iconSize = 64;                 // pixels
  std::string filter;
  int sortBy = 0;                    // "Name", "Last Used": the order stays by name
};

extern PrefabHotbarRecord PrefabHotbar;

namespace editor {

// One slot line of "PrefabHotbar_Data.txt": the value after the first colon
// (the whole line without one), leading blanks dropped, as a decimal
// integer; -1 when it does not start with one.
int HotbarSlotValue(const std::string& line);
// Reads the slot file (missing lines give -1) and lists every prefab.
void LoadPrefabHotbar(const std::string& slotFile = "PrefabHotbar_Data.txt");
// The shown entries again; a filter that is not a valid expression keeps them.
bool FilterPrefabHotbar();
// Icons per row of a hotbar `width` pixels wide (at least 1).
int HotbarIconsPerRow(float width, int iconSize);
// A click on the icon of hotbar entry `index`: arms it, or disarms it when armed.
void ClickHotbarEntry(int index);

void DrawObjectListWindow(int& selection);
void DrawPrefabHotbarWindow();

}  // namespace editor
