#include "app/app.h"

#include <unistd.h>

#include <chrono>
#include <exception>
#include <iostream>

#include "app/config.h"
#include "app/systems.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/log_window.h"
#include "core/mono_behaviour.h"
#include "core/random.h"
#include "core/timer.h"
#include "editor/editor.h"
#include "editor/gui.h"
#include "editor/object_list.h"
#include "editor/profiler.h"
#include "editor/windows.h"
#include "gameplay/ui/main_window.h"
#include "gameplay/ui/pause_menu_controller.h"

namespace app {
namespace {

struct State {
  bool started = false;
  bool running = false;
  bool quitRequested = false;
  bool closed = false;  // the close path (backup scene) has run
  int64_t frames = 0;
};

State& S() {
  static State state;
  return state;
}

// Every message of a guarded region reaches the console log and standard output.
void Report(const std::exception& e) {
  LogWindow::Instance().Append(e.what());
  std::cout << e.what() << std::endl;
}

// The window is being destroyed: the current scene is written as the backup,
// then the loop ends after this frame.
void ClosePath() {
  if (S().closed) return;
  S().closed = true;
  systems::SaveBackupScene();
  S().running = false;
}

void PumpMessages() {
  platform::Platform& p = platform::Current();
  platform::Event event;
  while (p.PollEvent(event)) {
    editor::GuiOnEvent(event);  // ImGui's input record, in both modes
    switch (event.type) {
      case platform::Event::Type::Quit:
        ClosePath();
        break;
      case platform::Event::Type::KeyDown:
        if (p.WindowActive()) Input::OnKeyEvent(event);
        editor::OnKeyDown(event.vk);
        break;
      case platform::Event::Type::KeyUp:
        if (p.WindowActive()) Input::OnKeyEvent(event);
        editor::OnKeyUp(event.vk);
        break;
      case platform::Event::Type::MouseMove:
        editor::OnMouseMove(event.x, event.y);
        break;
      case platform::Event::Type::MouseDown:
        editor::OnMouseMove(event.x, event.y);
        if (event.button == 0) editor::OnLeftButtonDown();
        break;
      case platform::Event::Type::MouseUp:
        editor::OnMouseMove(event.x, event.y);
        if (event.button == 0) editor::OnLeftButtonUp();
        break;
      case platform::Event::Type::MouseWheel:
        editor::OnMouseWheel(event.wheel);
        break;
      case platform::Event::Type::FileDropped:
        editor::OnFileDropped(event.text);
        break;
      case platform::Event::Type::Resized:
        // A minimised window (0 x 0) keeps the last real size.
        if (event.width > 0 && event.height > 0) {
          WindowConfig.clientWidth = event.width;
          WindowConfig.clientHeight = event.height;
          systems::OnResize(event.width, event.height);
          if (EditorModeFlag) {
            // The editor's windows are placed again for the new size.
            editor::GuiOnResize(event.width, event.height);
            Editor.placeCamProps = true;
            ObjectList.placeList = true;
            PrefabHotbar.place = true;
          }
        }
        break;
      case platform::Event::Type::FocusGained:
        Input::OnFocusGained();
        break;
      default:
        break;
    }
  }
}

// The Start pass: every behaviour of every live object, active or not.
void StartPass() {
  Factory& f = *FactoryInstance;
  for (size_t i = 0; i < f.liveObjects.size(); ++i) {
    GameObject* object = f.liveObjects[i];
    const uint64_t generation = f.generation;
    for (auto it = object->behaviours.begin(); it != object->behaviours.end(); ++it) {
      MonoBehaviour* b = it->second;
      if (!b || b->started) continue;
      b->started = true;
      b->Start();
      if (f.generation != generation) return;  // the list changed under the walk
    }
    systems::AudioSourcesPlayOnStart(*object);
  }
}

size_t IndexOf(const Factory& f, const GameObject* object) {
  for (size_t i = 0; i < f.liveObjects.size(); ++i) {
    if (f.liveObjects[i] == object) return i;
  }
  return f.liveObjects.size();
}

// The Update pass: active objects, each behaviour in key order, events
// dispatched before every single update. The list's length is read again
// before each object, so objects made during the pass are visited in it.
void UpdatePass() {
  Factory& f = *FactoryInstance;
  for (size_t i = 0; i < f.liveObjects.size(); ++i) {
    GameObject* object = f.liveObjects[i];
    if (object->m_IsActive != 1) continue;
    uint64_t generation = f.generation;
    const uint64_t uid = object->Uid();
    for (auto it = object->behaviours.begin(); it != object->behaviours.end(); ++it) {
      MonoBehaviour* b = it->second;
      if (!b) continue;
      if (!b->started) {
        b->started = true;
        b->Start();
      }
      systems::DispatchEvents();
      b->Update();
      if (f.generation != generation) {
        // The list lost objects (an immediate scene load): the walk goes on
        // from this object's new place, or stops when it did not survive.
        if (!f.FindByUid(uid)) return;
        i = IndexOf(f, object);
        generation = f.generation;
      }
    }
  }
}

}  // namespace

int startup(Options options) {
  State& s = S();
  if (s.started) shutdown();
  s = State{};
  platform::Install(options.platform ? std::move(options.platform) : platform::MakeSdlPlatform());
  platform::Platform& p = platform::Current();

  if (!options.dataRoot.empty() && chdir(options.dataRoot.c_str()) != 0) {
    std::cout << "Start-up: the data folder " << options.dataRoot << " cannot be entered" << std::endl;
    platform::Uninstall();
    return 2;
  }
  // The data root holds Resources; without one the scene layer searches for it.
  char cwd[4096];
  ResourceRoot = !options.dataRoot.empty() && getcwd(cwd, sizeof cwd) ? std::string(cwd) : std::string();
  SeedRandom(options.seedFromClock
                 ? static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count())
                 : options.seed);
  GameTime = Timer(kFrameSeconds);
  // Editor mode is known before config.txt is read, ahead of its first readers.
  EditorModeFlag = options.editor ? 1 : 0;
  EditorPlaying = 0;
  LogWindow::Instance().Clear();
  editor::Reset();
  editor::ResetProfiler();
  ObjectList = ObjectListRecord{};
  PrefabHotbar = PrefabHotbarRecord{};
  CameraState = CameraStateRecord{};
  CameraShake = CameraShakeRecord{};

