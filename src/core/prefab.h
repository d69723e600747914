// Prefab: the template Factory::Instantiate makes objects from: a root
// GameObject, its components by section header and its behaviours by id.
// Held by shared ownership from the Factory's prefab table.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/game_object.h"

struct Prefab {
  Prefab() = default;
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;
  ~Prefab();

  int32_t m_ObjectHideFlags = 0;
  int32_t m_ParentPrefab = 0;
  int64_t m_RootGameObject = 0;
  int32_t m_IsPrefabParent = 0;
  GameObject* root = nullptr;                        // also components["GameObject"]
  ComponentMap components;  // header without colon -> component
  BehaviourMap behaviours;  // id -> behaviour
};
