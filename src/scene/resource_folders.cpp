/*
 * Finds the folder that holds the game data, turns its files into Factory entries and replaces
 * files on disk as a whole. LoadResourceFolders passes each folder to LoadFolder, which reads a
 * file into memory and gives the text to ReadResourceText; a header line there picks a reader from
 * factory.sectionReaders, and that reader takes its lines from the same TextLines. The stream
 * forms gather the rest of their stream first and then join the same path. Everything that
 * resolves a path depends on ResourceRoot, so a root chosen by start-up must be set before the
 * first call to ResourceFolder. Writing goes the other way: text is built in memory and
 * WriteFileAtomically puts it in place.
 */
#include "scene/resource_folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "core/error_log.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/read_context.h"
#include "core/text_lines.h"
#include "core/tokeniser.h"
#include "platform/platform.h"
#include "scene/prefab_io.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

namespace {
// A path without a separator comes back unchanged, which FolderSearchCandidates takes as the sign
// that there is nothing above it.
std::string CutLastSeparator(const std::string& path) {
  const size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(0, cut);
}

// The program file's folder, asked of the platform (the scripted one names
// any path a test gives it); without a platform, of the system.
std::string ProgramFolder() {
  if (platform::Installed()) {
    const std::string program = platform::Current().ProgramPath();
    return program.empty() ? program : CutLastSeparator(program);
  }
  char buffer[4096];
  // readlink does not end its result with a zero byte, so the string is built from the returned
  // length.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  return CutLastSeparator(std::string(buffer, static_cast<size_t>(n)));
}
}  // namespace

std::vector<std::string> FolderSearchCandidates(const std::string& startFolder) {
  std::vector<std::string> candidates;
  std::string candidate = startFolder.empty() ? ProgramFolder() : startFolder;
  // From "/opt/game/bin" the list becomes "/opt/game/bin", "/opt/game", "/opt"; the next cut gives
  // an empty string, which ends the loop before the limit of five.
  for (int i = 0; i < 5 && !candidate.empty(); ++i) {
    candidates.push_back(candidate);
    const std::string up = CutLastSeparator(candidate);
    if (up == candidate) break;
    candidate = up;
  }
  return candidates;
}

std::string FindFolderContaining(const std::string& name, const std::string& startFolder) {
  for (const std::string& candidate : FolderSearchCandidates(startFolder)) {
    std::error_code ec;
    // The error_code form keeps a folder that cannot be examined from throwing; it counts as not
    // holding the entry and the search goes on upwards.
    if (fs::exists(fs::path(candidate) / name, ec)) return candidate;
  }
  return "NULL";
}

std::string ResourceFolder() {
  // A failed search stores "NULL", which is not empty, so the search is not repeated on later
  // calls.
  if (ResourceRoot.empty()) ResourceRoot = FindFolderContaining("Resources");
  return ResourceRoot;
}

bool ResourcesFound() {
  const std::string folder = ResourceFolder();
  std::error_code ec;
  // A root named by start-up has not been through the search, and the search itself accepts a
  // plain file of that name, so the folder is checked here.
  return folder != "NULL" && fs::is_directory(fs::path(folder) / "Resources", ec);
}

std::string MissingResourcesMessage() {
  std::vector<std::string> searched;
  if (ResourceFolder() != "NULL") {
    searched.push_back(ResourceFolder());  // the data root start-up was given
  } else {
    searched = FolderSearchCandidates();
  }
  std::string list;
  for (const std::string& folder : searched) list += (list.empty() ? "" : ", ") + (folder.empty() ? "/" : folder);
  return "No \"Resources\" folder was found (looked in " + (list.empty() ? std::string("no folder") : list) +
         "): no settings, animations, prefabs or scenes are read and nothing is saved";
}

std::string ResourcePath(const std::string& relative) { return ResourceFolder() + "/" + relative; }

bool NextLine(std::istream& in, std::string& line, int& lineNumber) {
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lineNumber;
  // The read context follows the caller's count, so both name the same line.
  CurrentReadContext().line = lineNumber;
  return true;
}

void InstallSectionReaders(Factory& factory) {
  factory.sectionReaders["Prefab:"] = static_cast<SectionReader>(&ReadPrefabSection);
  factory.sectionReaders["Scene:"] = static_cast<SectionReader>(&ReadSceneSection);
  // ReadAnimationSection is overloaded for streams and for TextLines; the cast selects the form
  // that fits the table.
  factory.sectionReaders["Animation:"] = static_cast<SectionReader>(&ReadAnimationSection);
  factory.sectionReaders["InputManager:"] = &ReadInputManagerSection;
}

// The last, short block makes read() fail although it delivered bytes, so gcount() decides whether
// there is more to append: 70000 bytes arrive as 65536, then 4464, then nothing. Reaching the end
// is normal; only bad() counts as failure.
bool ReadRest(std::istream& in, std::string& text) {
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) text.append(buffer, static_cast<size_t>(in.gcount()));
  return !in.bad();
}

