// The program's readers against the reference readers (a stream, a string
// per line, a temporary per scene block): every shipped file, the readers'
// fuzz corpora and seeded files full of the readers' malformed cases give
// the same objects with the same values, the same reports by file and line,
// the same message boxes and byte-identical writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/behaviour_registry.h"
#include "app/systems.h"
#include "core/event_manager.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/log_window.h"
#include "core/mono_behaviour.h"
#include "core/text_lines.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "platform/platform.h"
#include "platform/scripted_platform.h"
#include "render/sprite_renderer.h"
#include "scene/prefab_io.h"
#include "scene/reference_readers.h"
#include "scene/resource_folders.h"
#include "scene/scene_file.h"

namespace fs = std::filesystem;

namespace {

// Root of the source tree, set by the build; the shipped files and the fuzz corpora are read from
// below it, not from a copy.
const std::string kSource = MARROWIN_SOURCE_DIR;

// Binary mode keeps "\r\n" as it stands, so both readers meet the file's real line ends. A file
// that can't be opened gives an empty text, not an error.
std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A folder that doesn't exist gives an empty list because of the error code, so a loop over it
// passes without a check; the tests therefore also ask for minimum counts. Sorting matters because
// directory order is unspecified, and the seeded test picks files by index.
std::vector<fs::path> FilesIn(const std::string& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Hexadecimal floats lose no bits: two values one bit apart give different texts, where six
// decimals could print the same, and -0 differs from 0. A NaN becomes a word, so it compares equal
// to the other road's NaN, which a float comparison would not allow.
std::string Exact(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
  return buf;
}

// The values the writers leave out, for the kinds that have them.
std::string Unwritten(const Component& c) {
  // The class name comes first for any component, so a kind with no branch below still shows that
  // both roads made the same class; its values are then compared only through what the writers
  // print.
  std::string out = std::string(c.ClassName()) + "{";
  if (auto* t = dynamic_cast<const Transform*>(&c)) {
    out += std::to_string(t->gameObjectId) + " " + Exact(t->angle) + " " + Exact(t->position.x) + " " +
           Exact(t->position.y) + " " + Exact(t->scale.x) + " " + Exact(t->scale.y);
  } else if (auto* s = dynamic_cast<const SpriteRenderer*>(&c)) {
    out += std::to_string(s->sortingLayer) + " " + std::to_string(s->sortingOrder) + " " + Exact(s->lockTime) + " " +
           std::to_string(s->textureId);
    for (float b : s->bounds) out += " " + Exact(b);
    for (float k : s->colour) out += " " + Exact(k);
  } else if (auto* b = dynamic_cast<const RigidBody2D*>(&c)) {
    out += std::to_string(b->m_GameObject) + " " + Exact(b->inverseMass) + " " + std::to_string(b->massRead) + " " +
           std::to_string(b->m_CollisionDetection) + " " + Exact(b->m_Mass);
  } else if (auto* k = dynamic_cast<const Collider2D*>(&c)) {
    out += std::to_string(k->shapeType) + " " + std::to_string(k->m_GameObject);
    for (const Vec2& v : {k->m_Offset, k->centre, k->halfExtents, k->max, k->min, k->size}) {
      out += " " + Exact(v.x) + "," + Exact(v.y);
    }
    // A box adds its corner points to the common collider values; for other shapes the line ends
    // with the vectors above.
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
      for (const Vec2& v : box->vertices) out += " " + Exact(v.x) + "," + Exact(v.y);
    }
  } else if (auto* m = dynamic_cast<const MonoBehaviour*>(&c)) {
    out += m->id + "|" + m->name + "|" + std::to_string(m->started);
    for (const auto& [name, value] : m->floatParameters) out += " " + name + "=" + Exact(value);
    for (const auto& [name, value] : m->stringParameters) out += " " + name + "=" + value;
  }
  return out + "}\n";
}

// Puts in text what the object holds: its own numbers, the components and behaviours under their
// keys, and where its cached component pointers lead.
std::string ObjectValues(const GameObject& o) {
  std::string out = "object " + std::to_string(o.objectNumber) + " " + std::to_string(o.m_IsActive) + " " +
                    std::to_string(o.keepAcrossScenes) + "\n";
  for (const auto& [key, c] : o.components) out += key + ": " + Unwritten(*c);
  for (const auto& [id, b] : o.behaviours) out += id + ": " + Unwritten(*b);
  // Only the addresses are compared here; nothing is read through these pointers.
  const Component* cached[] = {reinterpret_cast<const Component*>(o.spriteRenderer),
                               reinterpret_cast<const Component*>(o.collider),
                               reinterpret_cast<const Component*>(o.transform),
                               reinterpret_cast<const Component*>(o.rigidBody),
                               reinterpret_cast<const Component*>(o.audioSource),
                               reinterpret_cast<const Component*>(o.particleSystem),
                               reinterpret_cast<const Component*>(o.spriteText),
                               reinterpret_cast<const Component*>(o.eventHandler),
                               reinterpret_cast<const Component*>(o.animator)};
  // Addresses differ between the two stores, so each cached pointer is written as the key of the
  // component it equals. A null pointer, or one to something the object doesn't hold, shows as
  // "-", so a road that forgets to set a cache stands out.
  for (const Component* c : cached) {
    std::string key = "-";
    for (const auto& [k, held] : o.components) {
      if (held == c) key = k;
    }
    out += " " + key;
  }
  return out + "\n";
}

// Everything a read leaves in the store, as text (the prefab, animation and
// axis tables too unless `objectsOnly`: a scene read leaves them alone).
std::string StoreText(const Factory& f, bool objectsOnly) {
  std::ostringstream out;
  WriteScene(out, f);
  for (const GameObject* o : f.liveObjects) out << ObjectValues(*o);
  // These two carry over from one read to the next, so a difference here would otherwise surface
  // only in a later file.
  out << "last prefab " << f.lastPrefabName << " counter " << f.objectCounter << "\n";
  if (objectsOnly) return out.str();
  for (const auto& [name, prefab] : f.prefabs) {
    out << "prefab " << name << " " << prefab->m_ObjectHideFlags << " " << prefab->m_ParentPrefab << " "
        << prefab->m_RootGameObject << " " << prefab->m_IsPrefabParent << "\n";
    // A prefab is dumped twice over: its root as the prefab writer prints it, then the values of
    // its own component and behaviour tables, which the writer doesn't cover in full.
    WritePrefab(out, *prefab->root);
    for (const auto& [key, c] : prefab->components) out << key << ": " << Unwritten(*c);
    for (const auto& [id, b] : prefab->behaviours) {
      b->Serialize(out);
      out << Unwritten(*b);
    }
  }
  for (const auto& [name, animation] : f.animations) {
    out << "animation " << name << "\n";
    animation->Serialize(out);
    out << Unwritten(*animation);
  }
  for (const auto& keys : f.inputAxes) {
    out << "axis " << keys->m_Name << " " << keys->negativeButton << " " << keys->positiveButton << " "
        << keys->altNegativeButton << " " << keys->altPositiveButton << " " << Exact(keys->sensitivity) << " "
        << Exact(keys->gravity) << " " << keys->axis << " " << keys->buttonNames.size() << "\n";
  }
  return out.str();
}

// Walks both texts line by line and returns the first line that differs, numbered from 1, or an
// empty string when they end together. A text that stops early counts as a difference. A missing
// last line end does not, but Compare also tests the whole strings for its result.
std::string FirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string lx, ly;
  for (int n = 1;; ++n) {
    const bool gx = static_cast<bool>(std::getline(x, lx));
    const bool gy = static_cast<bool>(std::getline(y, ly));
    if (!gx && !gy) return "";
    if (!gx || !gy || lx != ly) return "line " + std::to_string(n) + ": \"" + lx + "\" against \"" + ly + "\"";
  }
}

