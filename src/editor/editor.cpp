/*
 * Turns mouse, keyboard and file-drop events into edits of the live scene, with most of the state
 * in the global Editor record. The event handlers store the cursor and button state and act at
 * once on clicks and keys, while SceneViewInput runs once a frame and carries out what lasts
 * longer, such as dragging, camera movement and stepping through stacked objects. The selection is
 * held as a live-list index together with a handle, and Selected reconciles the two whenever the
 * list may have shifted. Undo works on whole-scene deep copies, of which the newest stands for the
 * present state. BeginFrame has to run before a frame's events, because it clears the flags that
 * last one frame.
 */
#include "editor/editor.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "audio/audio_source.h"
#include "core/event_handler.h"
#include "core/mono_behaviour.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "platform/platform.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "editor/object_list.h"
#include "editor/profiler.h"

#include <SOIL/SOIL.h>

EditorStateRecord Editor;
bool ShowBasicFps = true;
bool DetailedFpsOpen = false;
bool ConsoleHidden = false;

// The object's maps hold owning raw pointers, so their targets are deleted first and the maps
// emptied. The cached pointers are cleared before the object itself is deleted, so nothing in it
// still refers to freed parts. Null is accepted.
void FreeObjectCopy(GameObject* copy) {
  if (!copy) return;
  for (auto& entry : copy->behaviours) delete entry.second;
  copy->behaviours.clear();
  for (auto& entry : copy->components) delete entry.second;
  copy->components.clear();
  copy->ClearCachedPointers();
  delete copy;
}

void OwnedCopies::Clear() {
  for (GameObject* copy : objects) FreeObjectCopy(copy);
  objects.clear();
}

// Its own copies are freed before it takes the other's. The self test matters because Clear would
// otherwise destroy the very objects being moved, and emptying the source keeps its destructor
// from freeing them again.
OwnedCopies& OwnedCopies::operator=(OwnedCopies&& other) noexcept {
  if (this != &other) {
    Clear();
    objects = std::move(other.objects);
    other.objects.clear();
  }
  return *this;
}

// The special members are defined here and not in the header because the record holds unique_ptrs
// to types that the header only forward-declares, and deleting through them needs the complete
// types.
EditorStateRecord::EditorStateRecord() = default;
EditorStateRecord::~EditorStateRecord() = default;
EditorStateRecord::EditorStateRecord(EditorStateRecord&&) noexcept = default;
EditorStateRecord& EditorStateRecord::operator=(EditorStateRecord&&) noexcept = default;

