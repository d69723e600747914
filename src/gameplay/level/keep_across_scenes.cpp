/*
 * Marks the object itself first, then records its name if there is a Factory to hold it.
 */
#include "gameplay/level/keep_across_scenes.h"

#include <algorithm>

#include "core/factory.h"

void KeepAcrossScenes(GameObject& object) {
  object.keepAcrossScenes = true;
  if (!FactoryInstance) return;
  std::vector<std::string>& names = FactoryInstance->keepNames;
  // Names are stored once, so keeping several objects of one name adds a single entry.
  if (std::find(names.begin(), names.end(), object.m_Name) == names.end()) names.push_back(object.m_Name);
}

GameObject* InstantiateKept(const std::string& prefab) {
  if (!FactoryInstance || !FactoryInstance->GetPrefab(prefab)) return nullptr;
  GameObject* object = FactoryInstance->Instantiate(prefab);
  if (object) KeepAcrossScenes(*object);
  return object;
}