// One store per road, with the program's component kinds and registry.
struct Road {
  // RegisterComponentKinds takes no store and so has to find this one in FactoryInstance. The
  // global is swapped for the length of the setup and put back, which lets two roads be built one
  // after the other without either staying current.
  Road() {
    store.reset(new Factory());
    Factory* saved = FactoryInstance;
    FactoryInstance = store.get();
    app::systems::RegisterComponentKinds();
    app::RegisterBehaviourPrototypes(*store);
    InstallSectionReaders(*store);
    FactoryInstance = saved;
  }
  std::unique_ptr<Factory> store;
};

// What one read left behind, as three texts that can be compared directly: the store's content,
// the log, and the message boxes shown.
struct Outcome {
  std::string store, log, boxes;
};

// Holds two stores, one fed by the reference readers and one by the program's, and sends each text
// through both. The stores are not reset between calls: tables and objects pile up in step, so a
// scene can use the prefabs read before it, and after a disagreement later results can differ for
// the same reason.
class ReaderComparison : public ::testing::Test {
 protected:
  // The raw pointer is taken before the move, since the platform layer owns the scripted platform
  // afterwards. It stays usable until TearDown uninstalls it.
  void SetUp() override {
    auto scripted = std::make_unique<platform::ScriptedPlatform>();
    boxes_ = scripted.get();
    platform::Install(std::move(scripted));
    GameTime.timeScale = 1.0f;
    saved_ = FactoryInstance;
  }
  // Each store is made current while its own objects are destroyed, so code that goes through
  // FactoryInstance meets the store that owns them. This runs before the platform is uninstalled;
  // the stores themselves go later, with the fixture.
  void TearDown() override {
    for (Road* road : {&reference_, &fast_}) {
      FactoryInstance = road->store.get();
      road->store->DestroyAllObjects();
      road->store->FreeRetiredObjects();
    }
    FactoryInstance = saved_;
    platform::Uninstall();
    EventManager::Reset();
  }

