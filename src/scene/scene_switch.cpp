// Scene switching and the store's end-of-frame work.
#include "core/factory.h"
#include "core/globals.h"

void Factory::LoadScene(const std::string& sceneFile, bool deferred) {
  if (deferred) {
    pendingSceneSwitch = true;
    pendingSceneName = sceneFile;
    return;
  }
  CurrentSceneFile = sceneFile;
}

void Factory::ApplyPendingSceneSwitch() {
  if (!pendingSceneSwitch) return;
  pendingSceneSwitch = false;
  LoadScene(pendingSceneName, false);
}

void Factory::Update(float scaledDt) {
  DestroyInactiveObjects(false);
  ApplyPendingSceneSwitch();
}

GameObject* Factory::ReadSceneObject(std::istream&, const std::string&, const std::string&, int&) {
  return nullptr;
}
