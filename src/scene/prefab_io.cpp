#include "scene/prefab_io.h"

#include <memory>
#include <sstream>

#include "core/factory.h"
#include "core/format.h"
#include "core/mono_behaviour.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "platform/platform.h"
#include "scene/resource_folders.h"

BehaviourIdKey SplitBehaviourKey(const std::string& key) {
  BehaviourIdKey parts;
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

void ApplyParameterLine(MonoBehaviour& behaviour, const std::string& line) {
  const std::string key = ParseKey(line);
  if (key.empty()) return;
  const std::string value = ParseValue(line);
  float number = 0.0f;
  if (ReadFloat(value, number)) {
    behaviour.floatParameters[key] = number;
  } else if (behaviour.stringParameters.count(key)) {
    behaviour.stringParameters[key] = value;
  } else {
    ReportMalformed("behaviour parameter \"" + key + "\" expects a number, found \"" + value + "\"; skipped");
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

namespace {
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
  const BehaviourIdKey parts = SplitBehaviourKey(key);
  std::string id;
  if (parts.hasBar) {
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
      ApplyParameterLine(*clone, line);
    }
    CurrentReadContext().line = lineNumber;
  }
  prefab.behaviours[id] = clone;
}
}  // namespace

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
    Component* component = ReadComponentBlock(factory, in, line, lineNumber);
    if (!component) continue;
    const std::string key = ParseKey(line);
    if (prefab->components.count(key)) {
      delete component;
      continue;
    }
    prefab->components[key] = component;
    if (auto* root = dynamic_cast<GameObject*>(component)) {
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

void WriteObjectBlocks(std::ostream& out, const GameObject& object) {
  for (const auto& [key, component] : object.components) {
    if (key != "GameObject") component->Serialize(out);
  }
  for (const auto& [id, behaviour] : object.behaviours) behaviour->Serialize(out);
}

void WritePrefab(std::ostream& out, const GameObject& object) {
  out << "Prefab:\n---\nGameObject:\n";
  object.Serialize(out);
  WriteObjectBlocks(out, object);
}

bool SavePrefab(Factory& factory, size_t liveIndex) {
  if (liveIndex >= factory.liveObjects.size() || !ResourcesFound()) return false;
  const GameObject& object = *factory.liveObjects[liveIndex];
  std::ostringstream text;
  WritePrefab(text, object);
  return WriteFileAtomically(ResourcePath("Resources/Prefabs/" + object.m_Name + ".PREFAB"), text.str());
}
