// The editor's undo snapshot (a deep copy of every live object, taken every
// frame of a drag) beside writing the same scene to text in memory, for
// scenes of 500 and 10,000 objects of the shipped prefabs.
//
// The scene cycles through every shipped prefab that has no particle system
// (a particle effect copies its particle arrays, tens of thousands of
// slots, which no level places by the thousand).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/app.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"
#include "editor/editor.h"
#include "platform/scripted_platform.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

namespace {

class BenchGame {
 public:
  BenchGame() {
    std::string pattern = (fs::temp_directory_path() / "mw-bench-editor-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    for (const char* entry : {"config.txt", "Resources", "dialogue", "DDA"}) {
      const fs::path from = fs::path(MARROWIN_SOURCE_DIR) / entry;
      if (fs::exists(from)) fs::copy(from, fs::path(root_) / entry, fs::copy_options::recursive);
    }
    app::Options options;
    options.dataRoot = root_;
    options.platform = std::make_unique<platform::ScriptedPlatform>();
    options.renderer = false;
    options.realSound = false;
    options.seedFromClock = false;
    ok_ = app::startup(std::move(options)) == 0;
    if (ok_) {
      GameTime.timeScale = 0.0f;
      for (const std::string& name : FactoryInstance->GetPrefabNames()) {
        auto prefab = FactoryInstance->GetPrefab(name);
        if (prefab && !prefab->components.count("ParticleSystem")) prefabs_.push_back(name);
      }
    }
  }
  ~BenchGame() {
    if (ok_) {
      FactoryInstance->DestroyAllObjects();
      app::shutdown();
    }
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  bool Ok() const { return ok_ && !prefabs_.empty(); }
  // Exactly n live objects, the prefabs in turn, spread over a grid.
  void Fill(int n) {
    Factory& f = *FactoryInstance;
    if (static_cast<int>(f.liveObjects.size()) == n) return;
    f.DestroyAllObjects();
    for (int i = 0; i < n; ++i) {
      GameObject* o = f.Instantiate(prefabs_[static_cast<size_t>(i) % prefabs_.size()]);
      if (o && o->transform) o->transform->position = Vec2(static_cast<float>(i % 100), static_cast<float>(i / 100));
    }
  }

 private:
  std::string root_;
  bool ok_ = false;
  std::vector<std::string> prefabs_;
};

BenchGame& Game() {
  static BenchGame game;
  return game;
}

void BM_OursSnapshot(benchmark::State& state) {
  if (!Game().Ok()) {
    state.SkipWithError("the game did not start on the copied data");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  Game().Fill(n);
  editor::ResetUndoHistory();
  for (auto _ : state) {
    editor::PushUndoSnapshot();
    state.PauseTiming();
    benchmark::DoNotOptimize(Editor.undoHistory.back().objects.data());
    Editor.undoHistory.pop_back();
    state.ResumeTiming();
  }
  if (Editor.undoHistory.size() != 1 || Editor.undoHistory.back().objects.size() != static_cast<size_t>(n)) {
    state.SkipWithError("the snapshot did not copy the scene");
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_WriteText(benchmark::State& state) {
  if (!Game().Ok()) {
    state.SkipWithError("the game did not start on the copied data");
    return;
  }
  const int n = static_cast<int>(state.range(0));
  Game().Fill(n);
  size_t bytes = 0;
  for (auto _ : state) {
    auto out = std::make_unique<std::ostringstream>();
    WriteScene(*out, *FactoryInstance);
    state.PauseTiming();  // the text is let go untimed, as the snapshot is
    bytes = out->str().size();
    benchmark::DoNotOptimize(bytes);
    out.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_OursSnapshot)->Name("ours/snapshot")->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteText)->Name("write/text")->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