namespace editor {

namespace {

// Guards the pixels-per-unit division against a zero view width.
float PixelsPerUnit() {
  const float width = CameraState.viewWidth > 0.0f ? CameraState.viewWidth : 1.0f;
  // A client 1280 pixels wide showing 20 units gives 64 pixels per unit. The same factor serves
  // both axes, so the visible height follows from the window's shape.
  return static_cast<float>(WindowConfig.clientWidth) / width;
}

// A time scale of exactly 0 is what marks the scene as standing still for editing, so the
// shortcuts and undo snapshots that test this are off while it runs.
bool StoppedEditor() { return EditorModeFlag && GameTime.timeScale == 0.0f; }
bool KeyboardFree() { return !Editor.gui.wantKeyboard; }
bool CtrlHeld() { return platform::Installed() && platform::Current().AsyncKeyDown(platform::VK_CONTROL); }

Vec2 MouseWorld() { return ScreenToWorld(Editor.mouseX, Editor.mouseY); }

float DragDistance2() {
  const float dx = static_cast<float>(Editor.mouseX - Editor.gui.clickedX);
  const float dy = static_cast<float>(Editor.mouseY - Editor.gui.clickedY);
  return dx * dx + dy * dy;
}

// Both sides are squared, which saves a root. With the default threshold of 6, a move of (4, 4)
// gives 32 against 36 and is still a click, while (5, 4) gives 41 and is a drag.
bool DragPastThreshold() {
  return Editor.gui.leftDown && DragDistance2() >= Editor.gui.dragThreshold * Editor.gui.dragThreshold;
}

void ClearHistory() { Editor.undoHistory.clear(); }

// Compares addresses only and never reads through the pointer. Null, no store and an object not in
// the list all give -1.
int IndexInLiveList(const GameObject* object) {
  if (!FactoryInstance || !object) return -1;
  const auto& live = FactoryInstance->liveObjects;
  for (size_t i = 0; i < live.size(); ++i) {
    if (live[i] == object) return static_cast<int>(i);
  }
  return -1;
}

// The index the selection handle was last resolved for: a write of
// EditorSelection by anyone else is taken as a new choice.
int resolvedIndex = -1;

// A dropped image is loaded at once, so the inspector can use it.
void LoadDroppedTexture(const std::filesystem::path& file, const std::string& name) {
  unsigned int id = 0;
  if (OpenglSystemInstance && OpenglSystemInstance->WithGL() && platform::Installed() &&
      platform::Current().HasGLContext()) {
    id = SOIL_load_OGL_texture(file.string().c_str(), SOIL_LOAD_AUTO, SOIL_CREATE_NEW_ID,
                               SOIL_FLAG_DDS_LOAD_DIRECT | SOIL_FLAG_TEXTURE_REPEATS);
    if (id == 0) std::cout << "The dropped sprite " << file.string() << " cannot be loaded" << std::endl;
  }
  // The name is registered even when no texture was made. The id is then 0, so a later lookup by
  // name finds an entry either way.
  if (FactoryInstance) FactoryInstance->textureIds[name] = static_cast<int32_t>(id);
}

bool CopyDroppedFile(const std::filesystem::path& from, const std::filesystem::path& to, const char* caption) {
  std::error_code ec;
  // Passing ec keeps both calls from throwing. The result of this one is not tested, since a
  // missing folder makes the copy below fail and that failure is reported.
  std::filesystem::create_directories(to.parent_path(), ec);
  // Never overwrites: an existing file of that name fails the copy.
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, ec)) {
    if (platform::Installed()) {
      platform::Current().MessageBox(caption, "Unable to copy dropped file, possible duplicate file in folder.");
    }
    return false;
  }
  return true;
}

}  // namespace

// An index that is out of range, or that names a different object than the handle, is resolved
// again through the handle. An index that differs from resolvedIndex was written by other code and
// wins over the handle instead. The call can therefore change the selection, not just read it.
GameObject* Selected() {
  if (!FactoryInstance || Editor.EditorSelection < 0 ||
      Editor.EditorSelection >= static_cast<int>(FactoryInstance->liveObjects.size())) {
    if (Editor.EditorSelection != -1 && FactoryInstance) ResolveSelection();
    if (Editor.EditorSelection < 0) return nullptr;
  }
  auto& live = FactoryInstance->liveObjects;
  GameObject* at = live[static_cast<size_t>(Editor.EditorSelection)];
  if (Editor.EditorSelection != resolvedIndex || Editor.selectedObject.Empty()) {
    Select(Editor.EditorSelection);  // chosen by index
    return at;
  }
  // The usual case: the index and the handle still agree.
  if (Editor.selectedObject.Get() == at) return at;
  ResolveSelection();  // the list changed under the index
  return Editor.EditorSelection < 0 ? nullptr : live[static_cast<size_t>(Editor.EditorSelection)];
}

// The handle decides and the index follows. If the selected object was at 5 and two objects before
// it were removed, the index becomes 3. If the object is gone, both the index and the handle are
// cleared.
void ResolveSelection() {
  const int index = IndexInLiveList(Editor.selectedObject.Get());
  Editor.EditorSelection = index;
  resolvedIndex = index;
  if (index < 0) Editor.selectedObject.Reset();
}

