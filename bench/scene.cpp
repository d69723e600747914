// Scene load and save of a generated scene of 10,000 prefab instances (a
// transform, a sprite, a collider and a behaviour each), each beside its floor:
//   ours/load/10000         the scene load (the previous scene's objects go too)
//   ours/instantiate/10000  the same objects made from their prefab with no
//                           reading (the previous ones swept first, as a load does)
//   floor/from_chars/10000  one pass over the file's bytes converting every
//                           number with from_chars, nothing built
//   ours/save/10000         the scene written
//   floor/to_chars/10000    the file's text runs and numbers (to_chars)
//                           put together into one buffer
//   read/scene/10000        the file read into memory
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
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

// Count multiplies by this, but the registered case names spell 10000 out as text, so a change
// here must be repeated there.
constexpr int kObjects = 10000;

// Shared fixture. Construction leaves 10,000 live instances in FactoryInstance as well as the
// written file, so the save case has objects to write even when run alone.
struct BenchData {
  BenchData() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a mutable string.
    std::string pattern = (fs::temp_directory_path() / "mw-bench-scene-XXXXXX").string();
    root = mkdtemp(pattern.data());
    fs::create_directories(root + "/Resources/Scenes");
    // Set before the save, which is given a bare file name; the size is then read from under this
    // root.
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
      // A grid 100 wide: i = 250 gives column 50 and, by integer division, row 2, so the position
      // is (75, -1.5).
      o->transform->position = Vec2(static_cast<float>(i % 100) * 1.5f, static_cast<float>(i / 100) * -0.75f);
      // Friction cycles through 0 to 0.75 in steps of an eighth, so i = 10 gets 0.375. at() throws
      // if the prefab yielded no GroundTile.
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

// Built on the first call and torn down at normal program exit. Cases call it before their timed
// loop to keep the set-up out of the measurement.
BenchData& Data() {
  static BenchData data;
  return data;
}

// Call after the loop, when iterations() is final: 50 passes report 500,000 items.
void Count(benchmark::State& state) {
  state.SetItemsProcessed(state.iterations() * kObjects);
  state.SetBytesProcessed(state.iterations() * Data().bytes);
}

void BM_OursLoad(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    FactoryInstance->LoadScene("Bench.txt", false);
    // Kept inside the timed loop so that discarding the replaced objects is part of the load's
    // cost.
    FactoryInstance->FreeRetiredObjects();
    benchmark::DoNotOptimize(FactoryInstance->liveObjects.size());
  }
  // Checks the result of the last pass, since a partial load would otherwise pass for a fast one.
  if (FactoryInstance->liveObjects.size() != kObjects) state.SkipWithError("the scene did not load whole");
  Count(state);
}

void BM_OursSave(benchmark::State& state) {
  Data();
  for (auto _ : state) benchmark::DoNotOptimize(SaveScene(*FactoryInstance, "Bench.txt"));
  Count(state);
}

void BM_OursInstantiate(benchmark::State& state) {
  Data();
  for (auto _ : state) {
    // Only flags change here, so the list can be walked; the sweep follows. Without it the
    // population would grow by 10,000 a pass.
    for (GameObject* o : FactoryInstance->liveObjects) o->m_IsActive = 0;
    FactoryInstance->DestroyInactiveObjects(false);
    for (int i = 0; i < kObjects; ++i) benchmark::DoNotOptimize(FactoryInstance->Instantiate("Tile"));
  }
  Count(state);
}

// Binary mode keeps the bytes as stored. A file that can't be opened gives an empty string.
std::string SceneText() {
  std::ifstream in(Data().root + "/Resources/Scenes/Bench.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Needs i < t.size(). A sign or point counts only with a digit right after it, so "-0.75" starts
// at the minus but "-.5" at the point. Digits inside names count too: "Tile42" yields 42.
bool IsNumberStart(const std::string& t, size_t i) {
  const char c = t[i];
  if (c >= '0' && c <= '9') return true;
  return (c == '-' || c == '.') && i + 1 < t.size() && t[i + 1] >= '0' && t[i + 1] <= '9';
}

void BM_FloorFromChars(benchmark::State& state) {
  const std::string text = SceneText();
  for (auto _ : state) {
    double sum = 0;
    const char* end = text.data() + text.size();
    for (size_t i = 0; i < text.size();) {
      if (!IsNumberStart(text, i)) {
        ++i;
        continue;
      }
      float v = 0;
      const auto r = std::from_chars(text.data() + i, end, v);
      sum += v;
      // ptr is one past the number: "-0.75" at 20 moves i to 25. If nothing was converted ptr
      // stays put, and the extra 1 prevents an endless loop.
      i = static_cast<size_t>(r.ptr - text.data()) + (r.ptr == text.data() + i ? 1 : 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  Count(state);
}

void BM_FloorToChars(benchmark::State& state) {
  // The file as text runs between numbers, and the numbers, split once.
  const std::string text = SceneText();
  // Always one longer than numbers: "x: 1.5, y: 3;" splits into "x: ", ", y: " and ";" around 1.5
  // and 3.
  std::vector<std::string> runs(1);
  std::vector<float> numbers;
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < text.size();) {
    if (!IsNumberStart(text, i)) {
      runs.back() += text[i++];
      continue;
    }
    float v = 0;
    const auto r = std::from_chars(text.data() + i, end, v);
    // Nothing converted, so the character joins the text run and the scan still advances.
    if (r.ptr == text.data() + i) {
      runs.back() += text[i++];
      continue;
    }
    numbers.push_back(v);
    runs.emplace_back();
    i = static_cast<size_t>(r.ptr - text.data());
  }
  std::string out;
  for (auto _ : state) {
    // In practice clear() keeps the capacity, so later passes don't pay for growing the buffer.
    out.clear();
    char buf[32];
    for (size_t k = 0; k < numbers.size(); ++k) {
      out += runs[k];
      // The shortest form of a float fits easily in 32 characters, so the error code isn't
      // checked. No terminator is written, hence the append by range.
      const auto r = std::to_chars(buf, buf + sizeof buf, numbers[k]);
      out.append(buf, r.ptr);
    }
    // The text after the last number has no partner in the loop.
    out += runs.back();
    benchmark::DoNotOptimize(out.data());
  }
  Count(state);
}

// The file is reopened each pass, so opening, closing and the copy made by str() are all timed.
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

// Cases run in registration order by default and share one factory and one file, so each starts
// from what the earlier ones left.
BENCHMARK(BM_OursLoad)->Name("ours/load/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursInstantiate)->Name("ours/instantiate/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorFromChars)->Name("floor/from_chars/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OursSave)->Name("ours/save/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloorToChars)->Name("floor/to_chars/10000")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadScene)->Name("read/scene/10000")->Unit(benchmark::kMillisecond);
