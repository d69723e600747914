// Editor state and the scene-view input dispatch: the selection, clipboard,
// pick stack, drag widgets, undo history, play-mode snapshot, armed prefab,
// the windows' open flags and working fields, and what the mouse and keys do
// to them. In the game (editor mode off) only the left-click pick, the wheel
// zoom and the editor-windows toggle run.
//
// Everything kept across frames that points at a live object is a handle or
// a live-list index checked against the list, so an object swept, undone or
// replaced by Stop is never reached.
//
// Calls: core (the store, the camera, input), scene, render and audio (file
// drops). Called by: app (the frame's input dispatch and its editor block),
// the editor windows (editor/*.cpp).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/camera_state.h"
#include "core/handle.h"
#include "core/vec2.h"

class GameObject;
class SpriteRenderer;
class EventSender;
class MonoBehaviour;

// What the user-interface layer knows of the mouse and keyboard. The GUI
// records its hover and capture answers at the end of each frame's windows,
// for the next frame's events.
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

// Deep copies of objects that belong to the editor, never to the store
// (undo snapshots, the play-mode snapshot); freed with the record.
class OwnedCopies {
 public:
  OwnedCopies() = default;
  OwnedCopies(OwnedCopies&& other) noexcept : objects(std::move(other.objects)) { other.objects.clear(); }
  OwnedCopies& operator=(OwnedCopies&& other) noexcept;
  OwnedCopies(const OwnedCopies&) = delete;
  OwnedCopies& operator=(const OwnedCopies&) = delete;
  ~OwnedCopies() { Clear(); }
  void Clear();
  std::vector<GameObject*> objects;
};

// Frees a copy that no store holds: its behaviours, components and itself.
void FreeObjectCopy(GameObject* copy);

struct EditorStateRecord {
  EditorStateRecord();
  ~EditorStateRecord();
  EditorStateRecord(EditorStateRecord&&) noexcept;
  EditorStateRecord& operator=(EditorStateRecord&&) noexcept;

  // --- play mode ---
  CameraStateRecord playCamera;  // the camera when Start was pressed
  CameraShakeRecord playShake;
  bool playing = false;
  float savedTimeScale = 0.0f;   // kept by Pause
  OwnedCopies playObjects;       // the scene when Start was pressed
  std::string playSceneFile;
  std::vector<std::string> playKeepNames;  // the store's keep-name list then

  // --- window flags ---
  bool camPropOpen = false;
  bool saveAsOpen = false;
  bool loadOpen = false;
  bool animatorEditOpen = false;
  bool inputSettingsOpen = false;
  bool eventEditorOpen = false;
  bool styleEditorOpen = false;
  bool internalConsoleOpen = false;
  bool mouseWorldPos = true;     // the world-position tooltip follows the mouse
  bool placeCamProps = true;     // place "Camera Properties" on its next draw
  char saveAsName[260] = {};
  char loadName[260] = {};
  char defaultSceneName[260] = {};
  float skyboxColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // the frame's clear colour (r, g, b read)

  // --- selection and scene-view editing ---
  int EditorSelection = -1;   // index into the live list, -1 for none
  ObjectHandle selectedObject; // the object EditorSelection named when last resolved
  ObjectHandle clipboard;     // the copied object (a handle: it may be swept)
  ObjectHandle dragWidget;
  int widgetKind = 0;         // 0 scale, 1 rotation
  bool widgetHover = false;
  bool widgetDrag = false;
  bool mouseOverSelection = false;
  std::vector<std::pair<ObjectHandle, int>> pickStack;
  bool pickCycle = false;     // the last pick found the same stack again
  int pickCycleIndex = 0;
  signed char snapping = 2;   // grid steps per world unit: 1, 2, 4 or 8
  bool exitRequest = false;   // opens the "Exit?" pop-up
  bool objectListFocused = false;
  // Snapshots of the live objects, newest last.
  std::vector<OwnedCopies> undoHistory;

  // --- prefab hotbar ---
  int armedPrefab = -1;
  std::string armedPrefabName;
  bool keepArmed = false;

  // --- animation editor: a new record is the editor's own; an existing one
  // is found again each frame from its object and animation name ---
  std::unique_ptr<SpriteRenderer> newAnimation;
  ObjectHandle animOwner;
  std::string animKey;   // the animator's entry being edited
  std::string animName;  // the "Animation Name" field: the name it is saved under
  bool animIsNew = false;
  bool animPreviewAppearing = false;

  // --- event editor ---
  bool eventAddSender = true;
  std::unique_ptr<EventSender> eventSender;  // owned until it is added
  int eventMsgType = -1;
  std::string eventFieldName;
  std::string eventFieldValue;
  std::string eventRecvMsgName;
  int eventBehaviourIndex = -1;
  int eventFunctionIndex = -1;
  std::string eventBehaviourName;  // the chosen behaviour, looked up each frame

  // The mouse in window pixels, y down.
  int mouseX = 0, mouseY = 0;
  GuiInputRecord gui;
};

extern EditorStateRecord Editor;

// Process-wide flags beside the record.
extern bool ShowBasicFps;
extern bool DetailedFpsOpen;
extern bool ConsoleHidden;

namespace editor {

// Window pixels <-> world units through the camera (W / view width pixels per unit).
Vec2 ScreenToWorld(int x, int y);
Vec2 WorldToScreen(Vec2 world);
// The object's transform box (half extents swapped at odd quarter turns) holds the point.
bool BoxHolds(const GameObject& object, Vec2 point);

// The selected live object, or null; a selection whose object is gone (or
// whose index now names another object) becomes -1.
GameObject* Selected();
// Re-resolves the selection after the live list changed (sweep, undo, Stop,
// load, New Scene): it follows its object to its new index, or becomes -1.
void ResolveSelection();
// Selects the live object at `index` (-1 for none).
void Select(int index);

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

// Play mode: Start copies the scene, Stop puts that copy back exactly.
void StartPlayMode();
void TogglePause();
void StopPlayMode();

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