// Writes the index, the handle and resolvedIndex together; setting only some of them would make
// Selected see a conflict. An index outside the list clears the selection just as -1 does.
void Select(int index) {
  if (!FactoryInstance || index < 0 || index >= static_cast<int>(FactoryInstance->liveObjects.size())) {
    Editor.EditorSelection = -1;
    Editor.selectedObject.Reset();
    resolvedIndex = -1;
    return;
  }
  Editor.EditorSelection = index;
  Editor.selectedObject = ObjectHandle(FactoryInstance->liveObjects[static_cast<size_t>(index)]);
  resolvedIndex = index;
}

// Window y grows downwards and world y upwards, hence the subtraction. In a 1280 by 720 client
// with 20 units across and the camera at (0, 0), pixel (960, 180) maps to (5, 2.8125).
Vec2 ScreenToWorld(int x, int y) {
  const float p = PixelsPerUnit();
  const int halfW = WindowConfig.clientWidth / 2, halfH = WindowConfig.clientHeight / 2;
  return Vec2(static_cast<float>(x - halfW) / p + CameraState.x, CameraState.y - static_cast<float>(y - halfH) / p);
}

// The inverse of ScreenToWorld, using the same integer half sizes so that the two agree on the
// centre: (5, 2.8125) goes back to (960, 180).
Vec2 WorldToScreen(Vec2 world) {
  const float p = PixelsPerUnit();
  const int halfW = WindowConfig.clientWidth / 2, halfH = WindowConfig.clientHeight / 2;
  return Vec2((world.x - CameraState.x) * p + static_cast<float>(halfW),
              static_cast<float>(halfH) - (world.y - CameraState.y) * p);
}

bool BoxHolds(const GameObject& object, Vec2 p) {
  if (!object.transform) return false;
  const Transform& t = *object.transform;
  // The cast drops the fraction, so 45 degrees counts as quarter 0 and 90 as quarter 1. An angle
  // of -90 gives -1, whose remainder is -1, which is why the tests below compare with 0 and not
  // with 1.
  const int quarter = static_cast<int>(t.angle / 90.0f);
  // The absolute value is needed because dragging the scale widget past the object's centre makes
  // the scale negative.
  const float hx = (quarter % 2 != 0 ? std::fabs(t.scale.y) : std::fabs(t.scale.x)) / 2.0f;
  const float hy = (quarter % 2 != 0 ? std::fabs(t.scale.x) : std::fabs(t.scale.y)) / 2.0f;
  return t.position.x - hx <= p.x && p.x <= t.position.x + hx && t.position.y - hy <= p.y &&
         p.y <= t.position.y + hy;
}

// Collects the hits, sorts them topmost first and compares them with the stack of the previous
// pick. A different stack replaces the old one and its first entry is returned. The same stack
// keeps the entry that pickCycleIndex names, which SceneViewInput advances on a double click.
int PickObjectAt(Vec2 world) {
  std::vector<std::pair<GameObject*, int>> hits;
  // The object list's rows are its handles, refiltered after every sweep.
  if (EditorModeFlag) {
    for (const auto& row : ObjectList.rows) {
      GameObject* object = row.first.Get();
      if (object && BoxHolds(*object, world)) hits.emplace_back(object, IndexInLiveList(object));
    }
  }
  // Highest sorting order first, objects without a sprite last. Among equal
  // orders (the shipped content leaves every order 0) the one drawn on top
  // comes first: the higher draw layer, then the later object.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
    const SpriteRenderer* sa = a.first->spriteRenderer;
    const SpriteRenderer* sb = b.first->spriteRenderer;
    // Two objects without sprites compare as equal, so the stable sort leaves them in list order.
    if (!sa || !sb) return sa != nullptr && sb == nullptr;
    if (sa->sortingOrder != sb->sortingOrder) return sa->sortingOrder > sb->sortingOrder;
    if (sa->sortingLayerId != sb->sortingLayerId) return sa->sortingLayerId > sb->sortingLayerId;
    return a.second > b.second;
  });
  if (hits.empty()) return -1;
  bool same = Editor.pickStack.size() == hits.size();
  // The stacks must match object for object and in order. An object that has gone no longer
  // matches through its handle, so the stack is rebuilt.
  for (size_t i = 0; same && i < hits.size(); ++i) same = Editor.pickStack[i].first.Get() == hits[i].first;
  if (same) {
    Editor.pickCycle = true;
    const size_t at = static_cast<size_t>(Editor.pickCycleIndex) % Editor.pickStack.size();
    return Editor.pickStack[at].second;
  }
  Editor.pickCycle = false;
  Editor.pickStack.clear();
  for (const auto& hit : hits) Editor.pickStack.emplace_back(ObjectHandle(hit.first), hit.second);
  Editor.pickCycleIndex = 0;
  return hits.front().second;
}

