/*
 * Reads resource text from a plain stream, line by line, into the factory's prefabs, scene
 * objects, animations and input axes. ReadResourceStream looks for a known header line and passes
 * the stream to that section's reader, which consumes it to the end, so one stream yields one
 * section. The line counter travels by reference through the nested readers, because reports need
 * the position in the whole file. Prefabs must be loaded before a scene that uses them: a scene
 * entry is an instance of a prefab, on which the blocks that follow are laid as overrides.
 */
#include "scene/reference_readers.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/error_log.h"
#include "core/event_handler.h"
#include "core/factory.h"
#include "core/format.h"
#include "core/input.h"
#include "core/mono_behaviour.h"
#include "core/read_context.h"
#include "core/timer.h"
#include "core/tokeniser.h"
#include "platform/platform.h"
#include "scene/prefab_io.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

namespace reference {
namespace {

// Holds its own strings, so the parts stay valid after the key they came from is gone.
struct IdKey {
  bool hasBar = false;
  std::string namePart;
  std::string classPart;
};

// "Patrol| Guard" has its bar at 6 and its class at 8. A key that ends at the bar gets an empty
// class, since substr would throw for a start past the end.
IdKey SplitKey(const std::string& key) {
  IdKey parts;
  const size_t bar = key.find('|');
  if (bar == std::string::npos) {
    parts.classPart = key;
    return parts;
  }
  parts.hasBar = true;
  parts.namePart = key.substr(0, bar);
  parts.classPart = bar + 2 <= key.size() ? key.substr(bar + 2) : std::string();
  return parts;
}

void ApplyParameter(MonoBehaviour& behaviour, const std::string& line) {
  const std::string key = ParseKey(line);
  if (key.empty()) return;
  const std::string value = ParseValue(line);
  float number = 0.0f;
  if (ReadFloat(value, number)) {
    // The index operator adds the key when the behaviour does not have it yet, while a string
    // value needs a key that is already there.
    behaviour.floatParameters[key] = number;
  } else if (behaviour.stringParameters.count(key)) {
    behaviour.stringParameters[key] = value;
  } else {
    ReportMalformed("behaviour parameter \"" + key + "\" expects a number, found \"" + value + "\"; skipped");
  }
}

void ReportMissingBehaviour(const std::string& what, int line) {
  CurrentReadContext().line = line;
  const std::string text = what + ", check the prefab file; the block is skipped";
  ReportMalformed(text);
  if (platform::Installed()) platform::Current().MessageBox("Error", CurrentReadContext().file + ": " + text);
}

void ReadPrefabBehaviour(Factory& factory, Prefab& prefab, std::istream& in, int& lineNumber) {
  const int idLine = lineNumber + 1;
  std::vector<std::string> lines;
  const std::string key = ReadBlockLines(in, lines, lineNumber);
  const IdKey parts = SplitKey(key);
  std::string id;
  if (parts.hasBar) {
    // Class first, then name; `id` ends up as the key that matched, and the clone is stored under
    // it.
    if (factory.behaviourPrototypes.count(parts.classPart)) {
      id = parts.classPart;
    } else if (factory.behaviourPrototypes.count(parts.namePart)) {
      id = parts.namePart;
    } else {
      ReportMissingBehaviour("Cannot find any monobehaviour with id: " + parts.namePart, idLine);
      return;
    }
  } else if (factory.behaviourPrototypes.count(key)) {
    id = key;
  } else {
    ReportMissingBehaviour("Cannot find a monobehaviour with id: " + key, idLine);
    return;
  }
  // Tested before cloning, so a repeated block leaves nothing to free.
  if (prefab.behaviours.count(id)) return;  // the first block of an id counts
  MonoBehaviour* clone = factory.behaviourPrototypes.at(id)->Clone();
  clone->id = id;
  if (parts.hasBar) {
    // Parameter lines follow the id line.
    bool afterId = false;
    int n = idLine;
    for (const std::string& line : lines) {
      CurrentReadContext().line = n++;
      if (!afterId) {
        if (!ParseKey(line).empty()) afterId = true;
        continue;
      }
      ApplyParameter(*clone, line);
    }
    // The loop moved the context line back to the block's start; this returns it to where the
    // stream really stands.
    CurrentReadContext().line = lineNumber;
  }
  prefab.behaviours[id] = clone;
}

// Skips lines up to and including the next "&&&" (or to the end).
void SkipEntry(std::istream& in, int& lineNumber) {
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "&&&")) return;
  }
}

// Uses the same class-then-name order as ReadPrefabBehaviour, so the id line that created a
// behaviour in the prefab also finds it in the scene. Null when the object has no such behaviour.
MonoBehaviour* FindOwnBehaviour(const GameObject& object, const std::string& key) {
  const IdKey parts = SplitKey(key);
  auto find = [&](const std::string& id) -> MonoBehaviour* {
    auto it = object.behaviours.find(id);
    return it == object.behaviours.end() ? nullptr : it->second;
  };
  if (!parts.hasBar) return find(key);
  if (MonoBehaviour* b = find(parts.classPart)) return b;
  return find(parts.namePart);
}