  // config.txt, then the window centred on the screen.
  int screenW = 0, screenH = 0;
  p.ScreenSize(screenW, screenH);
  std::vector<std::string> problems;
  Config config = ReadConfig("config.txt", problems);
  FitWindowToDisplay(config, screenW, screenH, "config.txt", problems);
  for (const std::string& problem : problems) {
    std::cout << problem << std::endl;
    LogWindow::Instance().Append(problem + "\n");
    p.MessageBox("config.txt", problem);
  }
  WindowConfig = WindowConfigRecord{};
  WindowConfig.maximised = config.maximised;
  WindowConfig.fullscreen = config.fullscreen;
  WindowConfig.clientWidth = config.width;
  WindowConfig.clientHeight = config.height;
  CurrentSceneFile = config.startScene;

  p.ShowCursor(EditorModeFlag != 0);
  platform::WindowDesc desc;
  desc.title = EditorModeFlag ? "Korvo Editor" : "Marrowin";
  desc.width = config.width;
  desc.height = config.height;
  desc.maximised = config.maximised != 0;
  desc.fullscreen = config.fullscreen != 0;
  desc.openGL = options.renderer;
  if (!desc.maximised && !desc.fullscreen) {
    desc.x = screenW / 2 - config.width / 2;
    desc.y = screenH / 2 - config.height / 2;
  }
  WindowConfig.windowX = desc.x;
  WindowConfig.windowY = desc.y;
  std::string error;
  if (!p.CreateMainWindow(desc, error)) {
    std::cout << "Start-up: " << error << std::endl;
    p.MessageBox("Init Main Window Error", error);
    platform::Uninstall();
    return 1;
  }
  int drawW = 0, drawH = 0;
  p.DrawableSize(drawW, drawH);
  if (drawW > 0 && drawH > 0) {
    WindowConfig.clientWidth = drawW;
    WindowConfig.clientHeight = drawH;
  }

  editor::GuiCreateContext(EditorModeFlag != 0);

  if (!systems::CreateSystems(options.renderer, options.realSound, error) || !systems::InitRenderer(error)) {
    std::cout << "Start-up: " << error << std::endl;
    p.MessageBox("Start-up Error", error);
    editor::GuiDestroyContext();
    systems::DestroySystems();
    p.DestroyMainWindow();
    platform::Uninstall();
    return 1;
  }
  systems::RegisterComponentKinds();
  systems::RegisterBehaviours();
  // The menus' quit answers take the window's close path; the pause menu starts closed.
  SetMainWindowCloser(&requestQuit);
  PauseMenuInstance = PauseMenuController();
  systems::LoadResourceFolders();
  systems::LoadStartScene(CurrentSceneFile);
  systems::LoadSpriteTextures();
  if (EditorModeFlag) editor::EditorStartup();
  GameTime.timeScale = EditorModeFlag ? 0.0f : 1.0f;
  systems::LoadDifficultyData();