// The test uses the point where the button went down, not the current one, so a drag goes on after
// the cursor has left the box. The flag stays set until the release.
void CheckMouseOverSelection() {
  GameObject* selected = Selected();
  if (selected && Editor.gui.leftDown) {
    if (BoxHolds(*selected, ScreenToWorld(Editor.gui.clickedX, Editor.gui.clickedY))) Editor.mouseOverSelection = true;
  } else if (Editor.mouseOverSelection && Editor.gui.leftReleased) {
    Editor.mouseOverSelection = false;
  }
}

// Called on each key-down of E or R. The first call creates the widget, and later ones, such as
// key repeats, place it, size it and refresh the hover flag. A call with down false retires it.
// Once a widget exists its stored kind counts, not the argument.
void SpawnDragWidget(int kind, bool down, int selection) {
  if (!down) {
    // The widget is only marked inactive; the store's sweep of inactive objects is what removes
    // it.
    if (GameObject* widget = Editor.dragWidget.Get()) widget->m_IsActive = 0;
    Editor.dragWidget.Reset();
    return;
  }
  if (!FactoryInstance || selection < 0 || selection >= static_cast<int>(FactoryInstance->liveObjects.size())) return;
  const Transform* t = FactoryInstance->liveObjects[static_cast<size_t>(selection)]->transform;
  if (!t) return;
  GameObject* widget = Editor.dragWidget.Get();
  if (!widget) {
    if (kind != 0 && kind != 1) {
      if (platform::Installed()) platform::Current().MessageBox("SpawnDragWidget Error", "Widget name cannot be found");
      Editor.widgetKind = kind;
      return;
    }
    widget = FactoryInstance->Instantiate(kind == 0 ? "Editor_DragScale" : "Editor_DragRot");
    // The centre plus half the scale is the top-right corner: an object at (2, 1) scaled (4, 2)
    // gets its widget at (4, 2).
    if (widget->transform) widget->transform->position = Vec2(t->position.x + t->scale.x / 2, t->position.y + t->scale.y / 2);
    Editor.dragWidget = ObjectHandle(widget);
    Editor.widgetKind = kind;
    return;
  }
  if (!widget->transform) return;
  // While a drag is on, DragWidget owns the position, and placing the widget here would pull it
  // away from the cursor.
  if (!Editor.widgetDrag) {
    widget->transform->position = Editor.widgetKind == 0
                                      ? Vec2(t->position.x + t->scale.x / 2, t->position.y + t->scale.y / 2)
                                      : Vec2(t->position.x + t->scale.x / 2, t->position.y);
  }
  // Tying the size to the view width keeps the widget equally large on screen at any zoom: 20
  // units across give 0.25 units, which is 16 pixels in a 1280-pixel client.
  const float size = CameraState.viewWidth / 80.0f;
  widget->transform->scale = Vec2(size, size);
  const Vec2 m = MouseWorld();
  const Vec2 c = widget->transform->position;
  Editor.widgetHover = c.x - size / 2 < m.x && m.x < c.x + size / 2 && c.y - size / 2 < m.y && m.y < c.y + size / 2;
}