// The separator line closes one record and opens the next. The section reader has consumed the
// first one, so a text with three separators yields two axes in the loop and a third after it if
// that one has a name.
void ReadInputAxes(Factory& factory, std::istream& in, int& lineNumber) {
  auto keys = std::make_shared<Keys>();
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "- serializedVersion")) {
      factory.inputAxes.push_back(keys);
      keys = std::make_shared<Keys>();
      continue;
    }
    keys->Deserialize(ParseKey(line), line);
  }
  // A last record that names its axis counts even without a closing line.
  if (!keys->m_Name.empty()) factory.inputAxes.push_back(keys);
}

}  // namespace

void ReadResourceStream(Factory& factory, std::istream& in, const std::string& path) {
  using Reader = void (*)(Factory&, std::istream&, const std::string&, int&);
  static const struct {
    const char* header;
    Reader reader;
  } kReaders[] = {{"Prefab:", &ReadPrefabSection},
                  {"Scene:", &ReadSceneSection},
                  {"Animation:", &ReadAnimationSection},
                  {"InputManager:", &ReadInputManagerSection}};
  ReadScope scope(path);
  int lineNumber = 0;
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    for (const auto& entry : kReaders) {
      // The header must match the whole line; lines before it that match no header are passed
      // over.
      if (line == entry.header) {
        entry.reader(factory, in, path, lineNumber);
        break;
      }
    }
  }
}

std::string ReadBlockLines(std::istream& in, std::vector<std::string>& lines, int& lineNumber, bool* endedEntry) {
  std::string line;
  std::string idKey;
  bool haveKey = false;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "&&&")) {
      if (endedEntry) *endedEntry = true;
      break;
    }
    if (Holds(line, "---")) break;
    lines.push_back(line);
    // Leading lines without a key are kept in `lines` but do not count as the id line, so callers
    // that walk the list must skip them in the same way.
    if (!haveKey) {
      const std::string key = ParseKey(line);
      if (!key.empty()) {
        idKey = key;
        haveKey = true;
      }
    }
  }
  return idKey;
}

Component* ReadComponentBlock(Factory& factory, std::istream& in, const std::string& header, int& lineNumber,
                              bool* endedEntry) {
  auto proto = factory.componentPrototypes.find(header);
  std::string line;
  if (proto == factory.componentPrototypes.end()) {
    // Blank lines and the block lines themselves are no headers.
    if (ParseKey(header).empty() || Holds(header, "---") || Holds(header, "&&&")) return nullptr;
    ReportMalformed("no component kind answers the header \"" + header + "\"; its block is skipped");
    while (NextLine(in, line, lineNumber)) {
      if (Holds(line, "&&&")) {
        if (endedEntry) *endedEntry = true;
        break;
      }
      if (Holds(line, "---")) break;
    }
    return nullptr;
  }
  Component* component = proto->second->Clone();
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "&&&")) {
      if (endedEntry) *endedEntry = true;
      break;
    }
    if (Holds(line, "---")) break;
    component->ReadBlockLine(line);
  }
  component->EndBlock();
  return component;
}

void ReadPrefabSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  auto prefab = std::make_shared<Prefab>();
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "---")) break;
    const std::string key = ParseKey(line);
    const std::string value = ParseValue(line);
    if (key == "m_ObjectHideFlags") ParseIntField(value, prefab->m_ObjectHideFlags, "m_ObjectHideFlags");
    if (key == "m_ParentPrefab") ParseIntField(value, prefab->m_ParentPrefab, "m_ParentPrefab");
    if (key == "m_RootGameObject") ParseInt64Field(value, prefab->m_RootGameObject, "m_RootGameObject");
    if (key == "m_IsPrefabParent") ParseIntField(value, prefab->m_IsPrefabParent, "m_IsPrefabParent");
  }
  std::string name;
  while (NextLine(in, line, lineNumber)) {
    if (line == "MonoBehaviour:") {
      ReadPrefabBehaviour(factory, *prefab, in, lineNumber);
      continue;
    }
    // The flag for "&&&" is not asked for, because in a prefab both marks simply end the block.
    Component* component = ReadComponentBlock(factory, in, line, lineNumber);
    if (!component) continue;
    const std::string key = ParseKey(line);
    if (prefab->components.count(key)) {
      // This clone has no owner yet, and the component of that kind already stored is kept.
      delete component;
      continue;
    }
    prefab->components[key] = component;
    if (auto* root = dynamic_cast<GameObject*>(component)) {
      // The first GameObject found becomes the root and gives the prefab its name; a file without
      // one is reported below and stores nothing.
      if (!prefab->root) {
        prefab->root = root;
        name = root->m_Name;
        factory.lastPrefabName = name;
      }
    }
  }
  if (!prefab->root) {
    ReportMalformed("prefab without a \"GameObject:\" block, not stored");
    return;
  }
  if (!factory.prefabs.count(name)) factory.prefabs[name] = prefab;
}