bool ReadFileText(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // Only regular files are accepted; for a directory or a device the text stays empty and the
  // answer is false.
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  text.clear();
  if (ok) {
    text.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    // A file that grows while it is read is read to its end all the same.
    for (;;) {
      // A full buffer must grow before the next read, since a read of zero bytes would look like
      // the end. A 10-byte file fills its 10 bytes, grows to 4106, and the following read returns
      // 0.
      if (done == text.size()) text.resize(text.size() + 4096);
      const ssize_t n = read(fd, text.data() + done, text.size() - done);
      // A read interrupted by a signal has delivered nothing and is simply tried again.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // Cuts off the unused room, whether from the last growth or from a file that shrank after its
    // size was taken.
    text.resize(done);
  }
  close(fd);
  return ok;
}

void ReadResourceText(Factory& factory, std::string_view text, const std::string& path) {
  ReadScope scope(path);
  TextLines in(text);
  std::string_view line;
  while (in.Next(line)) {
    auto reader = factory.sectionReaders.find(line);
    // The reader advances this same `in`, so the loop resumes after the lines it consumed. Lines
    // that match no header are passed over.
    if (reader != factory.sectionReaders.end() && reader->second) reader->second(factory, in, path);
  }
}

void ReadResourceStream(Factory& factory, std::istream& in, const std::string& path) {
  std::string text;
  ReadRest(in, text);
  ReadResourceText(factory, text, path);
}

void ReadRestOfStream(Factory& factory, std::istream& in, const std::string& path, int& lineNumber,
                      SectionReader reader) {
  std::string text;
  // This drains the stream even when the reader stops early; lineNumber then counts only the lines
  // the reader took.
  ReadRest(in, text);
  TextLines lines(text, lineNumber);
  reader(factory, lines, path);
  lineNumber = lines.LineNumber();
}

void LoadFolder(Factory& factory, const std::string& folder, const std::string& entryName) {
  const fs::path directory = fs::path(FindFolderContaining(entryName, ResourceFolder())) / folder;
  std::vector<fs::path> entries;
  std::error_code ec;
  // A missing folder sets `ec` and the loop does not run, so it is treated like an empty one.
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    std::error_code kind;
    if (it->is_directory(kind)) continue;  // sub-folders are not entered
    if (it->is_regular_file(kind)) {
      entries.push_back(it->path());
    } else {
      // A link to nothing, a pipe, a device: nothing to read, and opening a
      // pipe would wait for a writer.
      ReportError(it->path().string() + " is not a readable file; skipped");
    }
  }
  // Directory order is unspecified, and the first animation read under a name is the one kept, so
  // sorting makes the outcome repeatable.
  std::sort(entries.begin(), entries.end());
  std::string text;
  for (const fs::path& entry : entries) {
    // Cleared so that a reason in the message below belongs to this open and not to an earlier
    // call.
    errno = 0;
    std::ifstream in(entry, std::ios::binary);
    if (!in) {
      ReportError(entry.string() + " cannot be opened" + (errno ? std::string(" (") + std::strerror(errno) + ")" : "") +
                  "; skipped");
      continue;
    }
    text.clear();
    const bool whole = ReadRest(in, text);
    ReadResourceText(factory, text, entry.string());
    if (!whole) ReportError(entry.string() + " could not be read to its end; what follows the failure is skipped");
  }
  for (const auto& keys : factory.inputAxes) Input::AddAxis(keys);
}

bool IsTemporaryFileName(const std::string& name) {
  constexpr size_t kSuffix = 7;  // "." and mkstemp's six characters
  // The shortest match has nine characters: the dot, one character of the target's name and the
  // suffix. In ".a.ANIM.x1Y2z3" the second test finds the dot at index 7 and the loop checks
  // indexes 8 to 13.
  if (name.size() < 2 + kSuffix || name[0] != '.' || name[name.size() - kSuffix] != '.') return false;
  for (size_t i = name.size() - kSuffix + 1; i < name.size(); ++i) {
    // isalnum is undefined for negative values, which a plain char may hold for non-ASCII bytes.
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  }
  return true;
}

void RemoveStaleTemporaryFiles() {
  for (const char* folder : {"Settings", "Anims", "Prefabs", "Scenes"}) {
    const fs::path directory = fs::path(ResourceFolder()) / "Resources" / folder;
    // Names are collected first, because removing entries during the walk leaves it unspecified
    // whether the iterator notices.
    std::vector<fs::path> stale;
    std::error_code ec;
    for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
      if (IsTemporaryFileName(it->path().filename().string()) && it->is_regular_file(ec)) stale.push_back(it->path());
    }
    for (const fs::path& path : stale) {
      if (fs::remove(path, ec)) {
        ReportError("Removed " + path.string() + ", the temporary file of a save that was interrupted");
      } else {
        ReportError("Cannot remove " + path.string() + ", the temporary file of a save that was interrupted: " +
                    ec.message());
      }
    }
  }
}

