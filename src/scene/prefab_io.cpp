/*
 * Turns prefab text into a stored Prefab and a live object back into that text. ReadPrefabSection
 * takes the header fields up to "---", then hands each following block to the behaviour reader or
 * the component reader, and both fill a clone of a prototype held by the factory, so prototypes
 * must be registered before a file is read. The readers pass views of the text instead of copies,
 * so that text has to outlive them. Writing goes the other way, root first, then the remaining
 * components and the behaviours, and the stream overloads build the whole text in a string before
 * passing it on.
 */
#include "scene/prefab_io.h"

#include <memory>
#include <sstream>

#include "core/factory.h"
#include "core/format.h"
#include "core/mono_behaviour.h"
#include "core/read_context.h"
#include "core/text_lines.h"
#include "core/text_out.h"
#include "core/tokeniser.h"
#include "platform/platform.h"
#include "scene/resource_folders.h"

// "Boss| Guard" has its bar at 4, so the name is "Boss" and the class starts at 6, past the bar
// and the space. Both parts are views into the caller's key.
BehaviourIdKey SplitBehaviourKey(std::string_view key) {
  BehaviourIdKey parts;
  const size_t bar = key.find('|');
  if (bar == std::string_view::npos) {
    parts.classPart = key;
    return parts;
  }
  parts.hasBar = true;
  parts.namePart = key.substr(0, bar);
  // substr throws when the start lies past the end: for "Boss|", of size 5, the start would be 6,
  // so the class part is left empty.
  parts.classPart = bar + 2 <= key.size() ? key.substr(bar + 2) : std::string_view();
  return parts;
}

void ApplyParameterLine(MonoBehaviour& behaviour, std::string_view line) {
  const std::string_view key = KeyView(line);
  if (key.empty()) return;
  const std::string_view value = ValueView(line);
  float number = 0.0f;
  // The number test comes first, so a value that begins with a number goes to the float map even
  // when the key is a declared string parameter. A float key need not be declared.
  if (ReadFloat(value, number)) {
    auto it = behaviour.floatParameters.find(key);
    if (it != behaviour.floatParameters.end()) {
      it->second = number;
    } else {
      behaviour.floatParameters.emplace(std::string(key), number);
    }
    return;
  }
  auto text = behaviour.stringParameters.find(key);
  if (text != behaviour.stringParameters.end()) {
    text->second = value;
  } else {
    ReportMalformed("behaviour parameter \"" + std::string(key) + "\" expects a number, found \"" + std::string(value) +
                    "\"; skipped");
  }
}

// `endedEntry` is set at "&&&" and otherwise left as it was, so the caller must start it at false.
// The end of the text closes a block just as a mark does.
std::string_view ReadBlockLines(TextLines& in, std::vector<std::string_view>& lines, bool* endedEntry) {
  std::string_view line;
  std::string_view idKey;
  bool haveKey = false;
  while (in.Next(line)) {
    if (HoldsView(line, "&&&")) {
      if (endedEntry) *endedEntry = true;
      break;
    }
    if (HoldsView(line, "---")) break;
    lines.push_back(line);
    if (!haveKey) {
      const std::string_view key = KeyView(line);
      if (!key.empty()) {
        idKey = key;
        haveKey = true;
      }
    }
  }
  return idKey;
}

void ReadBlockInto(Component& component, TextLines& in, bool* endedEntry) {
  std::string_view line;
  while (in.Next(line)) {
    if (HoldsView(line, "&&&")) {
      if (endedEntry) *endedEntry = true;
      break;
    }
    if (HoldsView(line, "---")) break;
    component.ReadBlockLine(line);
  }
  // Runs even when the block is empty or the text ends without a closing mark.
  component.EndBlock();
}

Component* ReadComponentBlock(Factory& factory, TextLines& in, std::string_view header, bool* endedEntry) {
  // The lookup uses the whole header line, colon included, as in "SpriteRenderer:".
  auto proto = factory.componentPrototypes.find(header);
  if (proto == factory.componentPrototypes.end()) {
    // Blank lines and the block lines themselves are no headers.
    if (KeyView(header).empty() || HoldsView(header, "---") || HoldsView(header, "&&&")) return nullptr;
    ReportMalformed("no component kind answers the header \"" + std::string(header) + "\"; its block is skipped");
    std::string_view line;
    // The unknown block is read away here; otherwise the caller would take its lines for headers
    // and report them one by one.
    while (in.Next(line)) {
      if (HoldsView(line, "&&&")) {
        if (endedEntry) *endedEntry = true;
        break;
      }
      if (HoldsView(line, "---")) break;
    }
    return nullptr;
  }
  // The clone belongs to the caller, which must store or delete it.
  Component* component = proto->second->Clone();
  ReadBlockInto(*component, in, endedEntry);
  return component;
}

