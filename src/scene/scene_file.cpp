#include "scene/scene_file.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "core/error_log.h"
#include "core/event_handler.h"
#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/read_context.h"
#include "core/text_lines.h"
#include "core/text_out.h"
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
void SkipEntry(TextLines& in) {
  std::string_view line;
  while (in.Next(line)) {
    if (HoldsView(line, "&&&")) return;
  }
}

MonoBehaviour* FindOwnBehaviour(const GameObject& object, std::string_view key) {
  const BehaviourIdKey parts = SplitBehaviourKey(key);
  auto find = [&](std::string_view id) -> MonoBehaviour* {
    auto it = object.behaviours.find(id);
    return it == object.behaviours.end() ? nullptr : it->second;
  };
  if (!parts.hasBar) return find(key);
  if (MonoBehaviour* b = find(parts.classPart)) return b;
  return find(parts.namePart);
}

// One component block of a scene entry. The block's values go into the
// object's own component of the header's kind, as far as the kind's copy
// mode takes them; the block of a kind the object lacks is read and dropped.
void ReadSceneBlock(Factory& factory, GameObject& object, TextLines& in, std::string_view header, bool* entryEnded) {
  const auto& sections = GameObject::SectionTable();
  auto proto = factory.componentPrototypes.find(header);
  if (proto != factory.componentPrototypes.end() && proto->second->ReadsInPlace()) {
    // A kind whose copy mode takes every field: the object's component
    // starts again from the kind's defaults, as a fresh temporary would,
    // and reads the block itself, so nothing is made and assigned.
    Component* target = proto->second->CachedIn(object);
    if (target && std::strcmp(target->ClassName(), proto->second->ClassName()) == 0 &&
        sections.find(header) != sections.end() && proto->second->AssignTo(*target)) {
      ReadBlockInto(*target, in, entryEnded);
      target->BindTextures(factory.textureIds);
      target->SetOwnerObject(&object);
      return;
    }
  }
  std::unique_ptr<Component> temporary(ReadComponentBlock(factory, in, header, entryEnded));
  if (!temporary) return;
  temporary->BindTextures(factory.textureIds);
  temporary->SetOwnerObject(&object);
  auto section = sections.find(header);
  if (section != sections.end()) section->second(object, temporary.get(), false);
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

GameObject* Factory::ReadSceneObject(TextLines& in, std::string_view objectLine, const std::string& path) {
  const std::string_view name = ValueView(objectLine);
  for (const std::string& kept : keepNames) {
    if (kept == name) {
      SkipEntry(in);
      return nullptr;
    }
  }
  GameObject* object = nullptr;
  try {
    object = Instantiate(std::string(name));
  } catch (const ErrorLog&) {
    ReportMalformed("no prefab \"" + std::string(name) + "\" for this scene entry; entry skipped");
    SkipEntry(in);
    return nullptr;
  }
  std::string_view line;
  bool entryEnded = false;
  while (in.Next(line)) {
    if (HoldsView(line, "&&&")) {
      entryEnded = true;
      break;
    }
    if (HoldsView(line, "---")) break;
    object->Deserialize(KeyView(line), ValueView(line));
  }
  while (!entryEnded && in.Next(line)) {
    if (HoldsView(line, "&&&")) break;
    if (!HoldsView(line, "MonoBehaviour")) {
      ReadSceneBlock(*this, *object, in, line, &entryEnded);
      continue;
    }
    if (!in.Next(line)) break;
    if (HoldsView(line, "&&&")) break;
    MonoBehaviour* behaviour = FindOwnBehaviour(*object, KeyView(line));
    while (in.Next(line)) {
      if (HoldsView(line, "&&&")) {
        entryEnded = true;
        break;
      }
      if (HoldsView(line, "---")) break;
      if (behaviour) ApplyParameterLine(*behaviour, line);
    }
  }
  object->SyncBounds();
  BindReceivers(*object);
  return object;
}

void ClearStoreForScene(Factory& factory) {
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
}

void ReadSceneSection(Factory& factory, TextLines& in, const std::string& path) {
  ClearStoreForScene(factory);
  std::string_view line;
  while (in.Next(line)) {
    if (HoldsView(line, "GameObject")) factory.ReadSceneObject(in, line, path);
  }
}

void ReadSceneSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  ReadRestOfStream(factory, in, path, lineNumber,
                   [](Factory& f, TextLines& lines, const std::string& p) { ReadSceneSection(f, lines, p); });
}

void WriteScene(TextOut& out, const Factory& factory) {
  out << "Scene:\n";
  for (const GameObject* object : factory.liveObjects) {
    out << "&&&\n";
    out << "GameObject: " << object->m_Name << "\n";
    object->Write(out);
    WriteObjectBlocks(out, *object);
    out << "---\n";
  }
}

void WriteScene(std::ostream& out, const Factory& factory) {
  std::string text;
  TextOut to(text);
  WriteScene(to, factory);
  to.Finish();
  out << text;
}

bool SaveScene(const Factory& factory, const std::string& sceneFile) {
  if (!ResourcesFound()) return false;  // start-up said so once
  // The text is put together in a buffer kept from the last save, which
  // then neither grows nor touches fresh memory as it fills again.
  static std::string text;
  text.clear();
  TextOut to(text);
  WriteScene(to, factory);
  to.Finish();
  return WriteFileAtomically(ResourcePath("Resources/Scenes/" + sceneFile), text);
}
