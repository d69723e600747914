// The reference readers: prefab, scene, animation and input-settings files
// read line by line from a stream, a string per line and per key and value,
// every scene block into a temporary component of its kind that is then
// assigned into the object's own. They are the readers' rules in their
// plainest form; the program reads with the readers of prefab_io.h,
// scene_file.h and resource_folders.h, which walk the whole text in memory
// and must give the same objects, values, reports and lines (checked by
// tests/scene/reader_comparison_test.cpp on every shipped file, the fuzz
// corpora and seeded malformed files).
#pragma once

#include <istream>
#include <string>
#include <vector>

class Factory;
class Component;
class GameObject;

namespace reference {

// Every line equal to a section header hands the rest of the stream to that
// section's reader below (the Factory's own table is not used).
void ReadResourceStream(Factory& factory, std::istream& in, const std::string& path);

void ReadPrefabSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);
void ReadSceneSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);
void ReadAnimationSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);
void ReadInputManagerSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);

GameObject* ReadSceneObject(Factory& factory, std::istream& in, const std::string& objectLine, int& lineNumber);
Component* ReadComponentBlock(Factory& factory, std::istream& in, const std::string& header, int& lineNumber,
                              bool* endedEntry = nullptr);
std::string ReadBlockLines(std::istream& in, std::vector<std::string>& lines, int& lineNumber,
                           bool* endedEntry = nullptr);

}  // namespace reference
