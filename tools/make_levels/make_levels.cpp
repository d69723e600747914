// make_levels: rewrites Resources/Prefabs through the prefab writer and every
// registered scene through the scene writer. Run from anywhere; it works on
// the repository's own data folders.
#include <algorithm>
#include <iostream>
#include <map>
#include <tuple>
#include <vector>

#include "app/app.h"
#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "level_kit.h"
#include "platform/scripted_platform.h"
#include "scene/prefab_io.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

namespace {

struct Piece {
  std::string scene;
  int order;
  LevelPiece build;
};

std::vector<Piece>& Pieces() {
  static std::vector<Piece> pieces;
  return pieces;
}

}  // namespace

namespace {
std::vector<PrefabRule>& PrefabRules() {
  static std::vector<PrefabRule> rules;
  return rules;
}
}  // namespace

bool RegisterPrefabRule(PrefabRule rule) {
  PrefabRules().push_back(std::move(rule));
  return true;
}

bool RegisterLevelPiece(const std::string& scene, int order, LevelPiece piece) {
  Pieces().push_back(Piece{scene, order, std::move(piece)});
  return true;
}

Placed& Placed::Scale(float x, float y) {
  if (object_->transform) object_->transform->scale = Vec2(x, y);
  return *this;
}
Placed& Placed::Angle(float degrees) {
  if (object_->transform) object_->transform->angle = degrees;
  return *this;
}
Placed& Placed::Tag(const std::string& tag) {
  object_->m_TagString = tag;
  return *this;
}
Placed& Placed::Name(const std::string& name) {
  object_->gameObjectName = name;
  return *this;
}
Placed& Placed::Layer(int layer) {
  object_->m_Layer = layer;
  return *this;
}
Placed& Placed::Active(int active) {
  object_->m_IsActive = active;
  return *this;
}
Placed& Placed::Param(const std::string& behaviour, const std::string& name, float value) {
  auto it = object_->behaviours.find(behaviour);
  if (it == object_->behaviours.end()) {
    std::cerr << "make_levels: " << object_->m_Name << " has no behaviour " << behaviour << "\n";
    std::exit(1);
  }
  it->second->floatParameters[name] = value;
  return *this;
}
Placed& Placed::Line(const std::string& component, const std::string& line) {
  auto it = object_->components.find(component);
  if (it == object_->components.end()) {
    std::cerr << "make_levels: " << object_->m_Name << " has no component " << component << "\n";
    std::exit(1);
  }
  it->second->ReadBlockLine(line);
  it->second->EndBlock();
  return *this;
}

Placed LevelKit::Place(const std::string& prefab, float x, float y) {
  if (!FactoryInstance->GetPrefab(prefab)) {
    std::cerr << "make_levels: no prefab " << prefab << "\n";
    std::exit(1);
  }
  GameObject* object = FactoryInstance->Instantiate(prefab);
  if (object->transform) object->transform->position = Vec2(x, y);
  object->SyncBounds();
  return Placed(object);
}

int main() {
  app::Options options;
  options.dataRoot = MARROWIN_SOURCE_DIR;
  options.platform = std::make_unique<platform::ScriptedPlatform>();
  options.renderer = false;
  options.realSound = false;
  options.seedFromClock = false;
  if (app::startup(std::move(options)) != 0) return 1;
  Factory& factory = *FactoryInstance;
  GameTime.timeScale = 0.0f;  // nothing is started or updated while the tool works

  // Prefabs: every one read back, given the prefab rules and written again
  // by the writer.
  factory.DestroyAllObjects();
  for (const std::string& name : factory.GetPrefabNames()) {
    GameObject* prefab = factory.Instantiate(name);
    for (const PrefabRule& rule : PrefabRules()) rule(*prefab);
    if (!SavePrefab(factory, factory.liveObjects.size() - 1)) {
      std::cerr << "make_levels: cannot write prefab " << name << "\n";
      return 1;
    }
    factory.DestroyAllObjects();
  }
  // The scenes are made from the prefabs as written, rules applied.
  factory.prefabs.clear();
  LoadFolder(factory, "Resources/Prefabs");

  // Scenes, each from its pieces in order.
  std::vector<Piece>& pieces = Pieces();
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
    return std::tie(a.scene, a.order) < std::tie(b.scene, b.order);
  });
  LevelKit kit;
  int written = 0;
  for (size_t i = 0; i < pieces.size();) {
    const std::string scene = pieces[i].scene;
    factory.DestroyAllObjects();
    for (; i < pieces.size() && pieces[i].scene == scene; ++i) pieces[i].build(kit);
    // Gates and secret tiles start before the switches and volumes that look
    // them up at their own start, which runs in scene order: they go first.
    std::stable_partition(factory.liveObjects.begin(), factory.liveObjects.end(), [](const GameObject* o) {
      return o->m_TagString == "ZoneUnlockables" || o->m_TagString == "SecretsTiles";
    });
    if (!SaveScene(factory, scene)) {
      std::cerr << "make_levels: cannot write scene " << scene << "\n";
      return 1;
    }
    ++written;
  }
  // The editor's File > New Scene loads this scene of no objects.
  factory.DestroyAllObjects();
  if (!SaveScene(factory, "EmptyScene.txt")) {
    std::cerr << "make_levels: cannot write scene EmptyScene.txt\n";
    return 1;
  }
  ++written;
  // The editor's prefab hotbar reads ten slot numbers at start-up.
  std::string slots;
  for (int slot = 0; slot < 10; ++slot) slots += "Slot " + std::to_string(slot) + ": " + std::to_string(slot) + "\n";
  if (!WriteFileAtomically(std::string(MARROWIN_SOURCE_DIR) + "/PrefabHotbar_Data.txt", slots)) {
    std::cerr << "make_levels: cannot write PrefabHotbar_Data.txt\n";
    return 1;
  }
  std::cout << "make_levels: " << factory.prefabs.size() << " prefabs, " << written << " scenes written\n";
  factory.DestroyAllObjects();
  app::shutdown();
  return 0;
}