  // Runs one read in one road's store and takes what it left.
  Outcome Run(Road& road, bool objectsOnly, const std::function<void(Factory&)>& read) {
    FactoryInstance = road.store.get();
    // The log is shared by both roads and is cleared here, so after Compare it holds only the
    // reports of the second run, the program's reader.
    LogWindow::Instance().Clear();
    // Message boxes are never cleared, so the count before the read marks where this read's own
    // boxes begin.
    const size_t boxesBefore = boxes_->Boxes().size();
    read(*road.store);
    // Runs while this road's store is still current and before the snapshot, so both roads are
    // compared after the same cleanup.
    road.store->FreeRetiredObjects();
    Outcome o;
    o.store = StoreText(*road.store, objectsOnly);
    o.log = LogWindow::Instance().Text();
    for (size_t i = boxesBefore; i < boxes_->Boxes().size(); ++i) {
      o.boxes += boxes_->Boxes()[i].caption + ": " + boxes_->Boxes()[i].text + "\n";
    }
    FactoryInstance = saved_;
    return o;
  }

  // The same text through both roads' readers of one kind; true when they agree.
  bool Compare(const std::string& name, const std::string& text, const std::string& section) {
    using StreamReader = void (*)(Factory&, std::istream&, const std::string&, int&);
    // With an empty section both pointers stay null and the text goes through the whole-file
    // readers, which find the section themselves. With a name, that section's reader gets the text
    // directly, as the corpus files need.
    StreamReader referenceReader = nullptr;
    SectionReader fastReader = nullptr;
    if (section == "Scene:") {
      referenceReader = &reference::ReadSceneSection;
      fastReader = static_cast<SectionReader>(&ReadSceneSection);
    } else if (section == "Prefab:") {
      referenceReader = &reference::ReadPrefabSection;
      fastReader = static_cast<SectionReader>(&ReadPrefabSection);
    } else if (section == "Animation:") {
      referenceReader = &reference::ReadAnimationSection;
      fastReader = static_cast<SectionReader>(&ReadAnimationSection);
    }
    // The rfind from position 0 is a "starts with" test. A mutated scene that lost its "Scene:"
    // line fails it and gets the full dump with the tables, which costs more time but misses
    // nothing.
    const bool objectsOnly = section == "Scene:" || text.rfind("Scene:", 0) == 0;
    const Outcome a = Run(reference_, objectsOnly, [&](Factory& f) {
      std::istringstream in(text);
      if (!referenceReader) {
        reference::ReadResourceStream(f, in, name);
        return;
      }
      // There is no file-level reader around a direct call, so the scope with the file name and
      // the line count starting at 0 are set up here.
      ReadScope scope(name);
      int line = 0;
      referenceReader(f, in, name, line);
    });
    const Outcome b = Run(fast_, objectsOnly, [&](Factory& f) {
      if (!fastReader) {
        ReadResourceText(f, text, name);
        return;
      }
      ReadScope scope(name);
      TextLines lines(text);
      fastReader(f, lines, name);
    });
    // A store dump can be very long, so a failure shows just the first differing line; the log and
    // the boxes are compared whole.
    EXPECT_EQ(FirstDifference(a.store, b.store), "") << name;
    EXPECT_EQ(a.log, b.log) << name;
    EXPECT_EQ(a.boxes, b.boxes) << name;
    return a.store == b.store && a.log == b.log && a.boxes == b.boxes;
  }

