// The level tool's kit: a scene is laid out in code by placing prefab
// instances and adjusting them, then written by the game's own scene writer.
//
// Each feature adds its content in a file of its own in this folder:
//   MW_LEVEL("Level0.txt", 0, [](LevelKit& kit) { kit.Place("Floor", 0, -4).Scale(30, 1); });
// The number orders the pieces of one scene (the base layout uses 0; features
// use their own numbers above it), so the output never depends on link order.
#pragma once

#include <functional>
#include <string>

#include "core/game_object.h"

class MonoBehaviour;

class Placed {
 public:
  explicit Placed(GameObject* object) : object_(object) {}
  Placed& Scale(float x, float y);
  Placed& Angle(float degrees);
  Placed& Tag(const std::string& tag);
  Placed& Name(const std::string& gameObjectName);
  Placed& Layer(int layer);
  Placed& Active(int active);
  // A float parameter of one of the object's behaviours, by behaviour id.
  Placed& Param(const std::string& behaviour, const std::string& name, float value);
  // A line of one of the object's component blocks, read by the component's
  // own reader, e.g. Line("SpriteRenderer", "m_FlipX: 1").
  Placed& Line(const std::string& component, const std::string& line);
  GameObject* operator->() const { return object_; }
  GameObject* Object() const { return object_; }

 private:
  GameObject* object_;
};

class LevelKit {
 public:
  // An instance of the prefab at (x, y), with the prefab's own values otherwise.
  Placed Place(const std::string& prefab, float x, float y);
};

using LevelPiece = std::function<void(LevelKit&)>;

bool RegisterLevelPiece(const std::string& scene, int order, LevelPiece piece);

// A rule the prefab pass applies to every prefab before writing it back (an
// instance of the prefab, last in the live list; what it changes is written):
//   MW_PREFAB_RULE([](GameObject& prefab) { ... });
using PrefabRule = std::function<void(GameObject&)>;
bool RegisterPrefabRule(PrefabRule rule);

#define MW_LEVEL_CAT2(a, b) a##b
#define MW_LEVEL_CAT(a, b) MW_LEVEL_CAT2(a, b)
#define MW_LEVEL(scene, order, ...) \
  static const bool MW_LEVEL_CAT(levelPiece_, __LINE__) = RegisterLevelPiece(scene, order, __VA_ARGS__)
#define MW_PREFAB_RULE(...) static const bool MW_LEVEL_CAT(prefabRule_, __LINE__) = RegisterPrefabRule(__VA_ARGS__)