// Hovering arms the drag, and the selected object is changed once the cursor has passed the
// threshold. From then on the early return keeps the drag armed, even with the cursor off the
// widget, until the button goes up or the selection is lost.
void DragWidget(int selection) {
  GameObject* widget = Editor.dragWidget.Get();
  if (!widget || !widget->transform) return;
  if (Editor.widgetHover) Editor.widgetDrag = true;
  GameObject* selected = Selected();
  if (DragPastThreshold() && Editor.widgetDrag && selected && selected->transform) {
    widget->transform->position = MouseWorld();
    Transform& t = *selected->transform;
    const Vec2 w = widget->transform->position;
    if (Editor.widgetKind == 0) {
      // The widget marks a corner, half the scale from the centre, so its offset is doubled. With
      // the object at (2, 1) and the cursor at (5, 3) the scale becomes (6, 4).
      t.scale = Vec2((w.x - t.position.x) * 2.0f, (w.y - t.position.y) * 2.0f);
    } else {
      const float dx = w.x - t.position.x, dy = w.y - t.position.y;
      const float d = std::sqrt(dx * dx + dy * dy);
      // With the cursor exactly on the centre there is no direction to take, and the division
      // would be by zero, so the old angle stays.
      if (d > 0.0f) {
        float a = std::acos(dx / d);
        // acos covers only half a turn, and the sign of dy picks the other half. A cursor straight
        // above gives -90 degrees, one straight below +90.
        if (dy >= 0.0f) a = -a;
        t.angle = a / 6.2831855f * 360.0f;
      }
    }
    return;
  }
  Editor.widgetDrag = false;
}

void PushUndoSnapshot() {
  if (!FactoryInstance) return;
  OwnedCopies snapshot;
  snapshot.objects.reserve(FactoryInstance->liveObjects.size());
  for (GameObject* object : FactoryInstance->liveObjects) snapshot.objects.push_back(object->Instantiate());
  Editor.undoHistory.push_back(std::move(snapshot));
}

// Leaves one snapshot as the baseline, because Undo needs an older entry to go back to.
void ResetUndoHistory() {
  ClearHistory();
  PushUndoSnapshot();
}

// The newest snapshot is dropped and the one before it is rebuilt. With A, B and C stored, Undo
// drops C and restores B, leaving A and B. With fewer than two there is nothing earlier and the
// call does nothing.
void Undo() {
  if (!FactoryInstance || Editor.undoHistory.size() < 2) return;
  // The snapshot holds every object, kept ones too, so the whole list is
  // replaced (through the physics world, so no body or contact outlives its
  // object) rather than the kept objects staying beside their copies.
  for (GameObject* object : FactoryInstance->liveObjects) object->m_IsActive = 0;
  FactoryInstance->DestroyInactiveObjects(true);
  Editor.undoHistory.pop_back();
  for (GameObject* object : Editor.undoHistory.back().objects) {
    // The store receives a copy of the copy. The snapshot keeps its own objects, so it can serve
    // again as the baseline for later edits.
    GameObject* copy = FactoryInstance->InstantiateCopy(*object);
    std::cout << copy->m_Name << "\n" << copy->m_IsActive << std::endl;
  }
  ResolveSelection();
  ObjectList.Refilter();
}

