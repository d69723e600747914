// The frame's calls into each subsystem.
#include "app/systems.h"

#include <iostream>

#include "app/first_scene.h"
#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/transform.h"
#include "gameplay/dda_stats.h"
#include "platform/platform.h"
#include "render/animator.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"
#include "core/camera_state.h"
#include "core/timer.h"

namespace app::systems {

bool CreateSystems(bool renderer, bool realSound, std::string& error) {
  // The singletons in their start-up order: renderer, sound, store.
  // Without the renderer option the render system runs as a null device, so
  // animation still steps in headless runs.
  OpenglSystemInstance = new GAME_ENGINE::OpenglSystem(renderer);
  SoundSystemInstance = new SoundSystem("Sounds", realSound);
  FactoryInstance = new Factory();
  return true;
}

bool InitRenderer(std::string& error) { return OpenglSystemInstance->Init(error); }

void RegisterComponentKinds() {
  FactoryInstance->RegisterComponentPrototype("GameObject:", new GameObject());
  FactoryInstance->RegisterComponentPrototype("Transform:", new Transform());
  FactoryInstance->RegisterComponentPrototype("SpriteRenderer:", new SpriteRenderer());
  FactoryInstance->RegisterComponentPrototype("Animator:", new Animator());
  FactoryInstance->RegisterComponentPrototype("AudioSource:", new AudioSource());
  GameObject::ClearSections();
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
  GameObject::RegisterSection("Transform:", attachOrCopy);
  GameObject::RegisterSection("SpriteRenderer:", attachOrCopy);
  GameObject::RegisterSection("Animator:", attachOrCopy);
  GameObject::RegisterSection("AudioSource:", attachOrCopy);
}

void RegisterBehaviours() { RegisterFirstSceneBehaviours(*FactoryInstance); }

void LoadResourceFolders() {}

void LoadStartScene(const std::string& sceneFile) { BuildFirstScene(*FactoryInstance); }

void LoadSpriteTextures() { OpenglSystemInstance->LoadSpriteTextures(); }
void LoadDifficultyData() {
  ResetDdaStatistics();
  LoadDDAAverages();
}

void AudioSourcesPlayOnStart(GameObject& object) {
  if (object.audioSource) object.audioSource->PlayOnStart();
}
void DispatchEvents() {}
void ReleaseAnimationLocks(float dt) {
  for (GameObject* object : FactoryInstance->liveObjects) {
    if (object->animator) object->animator->ReleaseLock(dt);
  }
}
void StepPhysics(float step, float timeScale) {}
bool PauseMenuAllowed() { return CurrentSceneFile != "Main_Menu.txt"; }
void OpenPauseMenu() {}
void UpdatePauseMenu() {}
void UpdateSound() {
  if (SoundSystemInstance) SoundSystemInstance->Update();
}
void GuiNewFrame() {}
void DrawEditorWindows() {}
void StopPlayMode() {}
void UpdateCameraShake() { ::UpdateCameraShake(CameraState, CameraShake, GameTime.dt); }

void RenderFrame() { OpenglSystemInstance->Update(); }

void ProfilerSample() {}
// The frame buffer follows WindowConfig on the next frame it draws.
void OnResize(int width, int height) {}

void SaveBackupScene() {}
void WriteDifficultyLogs() {
  WriteDDASessionStats();
  WriteDDAAverages();
}

void DestroySystems() {
  if (OpenglSystemInstance) OpenglSystemInstance->Shutdown();
  delete OpenglSystemInstance;
  OpenglSystemInstance = nullptr;
  delete FactoryInstance;
  FactoryInstance = nullptr;
  delete SoundSystemInstance;
  SoundSystemInstance = nullptr;
}

}  // namespace app::systems
