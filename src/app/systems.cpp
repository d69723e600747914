// The frame's calls into each subsystem.
#include "app/systems.h"

#include <iostream>

#include "app/first_scene.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/globals.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "platform/platform.h"

namespace app::systems {

bool CreateSystems(bool renderer, bool realSound, std::string& error) {
  FactoryInstance = new Factory();
  PhysicsWorldInstance = new PhysicsWorld(Vec2(0.0f, -10.0f));
  FactoryInstance->SetContactCleaner(PhysicsWorldInstance);
  return true;
}

bool InitRenderer(std::string& error) { return true; }

void RegisterComponentKinds() {
  FactoryInstance->RegisterComponentPrototype("GameObject:", new GameObject());
  FactoryInstance->RegisterComponentPrototype("Transform:", new Transform());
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
  FactoryInstance->RegisterComponentPrototype("Rigidbody2D:", new RigidBody2D());
  FactoryInstance->RegisterComponentPrototype("BoxCollider2D:", new BoxCollider2D());
  FactoryInstance->RegisterComponentPrototype("CircleCollider2D:", new CircleCollider2D());
  GameObject::RegisterSection("Rigidbody2D:", attachOrCopy);
  GameObject::RegisterSection("BoxCollider2D:", attachOrCopy);
  GameObject::RegisterSection("CircleCollider2D:", attachOrCopy);
}

void RegisterBehaviours() { RegisterFirstSceneBehaviours(*FactoryInstance); }

void LoadResourceFolders() {}

void LoadStartScene(const std::string& sceneFile) { BuildFirstScene(*FactoryInstance); }

void LoadSpriteTextures() {}
void LoadDifficultyData() {}

void AudioSourcesPlayOnStart(GameObject& object) {}
void DispatchEvents() {}
void ReleaseAnimationLocks(float dt) {}
void StepPhysics(float step, float timeScale) {
  if (PhysicsWorldInstance) PhysicsWorldInstance->Step(step, timeScale);
}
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
  delete FactoryInstance;  // ends the objects' contacts through the world first
  FactoryInstance = nullptr;
  delete PhysicsWorldInstance;
  PhysicsWorldInstance = nullptr;
}

}  // namespace app::systems