namespace {
void ReportMissingBehaviour(const std::string& what, int line) {
  // The whole block has been read by now, so the report is pointed back at its id line.
  CurrentReadContext().line = line;
  const std::string text = what + ", check the prefab file; the block is skipped";
  ReportMalformed(text);
  if (platform::Installed()) platform::Current().MessageBox("Error", CurrentReadContext().file + ": " + text);
}

void ReadPrefabBehaviour(Factory& factory, Prefab& prefab, TextLines& in) {
  const int idLine = in.LineNumber() + 1;
  std::vector<std::string_view> lines;
  const std::string_view key = ReadBlockLines(in, lines);
  const BehaviourIdKey parts = SplitBehaviourKey(key);
  auto prototype = factory.behaviourPrototypes.end();
  if (parts.hasBar) {
    // The class part is tried before the name part, so "Boss| Guard" becomes a Guard when both are
    // registered.
    prototype = factory.behaviourPrototypes.find(parts.classPart);
    if (prototype == factory.behaviourPrototypes.end()) prototype = factory.behaviourPrototypes.find(parts.namePart);
    if (prototype == factory.behaviourPrototypes.end()) {
      ReportMissingBehaviour("Cannot find any monobehaviour with id: " + std::string(parts.namePart), idLine);
      return;
    }
  } else {
    prototype = factory.behaviourPrototypes.find(key);
    if (prototype == factory.behaviourPrototypes.end()) {
      ReportMissingBehaviour("Cannot find a monobehaviour with id: " + std::string(key), idLine);
      return;
    }
  }
  // The prototype's own key becomes the id, not the text in the file, so two blocks with different
  // names but the same class count as the same behaviour.
  const std::string& id = prototype->first;
  if (prefab.behaviours.count(id)) return;  // the first block of an id counts
  MonoBehaviour* clone = prototype->second->Clone();
  clone->id = id;
  if (parts.hasBar) {
    // Parameter lines follow the id line.
    bool afterId = false;
    int n = idLine;
    for (std::string_view line : lines) {
      CurrentReadContext().line = n++;
      if (!afterId) {
        if (!KeyView(line).empty()) afterId = true;
        continue;
      }
      ApplyParameterLine(*clone, line);
    }
    CurrentReadContext().line = in.LineNumber();
  }
  prefab.behaviours.emplace(id, clone);
}
}  // namespace

void ReadPrefabSection(Factory& factory, TextLines& in, const std::string& path) {
  auto prefab = std::make_shared<Prefab>();
  std::string_view line;
  while (in.Next(line)) {
    if (HoldsView(line, "---")) break;
    const std::string_view key = KeyView(line);
    const std::string_view value = ValueView(line);
    if (key == "m_ObjectHideFlags") ParseIntField(value, prefab->m_ObjectHideFlags, "m_ObjectHideFlags");
    if (key == "m_ParentPrefab") ParseIntField(value, prefab->m_ParentPrefab, "m_ParentPrefab");
    if (key == "m_RootGameObject") ParseInt64Field(value, prefab->m_RootGameObject, "m_RootGameObject");
    if (key == "m_IsPrefabParent") ParseIntField(value, prefab->m_IsPrefabParent, "m_IsPrefabParent");
  }
  std::string name;
  while (in.Next(line)) {
    if (line == "MonoBehaviour:") {
      ReadPrefabBehaviour(factory, *prefab, in);
      continue;
    }
    Component* component = ReadComponentBlock(factory, in, line);
    if (!component) continue;
    const std::string key(KeyView(line));
    // The first block of a kind stays; the duplicate was already cloned and has to be freed here.
    if (prefab->components.count(key)) {
      delete component;
      continue;
    }
    prefab->components.emplace(key, component);
    // The root is also an entry in `components`; `root` is a second pointer to the same object,
    // not another copy.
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
  // The first prefab of a name stays. lastPrefabName has been set by then, so it names this file's
  // root even when the prefab itself is dropped.
  if (!factory.prefabs.count(name)) factory.prefabs[name] = prefab;
}

void ReadPrefabSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  // ReadPrefabSection is overloaded, so the lambda picks the TextLines version for the helper.
  ReadRestOfStream(factory, in, path, lineNumber,
                   [](Factory& f, TextLines& lines, const std::string& p) { ReadPrefabSection(f, lines, p); });
}

void WriteObjectBlocks(TextOut& out, const GameObject& object) {
  for (const auto& [key, component] : object.components) {
    if (key != "GameObject") component->Write(out);
  }
  for (const auto& [id, behaviour] : object.behaviours) behaviour->Write(out);
}

void WriteObjectBlocks(std::ostream& out, const GameObject& object) {
  std::string text;
  TextOut to(text);
  WriteObjectBlocks(to, object);
  to.Finish();
  out << text;
}

void WritePrefab(TextOut& out, const GameObject& object) {
  // "---" directly after "Prefab:" is an empty header: the reader's first loop stops there, and
  // "GameObject:" is the first block it meets.
  out << "Prefab:\n---\nGameObject:\n";
  object.Write(out);
  WriteObjectBlocks(out, object);
}

void WritePrefab(std::ostream& out, const GameObject& object) {
  std::string text;
  TextOut to(text);
  WritePrefab(to, object);
  to.Finish();
  out << text;
}

bool SavePrefab(Factory& factory, size_t liveIndex) {
  if (liveIndex >= factory.liveObjects.size() || !ResourcesFound()) return false;
  const GameObject& object = *factory.liveObjects[liveIndex];
  std::string text;
  TextOut to(text);
  WritePrefab(to, object);
  to.Finish();
  // The text is complete before the file is touched, and the object's name decides the file, so
  // saving two objects with the same name writes the same path.
  return WriteFileAtomically(ResourcePath("Resources/Prefabs/" + object.m_Name + ".PREFAB"), text);
}