void SceneViewInput() {
  if (!EditorModeFlag) return;
  const bool active = platform::Installed() && platform::Current().WindowActive();
  if (GameTime.timeScale == 0.0f) {
    if (!Editor.gui.windowUnderMouse && active) {
      // Must come before the move test below, which reads the flag it sets.
      CheckMouseOverSelection();
      // The previous frame's duration as the profiler measured it (the
      // frame's dt before the first measured frame).
      const float seconds = Profiler.Measured() ? Profiler.frame.seconds : GameTime.dt;
      if (const int h = Input::GetKey("Horizontal")) CameraState.x += h * CameraState.moveSpeed * seconds;
      if (const int v = Input::GetKey("Vertical")) CameraState.y += v * CameraState.moveSpeed * seconds;
      if (!Editor.gui.wantMouse) {
        DragWidget(Editor.EditorSelection);
        GameObject* selected = Selected();
        // An armed widget takes precedence, so one drag does not scale or turn the object and move
        // it as well.
        if (!Editor.widgetDrag && Editor.mouseOverSelection && selected && DragPastThreshold()) {
          std::cout << Editor.EditorSelection << std::endl;
          if (selected->transform) selected->transform->position = MouseWorld();
        }
      }
    }
    if ((!Editor.gui.windowUnderMouse || Editor.objectListFocused) && active && Input::GetKeyDown("BackButton")) {
      // Taken before the object is marked inactive, so this snapshot still contains it.
      PushUndoSnapshot();
      if (GameObject* selected = Selected()) selected->m_IsActive = 0;
      Select(-1);
    }
  }
  // The second click of the pair has already gone through PickObjectAt, found the same stack and
  // set pickCycle. Here the choice moves one object down and wraps round: in a stack of three, 2
  // is followed by 0.
  if (Editor.gui.leftDoubleClicked && Editor.pickCycle && !Editor.gui.windowUnderMouse && !Editor.pickStack.empty()) {
    Editor.pickCycleIndex = (Editor.pickCycleIndex + 1) % static_cast<int>(Editor.pickStack.size());
    const auto& entry = Editor.pickStack[static_cast<size_t>(Editor.pickCycleIndex)];
    // Looked up again through the handle, because the index stored in the stack may be out of
    // date.
    const int index = IndexInLiveList(entry.first.Get());
    if (index >= 0) Select(index);
  }
}

void OnMouseMove(int x, int y) {
  Editor.mouseX = x;
  Editor.mouseY = y;
}

void OnMouseWheel(int notches) {
  if (Editor.gui.windowUnderMouse) return;
  for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
    if (notches > 0) {
      CameraState.viewWidth -= 1.0f;
      // Keeps the view at least one unit wide after zooming in: 1 would drop to 0 and is put back
      // to 1.
      if (CameraState.viewWidth <= 0.0f) CameraState.viewWidth = 1.0f;
    } else {
      CameraState.viewWidth += 1.0f;
    }
  }
}

void OnLeftButtonDown() {
  const double now = platform::Installed() ? platform::Current().ProfileClockMs() : 0.0;
  Editor.gui.leftDoubleClicked = now - Editor.gui.lastClickMs < 300.0;
  Editor.gui.lastClickMs = now;
  Editor.gui.leftDown = true;
  Editor.gui.clickedX = Editor.mouseX;
  Editor.gui.clickedY = Editor.mouseY;
  // The button state above is recorded even when a window or the widget takes the click, since
  // dragging depends on it. Only placing and picking are skipped.
  if (Editor.gui.windowUnderMouse || Editor.widgetHover) return;
  const Vec2 point = MouseWorld();
  if (Editor.armedPrefab != -1 && FactoryInstance) {
    GameObject* placed = FactoryInstance->Instantiate(Editor.armedPrefabName);
    if (!placed) return;
    if (placed->transform) placed->transform->position = point;
    placed->SyncBounds();
    ObjectList.Refilter();
    // Relies on the store adding new objects at the end of its live list.
    Select(static_cast<int>(FactoryInstance->liveObjects.size()) - 1);
    if (!Editor.keepArmed) {
      Editor.armedPrefab = -1;
      Editor.armedPrefabName.clear();
    }
    return;
  }
  Select(PickObjectAt(point));
}

void OnLeftButtonUp() {
  Editor.gui.leftDown = false;
  Editor.gui.leftReleased = true;
  // A release closes an edit, so the state after it becomes the newest snapshot. With nothing
  // selected there is no edit to record.
  if (StoppedEditor() && KeyboardFree() && Editor.EditorSelection != -1) PushUndoSnapshot();
}