  // Both stores hold the shipped prefabs and animations, each read by its own road.
  void LoadShippedTables() {
    // The comparison is also the load: each file that goes through Compare stays in both stores. A
    // failed ASSERT here leaves only this helper, and the calling test goes on.
    for (const char* folder : {"Anims", "Prefabs"}) {
      for (const fs::path& file : FilesIn(kSource + "/Resources/" + folder)) {
        ASSERT_TRUE(Compare(file.filename().string(), FileText(file), "")) << file;
      }
    }
  }

  // Empties the tables of both roads alike, so they stay in step. Animations are held by plain
  // pointers and have to be deleted before their map is cleared. Live objects are left alone.
  void ClearTables() {
    for (Road* road : {&reference_, &fast_}) {
      Factory& f = *road->store;
      f.prefabs.clear();
      f.lastPrefabName.clear();
      for (auto& [name, animation] : f.animations) delete animation;
      f.animations.clear();
      f.inputAxes.clear();
    }
  }

  // Both are built before SetUp and freed after TearDown, so their objects must already be gone by
  // then.
  Road reference_, fast_;
  platform::ScriptedPlatform* boxes_ = nullptr;
  Factory* saved_ = nullptr;
};

// Settings come first, then animations and prefabs, then scenes, because the scenes are read
// against the prefabs already in the stores.
TEST_F(ReaderComparison, ShippedFiles) {
  for (const fs::path& file : FilesIn(kSource + "/Resources/Settings")) {
    EXPECT_TRUE(Compare(file.filename().string(), FileText(file), "")) << file;
  }
  LoadShippedTables();
  size_t objects = 0;
  for (const fs::path& file : FilesIn(kSource + "/Resources/Scenes")) {
    EXPECT_TRUE(Compare(file.filename().string(), FileText(file), "")) << file;
    // Counted after each scene, since the next load replaces the objects.
    objects += fast_.store->liveObjects.size();
  }
  // These floors keep the test from passing on missing folders, for which the loops above would
  // simply not run.
  EXPECT_GT(fast_.store->prefabs.size(), 50u);
  EXPECT_GT(objects, 300u);
}

