// The frame's calls into each subsystem.
#include "app/systems.h"

#include <iostream>

#include "app/first_scene.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "render/sprite_text.h"
#include "platform/platform.h"

namespace app::systems {

bool CreateSystems(bool renderer, bool realSound, std::string& error) {
  FactoryInstance = new Factory();
  return true;
}

bool InitRenderer(std::string& error) { return true; }

void RegisterComponentKinds() {
  FactoryInstance->RegisterComponentPrototype("GameObject:", new GameObject());
  FactoryInstance->RegisterComponentPrototype("Transform:", new Transform());
  FactoryInstance->RegisterComponentPrototype("ParticleSystem:", new ParticleSystem());
  FactoryInstance->RegisterComponentPrototype("SpriteText:", new SpriteText());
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
  GameObject::RegisterSection("ParticleSystem:", attachOrCopy);
  GameObject::RegisterSection("SpriteText:", attachOrCopy);
}

void RegisterBehaviours() { RegisterFirstSceneBehaviours(*FactoryInstance); }

void LoadResourceFolders() {}

void LoadStartScene(const std::string& sceneFile) { BuildFirstScene(*FactoryInstance); }

void LoadSpriteTextures() {}
void LoadDifficultyData() {}

void AudioSourcesPlayOnStart(GameObject& object) {}
void DispatchEvents() {}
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

void SaveBackupScene() {}
void WriteDifficultyLogs() {}

void DestroySystems() {
  delete FactoryInstance;
  FactoryInstance = nullptr;
}

}  // namespace app::systems