void OnKeyDown(int vk) {
  if (vk == platform::VK_OEM_3) EditorUiVisible = !EditorUiVisible;
  if (!StoppedEditor()) return;
  if (vk == platform::VK_ESCAPE && !Editor.playing) Editor.exitRequest = true;
  if (!KeyboardFree()) return;
  GameObject* selected = Selected();
  switch (vk) {
    case platform::VK_SHIFT: {
      // The value is grid steps per unit. With 2, a coordinate of 1.3 becomes round(2.6) / 2 =
      // 1.5; 0 is treated as 1.
      const float g = Editor.snapping != 0 ? static_cast<float>(Editor.snapping) : 1.0f;
      const Vec2 w = MouseWorld();
      const Vec2 snapped(std::round(g * w.x) / g, std::round(g * w.y) / g);
      const Vec2 screen = WorldToScreen(snapped);
      // The recorded cursor moves too. Otherwise the next drag step, which puts the object at
      // MouseWorld, would undo the snap.
      Editor.mouseX = static_cast<int>(screen.x);
      Editor.mouseY = static_cast<int>(screen.y);
      if (selected && selected->transform) selected->transform->position = snapped;
      break;
    }
    case 'E':
      SpawnDragWidget(0, true, Editor.EditorSelection);
      break;
    case 'R':
      SpawnDragWidget(1, true, Editor.EditorSelection);
      break;
    case 'Z':
      if (CtrlHeld()) Undo();
      break;
    case 'C':
      // Only a handle is kept. The copying happens at paste time, so a paste shows the source as
      // it is then, and does nothing if the source is gone.
      if (CtrlHeld() && selected) Editor.clipboard = ObjectHandle(selected);
      break;
    case 'V':
      if (CtrlHeld() && !Editor.gui.windowUnderMouse) {
        if (GameObject* source = Editor.clipboard.Get()) {
          GameObject* copy = FactoryInstance->InstantiateCopy(*source);
          if (copy->transform) copy->transform->position = MouseWorld();
          copy->SyncBounds();
          Select(static_cast<int>(FactoryInstance->liveObjects.size()) - 1);
          ObjectList.Refilter();
          PushUndoSnapshot();
        }
      }
      break;
    case 'F':
      if (selected && selected->transform) {
        CameraState.x = selected->transform->position.x;
        CameraState.y = selected->transform->position.y;
      }
      break;
    default:
      break;
  }
}

void OnKeyUp(int vk) {
  if (StoppedEditor() && (vk == 'E' || vk == 'R')) SpawnDragWidget(0, false, -1);
}

void OnFileDropped(const std::string& path) {
  if (!EditorModeFlag) return;  // the window takes drops only in editor mode
  // For "a/b/jump.wav" the name is "jump.wav" and the extension ".wav". A name without a dot is
  // ignored.
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return;
  const std::string extension = name.substr(dot);
  GameObject* selected = Selected();
  if (extension == ".ogg" || extension == ".wav") {
    const std::string root = ResourceRoot.empty() ? std::string(".") : ResourceRoot;
    CopyDroppedFile(path, std::filesystem::path(root) / "Resources" / "Sounds" / name, "Sound drop file error");
    if (selected && selected->audioSource) selected->audioSource->AddClip(name);
  } else if (extension == ".png" || extension == ".dds") {
    const std::filesystem::path target = std::filesystem::path("Sprites") / name;
    if (CopyDroppedFile(path, target, "Sprite drop file error")) LoadDroppedTexture(target, name);
    if (selected && selected->spriteRenderer) {
      selected->spriteRenderer->spriteFile = name;
      // find is used so that an unknown name adds no entry; the renderer then keeps its present
      // texture id.
      auto it = FactoryInstance->textureIds.find(name);
      if (it != FactoryInstance->textureIds.end()) selected->spriteRenderer->textureId = static_cast<uint32_t>(it->second);
    }
  }
}

void BeginFrame() {
  Editor.gui.leftReleased = false;
  Editor.gui.leftDoubleClicked = false;
}

void Reset() {
  ClearHistory();
  // The move assignment also frees the play-mode copies the old record owned. The variables reset
  // below it live outside the record.
  Editor = EditorStateRecord{};
  EditorUiVisible = true;
  resolvedIndex = -1;
  ShowBasicFps = true;
  DetailedFpsOpen = false;
  ConsoleHidden = false;
}

}  // namespace editor