// Builds one entry in two stages: the object's own fields up to "---", then blocks up to "&&&".
// Returns null when the entry is skipped, with the stream moved past its "&&&" so that the next
// entry is read from its start.
GameObject* ReadSceneObject(Factory& factory, std::istream& in, const std::string& objectLine, int& lineNumber) {
  const std::string name = ParseValue(objectLine);
  for (const std::string& kept : factory.keepNames) {
    if (kept == name) {
      // The entry's lines have to be consumed, or one of them that contains "GameObject" would be
      // read as a new entry.
      SkipEntry(in, lineNumber);
      return nullptr;
    }
  }
  GameObject* object = nullptr;
  // Instantiate throws ErrorLog for a name it cannot build; catching it here costs the scene one
  // entry instead of the whole load.
  try {
    object = factory.Instantiate(name);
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
  // `entryEnded` is tested before reading: once a nested block has met "&&&", another NextLine
  // would swallow the first line of the following entry.
  while (!entryEnded && NextLine(in, line, lineNumber)) {
    if (Holds(line, "&&&")) break;
    if (!Holds(line, "MonoBehaviour")) {
      // The block is read into a throwaway component, and the section's function for that header
      // is given it to apply to the object. The component is freed at the end of the round, so
      // that function must not keep the pointer.
      std::unique_ptr<Component> temporary(ReadComponentBlock(factory, in, line, lineNumber, &entryEnded));
      if (!temporary) continue;
      // Textures and owner are set before the section's function runs, so it can rely on both. A
      // header without an entry in the table has no effect on the object.
      temporary->BindTextures(factory.textureIds);
      temporary->SetOwnerObject(object);
      auto section = GameObject::SectionTable().find(line);
      if (section != GameObject::SectionTable().end()) section->second(*object, temporary.get(), false);
      continue;
    }
    // The id is taken from the very next line, whereas a prefab block takes the first line that
    // has a key.
    if (!NextLine(in, line, lineNumber)) break;
    if (Holds(line, "&&&")) break;
    MonoBehaviour* behaviour = FindOwnBehaviour(*object, ParseKey(line));
    while (NextLine(in, line, lineNumber)) {
      if (Holds(line, "&&&")) {
        entryEnded = true;
        break;
      }
      if (Holds(line, "---")) break;
      // With no matching behaviour the lines are still read up to the mark, so they are not
      // mistaken for component headers.
      if (behaviour) ApplyParameter(*behaviour, line);
    }
  }
  // Both calls come after the last block, so they work on the object with all its overrides in
  // place.
  object->SyncBounds();
  BindReceivers(*object);
  return object;
}

void ReadSceneSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  // Clearing happens before any entry is looked at, so a scene section without objects still
  // empties the store.
  ClearStoreForScene(factory);
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    if (Holds(line, "GameObject")) ReadSceneObject(factory, in, line, lineNumber);
  }
}

void ReadAnimationSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  auto proto = factory.componentPrototypes.find("SpriteRenderer:");
  std::string line;
  if (proto == factory.componentPrototypes.end()) {
    ReportMalformed("animation skipped: no \"SpriteRenderer:\" component kind is registered");
    // The rest is drained so that the caller finds the stream at its end, as after a successful
    // read.
    while (NextLine(in, line, lineNumber)) {
    }
    return;
  }
  std::unique_ptr<Component> renderer(proto->second->Clone());
  std::string name;
  bool named = false;
  while (NextLine(in, line, lineNumber)) {
    const std::string key = ParseKey(line);
    // The renderer is offered all lines, "animName" included. If that key occurs twice, the last
    // value is the name used.
    renderer->Deserialize(key, ParseValue(line));
    if (key == "animName") {
      name = ParseValue(line);
      named = true;
    }
  }
  if (!named) {
    ReportMalformed("animation without an \"animName\" line, skipped");
    return;
  }
  // Ownership moves to the map just when the name is new; otherwise the unique_ptr frees the
  // renderer and the earlier animation stays.
  if (!factory.animations.count(name)) factory.animations[name] = renderer.release();
}

void ReadInputManagerSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  std::string line;
  while (NextLine(in, line, lineNumber)) {
    // Lines before the first separator belong to no axis and are dropped; with no separator at
    // all, no axis is added.
    if (Holds(line, "- serializedVersion")) {
      ReadInputAxes(factory, in, lineNumber);
      return;
    }
  }
}

}  // namespace reference
