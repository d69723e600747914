// The frame's calls into each subsystem.
#include "app/systems.h"

#include <iostream>

#include "app/behaviour_registry.h"
#include "core/event_handler.h"
#include "core/event_manager.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/transform.h"
#include "platform/platform.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

namespace app::systems {

bool CreateSystems(bool renderer, bool realSound, std::string& error) {
  FactoryInstance = new Factory();
  return true;
}

bool InitRenderer(std::string& error) { return true; }

void RegisterComponentKinds() {
  FactoryInstance->RegisterComponentPrototype("GameObject:", new GameObject());
  FactoryInstance->RegisterComponentPrototype("Transform:", new Transform());
  FactoryInstance->RegisterComponentPrototype("EventHandler:", new EventHandler());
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
  GameObject::RegisterSection("EventHandler:", attachOrCopy);
}

void RegisterBehaviours() { RegisterBehaviourPrototypes(*FactoryInstance); }

void LoadResourceFolders() {
  InstallSectionReaders(*FactoryInstance);
  ::LoadResourceFolders(*FactoryInstance);
}

void LoadStartScene(const std::string& sceneFile) { FactoryInstance->LoadScene(sceneFile, false); }

void LoadSpriteTextures() {}
void LoadDifficultyData() {}

void AudioSourcesPlayOnStart(GameObject& object) {}
void DispatchEvents() { EventManager::Dispatch(); }
void ReleaseAnimationLocks(float dt) {}
void StepPhysics(float step, float timeScale) {}
bool PauseMenuAllowed() { return CurrentSceneFile != "Main_Menu.txt"; }
void OpenPauseMenu() {}
void UpdatePauseMenu() {}
void UpdateSound() {}
void GuiNewFrame() {}
void DrawEditorWindows() {}
void StopPlayMode() {}
void UpdateCameraShake() {}

void RenderFrame() {
  if (platform::Installed()) platform::Current().SwapBuffers();
}

void ProfilerSample() {}
void OnResize(int width, int height) {}

void SaveBackupScene() {
  if (FactoryInstance) SaveScene(*FactoryInstance, "Backup_Scene.txt");
}
void WriteDifficultyLogs() {}

void DestroySystems() {
  delete FactoryInstance;
  FactoryInstance = nullptr;
}

}  // namespace app::systems