void LoadResourceFolders(Factory& factory, const std::string& base) {
  // A table that already has entries is left alone, so readers set by a caller stay in force.
  if (factory.sectionReaders.empty()) InstallSectionReaders(factory);
  for (const char* folder : {"Settings", "Anims", "Prefabs"}) LoadFolder(factory, base + folder);
}

void ReadAnimationSection(Factory& factory, TextLines& in, const std::string& path) {
  auto proto = factory.componentPrototypes.find("SpriteRenderer:");
  std::string_view line;
  if (proto == factory.componentPrototypes.end()) {
    ReportMalformed("animation skipped: no \"SpriteRenderer:\" component kind is registered");
    // Uses up the section's lines, so that ReadResourceText does not take any of them for a
    // header.
    while (in.Next(line)) {
    }
    return;
  }
  std::unique_ptr<Component> renderer(proto->second->Clone());
  std::string name;
  bool named = false;
  while (in.Next(line)) {
    const std::string_view key = KeyView(line);
    // The renderer sees every line, the "animName" line included; if that key occurs twice, the
    // last value names the animation.
    renderer->Deserialize(key, ValueView(line));
    if (key == "animName") {
      name = ValueView(line);
      named = true;
    }
  }
  if (!named) {
    ReportMalformed("animation without an \"animName\" line, skipped");
    return;
  }
  // The table takes ownership only for a new name; otherwise the first animation stays and
  // unique_ptr frees this one.
  if (!factory.animations.count(name)) factory.animations[name] = renderer.release();
}

void ReadAnimationSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber) {
  ReadRestOfStream(factory, in, path, lineNumber,
                   [](Factory& f, TextLines& lines, const std::string& p) { ReadAnimationSection(f, lines, p); });
}

void ReadInputManagerSection(Factory& factory, TextLines& in, const std::string& path) {
  std::string_view line;
  while (in.Next(line)) {
    // Lines before the first record marker are skipped. The marker itself is consumed here, so
    // ReadInputAxes starts inside the first record.
    if (HoldsView(line, "- serializedVersion")) {
      ReadInputAxes(factory, in, path);
      return;
    }
  }
}

void ReadInputAxes(Factory& factory, TextLines& in, const std::string& path) {
  auto keys = std::make_shared<Keys>();
  std::string_view line;
  while (in.Next(line)) {
    // A marker closes the record before it: with markers A and B, A is stored on reaching B, and B
    // by the check after the loop.
    if (HoldsView(line, "- serializedVersion")) {
      factory.inputAxes.push_back(keys);
      // The list shares the stored record, so the next one needs an object of its own.
      keys = std::make_shared<Keys>();
      continue;
    }
    const std::string text(line);
    keys->Deserialize(ParseKey(text), text);
  }
  // A last record that names its axis counts even without a closing line.
  if (!keys->m_Name.empty()) factory.inputAxes.push_back(keys);
}

bool SaveAnimation(Factory& factory, const std::string& name, const Component& renderer) {
  if (!ResourcesFound()) return false;
  std::ostringstream text;
  text << "Animation:\n";
  renderer.Serialize(text);
  // The file comes first, so a failed write leaves the animation table as it was.
  if (!WriteFileAtomically(ResourcePath("Resources/Anims/" + name + ".ANIM"), text.str())) return false;
  if (!factory.animations.count(name)) factory.animations[name] = renderer.Clone();
  return true;
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
  const fs::path target(path);
  // "Anims/run.ANIM" gives "Anims/.run.ANIM.XXXXXX". The same folder keeps the rename within one
  // file system, and the leading dot makes LoadFolder pass over it. mkstemp fills in the last six
  // characters in place, so `pattern` names the real file from then on.
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(pattern.data());
  if (fd < 0) {
    ReportError("Cannot write " + path + ": the folder cannot take a temporary file");
    return false;
  }
  bool ok = true;
  size_t done = 0;
  // write may take only part of the text, so the loop continues from `done`.
  while (ok && done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) ok = false;
    else done += static_cast<size_t>(n);
  }
  // mkstemp creates the file readable by its owner alone, and the rename would carry that mode
  // over to the target.
  if (ok && fchmod(fd, 0644) != 0) ok = false;
  // The contents must reach the disk before the rename, or a power cut could leave the new name on
  // an incomplete file.
  if (ok && fsync(fd) != 0) ok = false;
  // Runs after a failed step too, so the descriptor is released, and an error reported only at
  // closing still prevents the rename.
  if (close(fd) != 0) ok = false;
  if (ok) {
    if (std::rename(pattern.c_str(), path.c_str()) != 0) ok = false;
  }
  if (!ok) {
    std::remove(pattern.c_str());
    ReportError("Cannot write " + path);
    return false;
  }
  // The rename is an entry of the folder: until the folder reaches the disk
  // a power cut can bring the old name back.
  const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new file is already in place here, so a failed folder sync is reported but the answer
  // stays true.
  if (dir < 0 || fsync(dir) != 0) ReportError("Wrote " + path + " but its folder could not be synced to disk");
  if (dir >= 0) close(dir);
  return true;
}
