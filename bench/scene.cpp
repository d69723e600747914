// Scene load and save of a generated scene of 10,000 prefab instances (a
// transform, a sprite, a collider and a behaviour each), beside a plain read
// of the same file into memory: the ratio shows how far parsing is from the
// I/O limit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/behaviour_registry.h"
#include "app/systems.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

namespace {

constexpr int kObjects = 10000;

struct BenchData {
  BenchData() {
    std::string pattern = (fs::temp_directory_path() / "mw-bench-scene-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root + "/Resources/Scenes");
    ResourceRoot = root;
    FactoryInstance = new Factory();
    app::systems::RegisterComponentKinds();
    app::RegisterBehaviourPrototypes(*FactoryInstance);
    InstallSectionReaders(*FactoryInstance);
    std::istringstream prefab(
        "Prefab:\n---\nGameObject:\nm_ObjectHideFlags: 0\nm_Layer: 0\nm_Name: Tile\ngameObjectName: Tile\n"
        "m_TagString: TERRAIN\nm_IsActive: 1\n---\nTransform:\nm_LocalRotation: 0\n"
        "m_LocalPosition: {x: 0, y: 0}\nm_LocalScale: {x: 1, y: 1}\nisUIObj: 0\n"
        "---\nSpriteRenderer:\nanimName: Tile\ntextureName: Tiles.png\n---\nBoxCollider2D:\nm_Size: {x: 1, y: 1}\n"
        "---\nMonoBehaviour:\nTile| GroundTile:\nfriction: 0.5\n");
    ReadResourceStream(*FactoryInstance, prefab, "Tile.PREFAB");
    for (int i = 0; i < kObjects; ++i) {
      GameObject* o = FactoryInstance->Instantiate("Tile");
      o->gameObjectName = "Tile" + std::to_string(i);
      o->transform->position = Vec2(static_cast<float>(i % 100) * 1.5f, static_cast<float>(i / 100) * -0.75f);
      o->behaviours.at("GroundTile")->SetParameter("friction", static_cast<float>(i % 7) * 0.125f);
    }
    SaveScene(*FactoryInstance, "Bench.txt");
    bytes = static_cast<int64_t>(fs::file_size(root + "/Resources/Scenes/Bench.txt"));
  }
  ~BenchData() {
    delete FactoryInstance;
    FactoryInstance = nullptr;
    fs::remove_all(root);
  }
  std::string root;
  int64_t bytes = 0;
};

BenchData& Data() {
  static BenchData data;
  return data;
}

void Count(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.SetBytesProcessed(state.iterations() * Data().bytes);
}

void BM_OursLoad(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    FactoryInstance->LoadScene("Bench.txt", false);
    FactoryInstance->FreeRetiredObjects();
    benchmark::DoNotOptimize(FactoryInstance->liveObjects.size());
  }
  if (FactoryInstance->liveObjects.size() != kObjects) state.SkipWithError("the scene did not load whole");
  Count(state);
}

void BM_OursSave(benchmark::State& state) {
  Data();
  for (auto _ : state) benchmark::DoNotOptimize(SaveScene(*FactoryInstance, "Bench.txt"));
  Count(state);
}

void BM_ReadScene(benchmark::State& state) {
  const std::string path = Data().root + "/Resources/Scenes/Bench.txt";
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    benchmark::DoNotOptimize(text.str().size());
  }
  Count(state);
}

}  // namespace

BENCHMARK(BM_OursLoad)->Name("ours/load/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursSave)->Name("ours/save/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScene)->Name("read/scene/10000")->Unit(benchmark::kMillisecond);
