#include "scene/scene_file.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "core/error_log.h"
#include "core/event_handler.h"
#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/read_context.h"
#include "core/timer.h"
#include "core/tokeniser.h"
#include "scene/prefab_io.h"
#include "scene/resource_folders.h"

namespace {
PathfindingLoader& Loader() {
  static PathfindingLoader loader = nullptr;
  return loader;
}

// Skips lines up to and including the next "&&&" (or to the end).
void SkipEntry(std::istream& in, int& lineNumber) {
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "&&&")) return;
  }
}

MonoBehaviour* FindOwnBehaviour(const GameObject& object, const std::string& key) {
  const BehaviourIdKey parts = SplitBehaviourKey(key);
  auto find = [&](const std::string& id) -> MonoBehaviour* {
    auto it = object.behaviours.find(id);
    return it == object.behaviours.end() ? nullptr : it->second;
  };
  if (!parts.hasBar) return find(key);
  if (MonoBehaviour* b = find(parts.classPart)) return b;
  return find(parts.namePart);
}

}  // namespace

void BindReceivers(GameObject& object) {
  EventHandler* handler = object.eventHandler;
  if (!handler) return;
  for (EventReceiver* receiver : handler->receivers) {
    auto it = object.behaviours.find(receiver->monoName);
    receiver->target = it == object.behaviours.end() ? nullptr : it->second;
    EventManager::UnregisterReceiver(receiver);
    EventManager::RegisterReceiver(receiver->msgName, receiver);
  }
}

void SetPathfindingLoader(PathfindingLoader loader) { Loader() = loader; }

void LoadPathfindingData(const std::string& sceneFile) {
  if (Loader()) Loader()(sceneFile);
}

GameObject* Factory::ReadSceneObject(std::istream& in, const std::string& objectLine, const std::string& path,
                                     int& lineNumber) {
  const std::string name = ParseValue(objectLine);
  for (const std::string& kept : keepNames) {
    if (kept == name) {
      SkipEntry(in, lineNumber);
      return nullptr;
    }
  }
  GameObject* object = nullptr;
  try {
    object = Instantiate(name);
  } catch (const ErrorLog&) {
    ReportMalformed("no prefab \"" + name + "\" for this scene entry; entry skipped");
    SkipEntry(in, lineNumber);
    return nullptr;
  }
  std::string line;
  bool entryEnded = false;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "&&&")) {
      entryEnded = true;
      break;
    }
    if (Holds(line, "---")) break;
    object->Deserialize(ParseKey(line), ParseValue(line));
  }
  while (!entryEnded && NextLine(in, line, lineNumber)) {
    if (Holds(line, "&&&")) break;
    if (!Holds(line, "MonoBehaviour")) {
      std::unique_ptr<Component> temporary(ReadComponentBlock(*this, in, line, lineNumber, &entryEnded));
      if (!temporary) continue;
      temporary->BindTextures(textureIds);
      temporary->SetOwnerObject(object);
      auto section = GameObject::SectionTable().find(line);
      if (section != GameObject::SectionTable().end()) section->second(*object, temporary.get(), false);
      continue;
    }
    if (!NextLine(in, line, lineNumber)) break;
    if (Holds(line, "&&&")) break;
    MonoBehaviour* behaviour = FindOwnBehaviour(*object, ParseKey(line));
    while (NextLine(in, line, lineNumber)) {
      if (Holds(line, "&&&")) {
        entryEnded = true;
        break;
      }
      if (Holds(line, "---")) break;
      if (behaviour) ApplyParameterLine(*behaviour, line);
    }
  }
  object->SyncBounds();
  BindReceivers(*object);
  return object;
}

void ReadSceneSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  factory.keptObjects.clear();
  for (GameObject* object : factory.liveObjects) {
    if (object->keepAcrossScenes && object->m_IsActive != 0 && !factory.reloading) {
      factory.keptObjects.push_back(object);
    } else {
      object->m_IsActive = 0;
      // Its receivers leave the manager now, before the object is freed.
      if (EventHandler* handler = object->eventHandler) {
        for (EventReceiver* receiver : handler->receivers) EventManager::UnregisterReceiver(receiver);
      }
    }
  }
  factory.reloading = false;
  // Objects leave the store at once but are freed only at the end of the
  // frame, on every way out of the load.
  struct DeferFree {
    Factory& f;
    explicit DeferFree(Factory& factory) : f(factory) { f.SetDeferFree(true); }
    ~DeferFree() { f.SetDeferFree(false); }
  } deferFree(factory);
  factory.DestroyInactiveObjects(true);
  // Objects that OnDestroy calls made during the sweep (debris, respawns)
  // belong to the scene being left: they go too, without OnDestroy of their
  // own, instead of being dropped from the list and never freed.
  std::vector<GameObject*> madeBySweep;
  for (GameObject* object : factory.liveObjects) {
    if (std::find(factory.keptObjects.begin(), factory.keptObjects.end(), object) == factory.keptObjects.end()) {
      madeBySweep.push_back(object);
    }
  }
  const float timeScale = GameTime.timeScale;
  GameTime.timeScale = 0.0f;
  for (GameObject* object : madeBySweep) factory.DestroyObject(object);
  GameTime.timeScale = timeScale;
  factory.delayedSpawns.clear();
  factory.liveObjects = factory.keptObjects;
  factory.keptObjects.clear();
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "GameObject")) factory.ReadSceneObject(in, line, path, lineNumber);
  }
}

void WriteScene(std::ostream& out, const Factory& factory) {
  out << "Scene:\n";
  for (const GameObject* object : factory.liveObjects) {
    out << "&&&\n";
    out << "GameObject: " << object->m_Name << "\n";
    object->Serialize(out);
    WriteObjectBlocks(out, *object);
    out << "---\n";
  }
}

bool SaveScene(const Factory& factory, const std::string& sceneFile) {
  if (!ResourcesFound()) return false;  // start-up said so once
  std::ostringstream text;
  WriteScene(text, factory);
  return WriteFileAtomically(ResourcePath("Resources/Scenes/" + sceneFile), text.str());
}