TEST_F(ReaderComparison, FuzzCorpora) {
  LoadShippedTables();
  // The prefab the scene fuzz target's store holds.
  ASSERT_TRUE(Compare("Box.PREFAB",
                      "Prefab:\n---\nGameObject:\nm_Name: Box\nm_IsActive: 1\n---\nTransform:\n---\nEventHandler:\n"
                      "Receiver: {functionName: Jump, monoName: EnemyBehaviour, msgName: Hop}\n---\nMonoBehaviour:\n"
                      "Box| EnemyBehaviour:\n---\nMonoBehaviour:\nBox| TriggerLogic:\nisOpen: 1\n",
                      ""));
  // The scene corpus must stay first: it needs the tables loaded above, and the other corpora
  // clear them.
  const struct {
    const char* folder;
    const char* section;
    bool keepsTables;  // a scene is read against the shipped prefabs
  } corpora[] = {{"scene", "Scene:", true},
                 {"prefab", "Prefab:", false},
                 {"animation", "Animation:", false},
                 {"input_settings", "", false}};
  for (const auto& corpus : corpora) {
    const std::vector<fs::path> files = FilesIn(kSource + "/fuzz/corpus/" + corpus.folder);
    EXPECT_GT(files.size(), 100u) << corpus.folder;
    if (!corpus.keepsTables) ClearTables();
    int agreed = 0;
    for (const fs::path& file : files) {
      // Clearing before each file lets it meet empty tables, so its result doesn't hang on the
      // files before it and a prefab name used twice is read both times.
      if (!corpus.keepsTables) ClearTables();
      agreed += Compare(std::string(corpus.folder) + "/" + file.filename().string(), FileText(file), corpus.section);
    }
    EXPECT_EQ(agreed, static_cast<int>(files.size())) << corpus.folder;
  }
}

