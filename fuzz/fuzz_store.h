// The store the reader fuzz targets feed: the program's component kinds and
// behaviour registry, a few prefabs, and quiet diagnostics.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/behaviour_registry.h"
#include "app/systems.h"
#include "core/factory.h"
#include "core/log_window.h"
#include "core/tokeniser.h"
#include "scene/resource_folders.h"

namespace fuzz_support {

// Keeps the lines of an animation block when the program has no sprite kind.
class LineKeeper : public Component {
  MW_CLASS(SpriteRenderer)

 public:
  LineKeeper* Clone() const override { return new LineKeeper(*this); }
  void Serialize(std::ostream& out) const override { out << "---\nSpriteRenderer:\n" << text; }
  void Deserialize(std::string_view key, std::string_view line) override {
    text += std::string(key) + ": " + std::string(line) + "\n";
  }
  std::string text;
};

inline Factory& Store() {
  static Factory* store = [] {
    std::cout.rdbuf(nullptr);  // diagnostics are the point of bad input, not of the run
    FactoryInstance = new Factory();
    app::systems::RegisterComponentKinds();
    app::RegisterBehaviourPrototypes(*FactoryInstance);
    InstallSectionReaders(*FactoryInstance);
    if (!FactoryInstance->componentPrototypes.count("SpriteRenderer:")) {
      FactoryInstance->RegisterComponentPrototype("SpriteRenderer:", new LineKeeper());
    }
    std::istringstream box(
        "Prefab:\n---\nGameObject:\nm_Name: Box\nm_IsActive: 1\n---\nTransform:\n---\nEventHandler:\n"
        "Receiver: {functionName: Jump, monoName: EnemyBehaviour, msgName: Hop}\n---\nMonoBehaviour:\n"
        "Box| EnemyBehaviour:\n---\nMonoBehaviour:\nBox| TriggerLogic:\nisOpen: 1\n");
    ReadResourceStream(*FactoryInstance, box, "Box.PREFAB");
    return FactoryInstance;
  }();
  LogWindow::Instance().Clear();
  return *store;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// A file of this run's own temporary folder (removed when the run ends) for
// the readers that take a path; every call with a name gives the same path.
inline std::string ScratchPath(const std::string& name) {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "mw-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    static const std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(made, ignored);
    });
    return made;
  }();
  return folder + "/" + name;
}

// Writes the text whole as the file `name` of the scratch folder.
inline std::string WriteScratch(const std::string& name, const std::string& text) {
  const std::string path = ScratchPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) std::abort();
  return path;
}

}  // namespace fuzz_support
