// The frame's calls into each subsystem.
#include "app/systems.h"

#include <algorithm>

#include "ai/ai_intel.h"
#include "app/behaviour_registry.h"
#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/camera_state.h"
#include "core/error_log.h"
#include "core/event_handler.h"
#include "core/event_manager.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "editor/gui.h"
#include "editor/profiler.h"
#include "editor/windows.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/dda/difficulty_adjusters.h"
#include "gameplay/level/hazards/trap_dmg_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/ui/pause_menu_controller.h"
#include "particles/particle_system.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "platform/platform.h"
#include "render/animator.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "render/sprite_text.h"
#include "scene/path_graph.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

namespace app::systems {

bool CreateSystems(bool renderer, bool realSound, std::string& error) {
  // The singletons in their start-up order: renderer, sound, store, physics.
  // Without the renderer option the render system runs as a null device, so
  // animation still steps in headless runs.
  OpenglSystemInstance = new GAME_ENGINE::OpenglSystem(renderer);
  // Sound files are found the way scenes are: below the folder holding Resources.
  SoundSystemInstance = new SoundSystem("Sounds", ResourceFolder(), realSound);
  FactoryInstance = new Factory();
  PhysicsWorldInstance = new PhysicsWorld(Vec2(0.0f, -10.0f));
  FactoryInstance->SetContactCleaner(PhysicsWorldInstance);
  return true;
}

bool InitRenderer(std::string& error) {
  if (!OpenglSystemInstance->Init(error)) return false;
  // What the other systems draw inside the render frame.
  GAME_ENGINE::RenderHooks& hooks = OpenglSystemInstance->hooks;
  hooks.particles = [](GameObject& object) { DrawObjectParticles(object, GameTime.timeScale); };
  hooks.text = [](GameObject& object) { DrawObjectText(object, GameTime.timeScale); };
  hooks.dialogueText = [](GameObject& trigger) {
    trigger.spriteText->RenderText(trigger.spriteText->x, trigger.spriteText->y);
  };
  hooks.colliderOutline = [](const GameObject& object, GAME_ENGINE::ColliderOutline& outline) {
    const Collider2D* c = object.collider;
    if (!c) return false;
    outline.box = c->IsBox();
    outline.offset = c->m_Offset;
    outline.width = c->size.x;
    outline.height = c->size.y;
    outline.radiusX = c->halfExtents.x;
    outline.radiusY = c->halfExtents.y;
    return true;
  };
  hooks.bodyVelocity = [](const GameObject& object, Vec2& velocity) {
    if (!object.rigidBody) return false;
    velocity = object.rigidBody->velocity;
    return true;
  };
  hooks.skyColour = [](float rgb[3]) { std::copy(Editor.skyboxColor, Editor.skyboxColor + 3, rgb); };
  hooks.editorGui = [] { editor::GuiRender(); };
  return true;
}

void RegisterComponentKinds() {
  // Attach caches a component whose kind is still free; copy mode assigns
  // its values into the object's existing component of that kind.
  auto attachOrCopy = [](GameObject& object, Component* component, bool attach) {
    Component* existing = component->CachedIn(object);
    if (attach) {
      if (existing) return false;
      component->CacheInto(object);
      return true;
    }
    if (existing) component->AssignTo(*existing);
    return true;
  };
  // Kinds whose copy mode assigns nothing.
  auto attachOnly = [](GameObject& object, Component* component, bool attach) {
    if (!attach) return true;
    if (component->CachedIn(object)) return false;
    component->CacheInto(object);
    return true;
  };
  struct Kind {
    const char* header;
    Component* prototype;
    GameObject::SectionCallback section;
  };
  const Kind kinds[] = {
      {"GameObject:", new GameObject(), nullptr},
      {"Transform:", new Transform(), attachOrCopy},
      {"Rigidbody2D:", new RigidBody2D(), attachOrCopy},
      {"BoxCollider2D:", new BoxCollider2D(), attachOrCopy},
      {"CircleCollider2D:", new CircleCollider2D(), attachOrCopy},
      {"SpriteRenderer:", new SpriteRenderer(), attachOrCopy},
      {"AudioSource:", new AudioSource(), attachOrCopy},
      {"ParticleSystem:", new ParticleSystem(), attachOrCopy},
      {"Animator:", new Animator(), attachOnly},
      {"EventHandler:", new EventHandler(), attachOrCopy},
      {"SpriteText:", new SpriteText(), attachOrCopy},
  };
  GameObject::ClearSections();
  for (const Kind& kind : kinds) {
    FactoryInstance->RegisterComponentPrototype(kind.header, kind.prototype);
    if (kind.section) GameObject::RegisterSection(kind.header, kind.section);
  }
  GameObject::RegisterSection("Collider2D:", attachOnly);
}

void RegisterBehaviours() {
  RegisterBehaviourPrototypes(*FactoryInstance);
  // The fire hit box reaches enemy health through the AI layer; the dash
  // icon's flash starts each run unlit, the contact traps' latch clear.
  InstallAIIntelDamage();
  DashChargeFlashTimer = 0.0f;
  TrapHitLatch = 0;
}

void LoadResourceFolders() {
  InstallSectionReaders(*FactoryInstance);
  SetPathfindingLoader(&LoadPathfindingFile);
  if (!ResourcesFound()) {
    const std::string message = MissingResourcesMessage();
    ReportError(message);
    platform::Current().MessageBox("Start-up Error", message);
    return;
  }
  RemoveStaleTemporaryFiles();
  ::LoadResourceFolders(*FactoryInstance);
}

void LoadStartScene(const std::string& sceneFile) { FactoryInstance->LoadScene(sceneFile, false); }

void LoadSpriteTextures() { OpenglSystemInstance->LoadSpriteTextures(); }
void LoadDifficultyData() {
  ResetDdaStatistics();
  ExploderLingerTimer = 0.0f;  // the player's death-effect clock is the run's too
  LoadDDAAverages();
  InitDDAComputationObjects();
}

void AudioSourcesPlayOnStart(GameObject& object) {
  if (object.audioSource) object.audioSource->PlayOnStart();
}
void DispatchEvents() { EventManager::Dispatch(); }
void ReleaseAnimationLocks(float dt) {
  for (GameObject* object : FactoryInstance->liveObjects) {
    if (object->animator) object->animator->ReleaseLock(dt);
  }
}
void StepPhysics(float step, float timeScale) {
  if (PhysicsWorldInstance) PhysicsWorldInstance->Step(step, timeScale);
}
bool PauseMenuAllowed() { return CurrentSceneFile != "Main_Menu.txt"; }
void OpenPauseMenu() { PauseMenuInstance.Start(); }
void UpdatePauseMenu() { PauseMenuInstance.Update(); }
void UpdateSound() {
  if (SoundSystemInstance) SoundSystemInstance->Update();
}
void GuiNewFrame() { editor::GuiNewFrame(); }
void DrawEditorWindows() { editor::DrawEditorWindows(); }
void StopPlayMode() { editor::StopPlayMode(); }
void UpdateCameraShake() { ::UpdateCameraShake(CameraState, CameraShake, GameTime.dt); }

void RenderFrame() {
  OpenglSystemInstance->Update();
  editor::GuiEndFrame();  // a frame the render did not draw (the game) is ended
}

void ProfilerSample() { Profiler.Sample(60); }
// The frame buffer follows WindowConfig on the next frame it draws.
void OnResize(int width, int height) {}

void SaveBackupScene() {
  // A window closed while paused leaves no pause menu in the backup.
  PauseMenuInstance.RemoveObjects();
  if (FactoryInstance) SaveScene(*FactoryInstance, "Backup_Scene.txt");
}
void WriteDifficultyLogs() {
  WriteDDASessionStats();
  WriteDDAAverages();
}

void DestroySystems() {
  if (OpenglSystemInstance) OpenglSystemInstance->Shutdown();
  delete OpenglSystemInstance;
  OpenglSystemInstance = nullptr;
  delete FactoryInstance;  // ends the objects' contacts through the world first
  FactoryInstance = nullptr;
  delete PhysicsWorldInstance;
  PhysicsWorldInstance = nullptr;
  delete SoundSystemInstance;
  SoundSystemInstance = nullptr;
}

}  // namespace app::systems