  GameTime.nowNs = p.SteadyNs();
  GameTime.frameStartNs = GameTime.nowNs;
  s.started = true;
  s.running = true;
  return 0;
}

bool runFrame() {
  State& s = S();
  if (!s.started || !s.running) return false;
  platform::Platform& p = platform::Current();

  // 1-4: input.
  Profiler.BeginFrame();
  Profiler.Begin(Span::Input);
  Input::ClearFrame();
  editor::BeginFrame();
  Input::DetectController();
  PumpMessages();
  if (s.quitRequested) ClosePath();
  if (p.WindowActive()) Input::PollController();

  // 5: the frame's clock starts after the input steps.
  GameTime.frameTime = 0.0f;
  GameTime.frameStartNs = p.SteadyNs();

  // 6: the editor's scene-view input (editor mode only).
  if (EditorModeFlag) editor::SceneViewInput();
  Profiler.End(Span::Input);

  // 8: logic, only while the time scale is above 0.
  if (GameTime.timeScale > 0.0f) {
    Profiler.Begin(Span::Logic);
    try {
      StartPass();
    } catch (const std::exception& e) {
      Report(e);
    }
    try {
      UpdatePass();
      Profiler.End(Span::Logic);
      Profiler.Begin(Span::Physics);
      systems::ReleaseAnimationLocks(GameTime.dt);
      systems::StepPhysics(kFrameSeconds, GameTime.timeScale);
      Profiler.End(Span::Physics);
      if (Input::GetKeyDown("Cancel") != 0 && systems::PauseMenuAllowed()) systems::OpenPauseMenu();
    } catch (const std::exception& e) {
      systems::StopPlayMode();
      Report(e);
    }
  }

  // 9: sound and bounds.
  try {
    systems::UpdateSound();
    for (GameObject* object : FactoryInstance->liveObjects) {
      if (object->rigidBody) object->SyncBounds();
    }
  } catch (const std::exception& e) {
    Report(e);
  }

  // 10-13: pause menu, editor, camera shake, the picture.
  systems::UpdatePauseMenu();
  Profiler.Begin(Span::Editor);
  systems::GuiNewFrame();
  if (EditorModeFlag) systems::DrawEditorWindows();
  Profiler.End(Span::Editor);
  systems::UpdateCameraShake();
  Profiler.Begin(Span::Graphics);
  systems::RenderFrame();
  Profiler.End(Span::Graphics);

  // 14: the store's end-of-frame work, on scaled time.
  try {
    FactoryInstance->Update(GameTime.dt * GameTime.timeScale);
  } catch (const std::exception& e) {
    Report(e);
  }
  editor::AfterStoreUpdate();

  // 15: hold the frame to 1/60 s; that span is the next frame's dt.
  const int64_t targetNs = static_cast<int64_t>(static_cast<double>(GameTime.targetFrameTime) * 1e9 + 0.5);
  do {
    p.WaitFrameEnd(GameTime.frameStartNs, targetNs);
    GameTime.nowNs = p.SteadyNs();
    GameTime.dt = static_cast<float>(static_cast<double>(GameTime.nowNs - GameTime.frameStartNs) / 1e9);
  } while (GameTime.dt < GameTime.targetFrameTime);
  GameTime.frameTime += GameTime.dt;

  // 16: profiler.
  Profiler.EndFrame();
  systems::ProfilerSample();
  ++s.frames;
  return s.running;
}

int shutdown() {
  State& s = S();
  if (!s.started) return 0;
  if (!s.closed) ClosePath();
  systems::WriteDifficultyLogs();
  editor::Reset();  // the undo copies go before the store does
  editor::GuiDestroyContext();  // its GL objects go while the context is current
  systems::DestroySystems();
  if (platform::Installed()) {
    platform::Current().DestroyMainWindow();
    platform::Uninstall();
  }
  Input::Reset();
  s.started = false;
  s.running = false;
  return 0;
}

int64_t frameCount() { return S().frames; }
bool started() { return S().started; }
void requestQuit() { S().quitRequested = true; }

}  // namespace app
