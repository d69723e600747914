// Resource folders and the section readers of the data road.
//
// Owns: the search for the folder that holds "Resources", the folder reader
// that hands each file to the reader of its section header ("Prefab:",
// "Scene:", "Animation:", "InputManager:"), the animation file (reader and
// writer), the input-settings file, and the one way files are written (a
// temporary file in the same folder renamed over the old one).
// Calls: the Factory's tables, Component's text interface, Input::AddAxis.
// Called by: start-up (LoadResourceFolders), the scene and prefab code, the
// editor (SaveAnimation).
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "core/factory.h"

class Component;
class TextLines;

// The folder that holds an entry `name`, looked for in `startFolder` and up to
// four folders above it; "NULL" when none does. Without a start folder the
// search starts at the program file's folder.
std::string FindFolderContaining(const std::string& name, const std::string& startFolder = "");

// The folders FindFolderContaining looks in, in order: `startFolder` (or the
// program file's folder) and up to four folders above it.
std::vector<std::string> FolderSearchCandidates(const std::string& startFolder = "");

// The folder that holds "Resources": the data root start-up named, else the
// folder found by the search (remembered as the data root).
std::string ResourceFolder();
// True when ResourceFolder() holds a "Resources" folder. Without one nothing
// is read from it and the writers write nothing (SaveScene, SavePrefab and
// SaveAnimation answer false).
bool ResourcesFound();
// The one message for a missing "Resources" folder, naming where it was looked for.
std::string MissingResourcesMessage();
// ResourceFolder() + "/" + relative.
std::string ResourcePath(const std::string& relative);

// Reads base + "Settings", base + "Anims", base + "Prefabs", in this order.
void LoadResourceFolders(Factory& factory, const std::string& base = "Resources/");
// Reads every file of the folder (relative to the folder holding `entryName`),
// in name order, then offers the input axes read so far to the input manager.
// Hidden files (a leading ".") are not data: the temporary files of saves are
// hidden, and one left by an interrupted save holds a partial file.
void LoadFolder(Factory& factory, const std::string& folder, const std::string& entryName = "Resources");

// True for the name of a temporary file of WriteFileAtomically: "." + the
// target's name + "." + six letters or digits.
bool IsTemporaryFileName(const std::string& name);
// Removes (and reports) the temporary files an interrupted save left in the
// Settings, Anims, Prefabs and Scenes folders of Resources.
void RemoveStaleTemporaryFiles();
// Reads one file: each line equal to a section header hands the rest to its
// reader. The text is read whole first, then walked in memory.
void ReadResourceStream(Factory& factory, std::istream& in, const std::string& path);
void ReadResourceText(Factory& factory, std::string_view text, const std::string& path);
// Appends what is left of the stream to `text`; false when reading failed.
bool ReadRest(std::istream& in, std::string& text);
// The whole file at `path` in `text`; false when it does not open or read.
bool ReadFileText(const std::string& path, std::string& text);
// Hands what is left of the stream to a section reader, its lines numbered on
// from `lineNumber`, which then counts the lines read (the stream forms of
// the section readers, for callers that hold a stream).
void ReadRestOfStream(Factory& factory, std::istream& in, const std::string& path, int& lineNumber,
                      SectionReader reader);
// Fills the Factory's four section readers.
void InstallSectionReaders(Factory& factory);

// Section readers (the lines after the header line).
void ReadAnimationSection(Factory& factory, TextLines& in, const std::string& path);
void ReadAnimationSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);
void ReadInputManagerSection(Factory& factory, TextLines& in, const std::string& path);
void ReadInputAxes(Factory& factory, TextLines& in, const std::string& path);

// Writes "Resources/Anims/<name>.ANIM" and stores a copy of the renderer under
// the name unless one is there. False when the file cannot be written.
bool SaveAnimation(Factory& factory, const std::string& name, const Component& renderer);

// Reads the next line (a trailing "\r" removed) and counts it; false at the end.
bool NextLine(std::istream& in, std::string& line, int& lineNumber);
// True when the line holds `what` anywhere.
inline bool Holds(const std::string& line, const char* what) { return line.find(what) != std::string::npos; }

// Writes `text` to a temporary file beside `path`, then renames it over `path`
// and syncs the folder, so the new name survives a power cut too. False
// (reported) when any step fails; the old file is then untouched.
bool WriteFileAtomically(const std::string& path, const std::string& text);
