// Prefab files: "Prefab:", optional header lines, "---", the "GameObject:"
// root block, then the component blocks and the "MonoBehaviour:" blocks.
// The block readers here are shared with the scene reader.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class Factory;
class TextLines;
class TextOut;
class Component;
class GameObject;
class MonoBehaviour;

// The "Prefab:" section reader: reads the text to its end and stores one prefab.
void ReadPrefabSection(Factory& factory, TextLines& in, const std::string& path);
// The same for a stream positioned after the "Prefab:" line (read to its
// end; `lineNumber` counts on).
void ReadPrefabSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);

// A new component of the header's kind filled from the block (lines up to the
// next "---" or "&&&", which is consumed), or null when no registered kind
// answers the header: such a header is reported by file and line and its
// block skipped, while a blank line or a lone "---" reads nothing.
// `endedEntry` tells that the block ended at "&&&" (the next scene entry begins).
Component* ReadComponentBlock(Factory& factory, TextLines& in, std::string_view header, bool* endedEntry = nullptr);
// The block's lines read into `component` itself (up to the next "---" or
// "&&&", consumed), then EndBlock: what ReadComponentBlock does to its clone.
void ReadBlockInto(Component& component, TextLines& in, bool* endedEntry = nullptr);

// Lines up to the next "---" or "&&&" (consumed, not kept); the result is the
// key of the first line with a key (the id line).
std::string_view ReadBlockLines(TextLines& in, std::vector<std::string_view>& lines, bool* endedEntry = nullptr);

// The parts of a behaviour id line's key: "Name| Class" gives both parts
// and hasBar; a key without "|" gives only the class part (the whole key).
struct BehaviourIdKey {
  bool hasBar = false;
  std::string_view namePart;
  std::string_view classPart;
};
BehaviourIdKey SplitBehaviourKey(std::string_view key);

// One parameter line of a behaviour block: the leading number of the value
// becomes the float parameter; a value that is no number sets a string
// parameter the behaviour declares, and is otherwise reported and skipped.
void ApplyParameterLine(MonoBehaviour& behaviour, std::string_view line);

// The object as a prefab file's text / written to Resources/Prefabs/<m_Name>.PREFAB.
void WritePrefab(std::ostream& out, const GameObject& object);
void WritePrefab(TextOut& out, const GameObject& object);
bool SavePrefab(Factory& factory, size_t liveIndex);
// The object's component blocks (but "GameObject") and behaviour blocks, in key order.
void WriteObjectBlocks(std::ostream& out, const GameObject& object);
void WriteObjectBlocks(TextOut& out, const GameObject& object);