// Shipped scenes and prefabs with lines dropped, doubled, swapped and cut,
// numbers and names made wrong, block markers, unknown headers and ids put
// anywhere, line ends of "\r\n", blank and tab-led lines, no last line end.
std::string Mutate(const std::string& text, std::mt19937& rng) {
  // Splitting at "\n" alone leaves any "\r" at the end of its line, where the edits below can
  // move, double or cut it.
  std::vector<std::string> lines;
  {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  static const char* const kInserted[] = {
      "---", "&&&", "MonoBehaviour:", "Unknown:", "", "   ", "\t", "Transform:", "SpriteRenderer:", "BoxCollider2D:",
      "CircleCollider2D:", "Rigidbody2D:", "Animator:", "GameObject: Nope", "GameObject: Floor", "Nobody| Nothing:",
      "NoBar:", "m_IsActive: 0", "m_LocalPosition: {x: 3}", "m_Color: {r: 1, g: x}", "m_Sprite: {fileID: 0}",
      "m_Size: 4", "animTime: 0.5", "frames: 6", "m_Mass: -2", "m_BodyType: 0", "AudioClip:", "x: {y: 1e50}",
      // Near the writers' own list form, which is read in one direct pass.
      "m_LocalPosition: {x: 1.5,  y: -2}", "m_LocalPosition: {x: 1.5, y: -2", "m_LocalScale: {x: 1e5, y: 2}",
      "m_LocalScale: {x: nan, y: 2}", "m_LocalPosition: {x: 1, y: 2, z: 3}", "m_Size: {x1: 2, y: 3}",
      "m_Offset: {x: 1, y: 2} ", "m_Color: {r: 1, g: 1, b: 1}", "m_Color: {r: 1, g: .5, b: 1., a: +1}"};
  static const char* const kValues[] = {"abc", "1e50", "-", "", "nan", "0x10", "  7", "7 ", "{x: 1, y: }",
                                        "99999999999999999999", "-0", "+5", "{fileID: 12}", "\t3",
                                        "{x: 1.5,  y: -2}", "{x: 1.5, y: -2", "{x: 1e5, y: 2}", "{x: nan, y: 2}",
                                        "{x: 1, y: 2, z: 3}", "{x: 99999999999999999999999999999999999999999, y: 1}"};
  // The engine gives the same numbers everywhere, but this distribution is left to the standard
  // library, so one seed may give other files on another platform.
  std::uniform_int_distribution<int> edits(1, 12);
  // An erase can take the last line, and the modulo below would then divide by zero, hence the
  // check for lines left.
  for (int k = edits(rng); k > 0 && !lines.empty(); --k) {
    const size_t at = rng() % lines.size();
    switch (rng() % 9) {
      case 0: lines.erase(lines.begin() + static_cast<long>(at)); break;
      case 1: lines.insert(lines.begin() + static_cast<long>(at), lines[at]); break;
      case 2: std::swap(lines[at], lines[rng() % lines.size()]); break;
      case 3: lines.insert(lines.begin() + static_cast<long>(at), kInserted[rng() % std::size(kInserted)]); break;
      case 4: {
        const size_t colon = lines[at].find(':');
        // Keeps the key, the colon and one character after it: "m_Layer: 4" becomes "m_Layer:
        // abc". On a bare header the cut stops at the end, so "Transform:" can become
        // "Transform:abc".
        if (colon != std::string::npos) lines[at] = lines[at].substr(0, colon + 2) + kValues[rng() % std::size(kValues)];
        break;
      }
      case 5: lines[at] += "\r"; break;
      // The + 1 lets the whole line survive as one outcome and keeps the modulo from being zero on
      // an empty line.
      case 6: lines[at] = lines[at].substr(0, rng() % (lines[at].size() + 1)); break;
      case 7: lines[at] = " " + lines[at]; break;
      default: {
        const size_t bar = lines[at].find('|');
        // "Door| TriggerLogic:" becomes either "Ghost| TriggerLogic:", whose name part fits no
        // object, or " TriggerLogic:", a header without a bar. A line with no bar is left as it
        // is.
        if (bar != std::string::npos) lines[at] = rng() % 2 ? "Ghost" + lines[at].substr(bar) : lines[at].substr(bar + 1);
        break;
      }
    }
  }
  std::string out;
  // Only the last line draws a number here: in about one case of four it gets no line end.
  for (size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() || rng() % 4 ? "\n" : "");
  return out;
}

TEST_F(ReaderComparison, SeededMalformedFiles) {
  LoadShippedTables();
  std::vector<std::string> scenes, prefabs;
  for (const fs::path& file : FilesIn(kSource + "/Resources/Scenes")) scenes.push_back(FileText(file));
  for (const fs::path& file : FilesIn(kSource + "/Resources/Prefabs")) prefabs.push_back(FileText(file));
  ASSERT_FALSE(scenes.empty());
  ASSERT_FALSE(prefabs.empty());
  // One generator picks the files and makes the edits, so file i depends on the draws before it.
  // It can't be made alone, and a change to the lists in Mutate changes the files that follow.
  std::mt19937 rng(2106u);
  int reports = 0;
  for (int i = 0; i < 150; ++i) {
    // A scene cut to a few entries, so each mutation is near others.
    std::string scene = scenes[rng() % scenes.size()];
    // Moves from the first "&&&" up to four markers further and cuts just before the fifth; a
    // scene with fewer markers stays whole.
    size_t cut = scene.find("&&&");
    for (int entries = 0; entries < 4 && cut != std::string::npos; ++entries) cut = scene.find("&&&", cut + 1);
    if (cut != std::string::npos) scene.resize(cut);
    const std::string name = "Seeded" + std::to_string(i) + ".txt";
    // Stops at the first disagreement, because the stores may then differ and later files would
    // only repeat it.
    ASSERT_TRUE(Compare(name, Mutate(scene, rng), "")) << "scene " << i;
    // Counts files that caused at least one report, not the reports themselves.
    reports += !LogWindow::Instance().Text().empty();
  }
  for (int i = 0; i < 150; ++i) {
    const std::string name = "Seeded" + std::to_string(i) + ".PREFAB";
    // Under a name of its own, so the first prefab of a name does not hide it.
    std::string prefab = prefabs[rng() % prefabs.size()];
    const size_t named = prefab.find("m_Name: ");
    // The 8 is the length of "m_Name: ", so the new text lands in front of the old name: "m_Name:
    // Door" becomes "m_Name: Seeded7Door" for i = 7.
    if (named != std::string::npos) prefab.insert(named + 8, "Seeded" + std::to_string(i));
    ASSERT_TRUE(Compare(name, Mutate(prefab, rng), "")) << "prefab " << i;
    reports += !LogWindow::Instance().Text().empty();
  }
  // The mutations reach the readers' reports, not just their quiet paths.
  EXPECT_GT(reports, 100);
}

}  // namespace
