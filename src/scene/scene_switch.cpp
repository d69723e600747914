// Scene switching and the store's end-of-frame work.
#include <filesystem>
#include <fstream>

#include "core/error_log.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/read_context.h"
#include "core/text_lines.h"
#include "core/transform.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

// Loads a scene at once or queues the switch, and runs the store's per-frame work. A deferred
// LoadScene checks that the file can be read and records its name without replacing the objects;
// Update later reaches ApplyPendingSceneSwitch, which calls LoadScene again for the immediate
// load. SpawnDelayed queues records that Update counts down and turns into objects.
bool Factory::LoadScene(const std::string& sceneFile, bool deferred) {
  const std::string path = ResourcePath("Resources/Scenes/" + sceneFile);
  // Without a "Resources" folder start-up has said so once and no scene opens;
  // a folder opens as a stream that reads nothing, which would load an empty scene.
  const bool found = ResourcesFound();
  // With the error code, a missing path gives false instead of throwing and falls through to the
  // "cannot be opened" report.
  std::error_code ec;
  const bool folder = found && std::filesystem::is_directory(path, ec);
  std::string text;
  const bool opened = found && !folder && ReadFileText(path, text);
  if (!found) {
  } else if (folder) {
    ReportError("Scene file " + path + " is a folder, not a file; the scene is not loaded");
  } else if (opened) {
    if (deferred) {
      pendingSceneSwitch = true;
      pendingSceneName = sceneFile;
    } else {
      ReadScope scope(path);
      TextLines lines(text);
      ReadSceneSection(*this, lines, path);
    }
  } else {
    ReportError("Scene file " + path + " cannot be opened; the scene is not loaded");
  }
  CurrentSceneFile = sceneFile;
  for (GameObject* object : liveObjects) {
    auto sprite = object->components.find("SpriteRenderer");
    if (sprite != object->components.end()) sprite->second->BindTextures(textureIds);
  }
  LoadPathfindingData(sceneFile);
  return opened;
}

void Factory::ApplyPendingSceneSwitch() {
  if (!pendingSceneSwitch) return;
  // Cleared before the load, so a switch requested during it stays pending for the next Update.
  pendingSceneSwitch = false;
  reloading = true;
  keepNames.clear();
  LoadScene(pendingSceneName, false);
  reloading = false;
}

void Factory::SpawnDelayed(const GameObject& object, Vec2 position, float delaySeconds) {
  auto record = std::make_unique<LoadUnloadData>();
  record->hasPosition = true;
  record->prefabName = object.m_Name;
  record->delay = delaySeconds;
  record->position = position;
  record->copy = object.Instantiate();
  delayedSpawns.push_back(std::move(record));
}

void Factory::Update(float scaledDt) {
  FreeRetiredObjects();
  DestroyInactiveObjects(false);
  for (auto it = delayedSpawns.begin(); it != delayedSpawns.end();) {
    LoadUnloadData& record = **it;
    record.delay -= scaledDt;
    // The delay must drop below zero: 0.5 at steps of 0.25 passes 0.25 and 0, then spawns on the
    // third update.
    if (!(record.delay < 0.0f)) {
      ++it;
      continue;
    }
    try {
      if (record.copy && record.hasPosition) {
        InstantiateCopyAt(*record.copy, record.position);
      } else if (record.copy) {
        InstantiateCopy(*record.copy);
      } else {
        GameObject* made = Instantiate(record.prefabName);
        if (record.hasPosition && made->transform) {
          made->transform->position.x = record.position.x;
          made->transform->position.y = record.position.y;
        }
      }
    } catch (const ErrorLog& e) {
      ReportError(std::string("Delayed spawn of ") + record.prefabName + " failed: " + e.text());
    }
    record.done = true;
    // Reached after a failed spawn too, so it is reported once and not retried.
    it = delayedSpawns.erase(it);
  }
  // Runs after the loop because a scene load drops the queued spawns, which would invalidate the
  // iterator.
  ApplyPendingSceneSwitch();
  FreeRetiredObjects();
}
