/*
 * Checks how the resource folder is found and how its text files become input axes and animations.
 * Section readers installed on a Factory fill its lists from text, given directly through ReadText
 * or from disk through LoadFolder, which looks below the global ResourceRoot. ResourceRoot, the
 * log and the axis table in Input outlive a single test, so the folder tests set them up before
 * use and put the root back afterwards. The last two fixtures start the game itself, to check the
 * settings it loads and the removal of leftover temporary files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/input.h"
#include "scene/resource_folders.h"
#include "scene_support.h"

namespace fs = std::filesystem;
using namespace scene_test;

namespace {

// A unique folder that is deleted with everything in it when the object goes out of scope,
// including after a failed ASSERT.
struct TempTree {
  TempTree() {
    std::string pattern = (fs::temp_directory_path() / "mw-folders-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so it needs a writable buffer. The
    // returned path is copied into root before that buffer goes away.
    root = mkdtemp(pattern.data());
  }
  ~TempTree() { fs::remove_all(root); }
  std::string root;
};

// The start folder is the first candidate, followed by four parents. From a/b/c/d the fifth
// candidate is the root, which holds Resources; from a/b/c/d/e the root would be the sixth and is
// not tried.
TEST(ResourceFolders, SearchLooksFourFoldersUpAndNoFurther) {
  TempTree tree;
  fs::create_directories(tree.root + "/Resources");
  const std::string deep4 = tree.root + "/a/b/c/d";
  const std::string deep5 = tree.root + "/a/b/c/d/e";
  fs::create_directories(deep5);
  EXPECT_EQ(FindFolderContaining("Resources", tree.root + "/a"), tree.root);  // second candidate
  EXPECT_EQ(FindFolderContaining("Resources", deep4), tree.root);             // fifth candidate
  // Failure is reported as the text "NULL", not as an empty string or a null pointer.
  EXPECT_EQ(FindFolderContaining("Resources", deep5), "NULL");
}

// A serializedVersion line starts a record. The name before the first such line belongs to no
// record and is ignored, and the fourth marker, with nothing after it, adds no axis, which leaves
// three.
TEST(ResourceFolders, InputSettingsRecordsInFileOrder) {
  Factory factory;
  InstallSectionReaders(factory);
  ReadText(factory,
           "InputManager:\n"
           "m_ObjectHideFlags: 0\n"
           "m_Name: NotAnAxis\n"
           "  - serializedVersion: 3\n"
           "    m_Name: First\n    positiveButton: space\n    axis: 1\n"
           "  - serializedVersion: 3\n"
           "m_Name: Second\r\n"
           "  - serializedVersion: 3\n"
           "    m_Name: Third\n    unknownKey: 4\n"
           "  - serializedVersion: 3\n");
  ASSERT_EQ(factory.inputAxes.size(), 3u);
  EXPECT_EQ(factory.inputAxes[0]->m_Name, "First");
  EXPECT_EQ(factory.inputAxes[0]->positiveButton, "space");
  EXPECT_EQ(factory.inputAxes[0]->axis, 1);
  // The carriage return at the end of this name's line is stripped, so files with Windows line
  // endings give the same names.
  EXPECT_EQ(factory.inputAxes[1]->m_Name, "Second");
  // An unknown key does not cost the record it stands in.
  EXPECT_EQ(factory.inputAxes[2]->m_Name, "Third");
}

// The key is the animName inside the file, not the file name. Both files say Run, so the second is
// dropped even though it is the one called Run.ANIM.
TEST(ResourceFolders, AnimationStoredUnderItsOwnNameFirstWins) {
  Factory factory;
  InstallSectionReaders(factory);
  factory.RegisterComponentPrototype("SpriteRenderer:", new TestSprite());
  ReadText(factory, "Animation:\n---\nSpriteRenderer:\nanimName: Run\nframeTime: 0.25\n", "Walk.ANIM");
  ReadText(factory, "Animation:\n---\nSpriteRenderer:\nanimName: Run\nframeTime: 0.5\n", "Run.ANIM");
  ASSERT_EQ(factory.animations.size(), 1u);
  auto* run = dynamic_cast<TestSprite*>(factory.animations.at("Run"));
  ASSERT_NE(run, nullptr);
  EXPECT_FLOAT_EQ(run->frameTime, 0.25f);
}

// The factory has no SpriteRenderer prototype here, so the reader has nothing to build the
// animation from.
TEST(ResourceFolders, AnimationWithoutSpriteKindIsReportedAndSkipped) {
  Factory factory;
  InstallSectionReaders(factory);
  LogWindow::Instance().Clear();
  ReadText(factory, "Animation:\n---\nSpriteRenderer:\nanimName: Run\n", "Run.ANIM");
  EXPECT_TRUE(factory.animations.empty());
  EXPECT_TRUE(LogHas("Run.ANIM, line 1"));
}

TEST(ResourceFolders, AnimationWrittenThenReadBack) {
  TempTree tree;
  fs::create_directories(tree.root + "/Resources/Anims");
  // ResourceRoot is global; the old value is kept so that the temporary tree does not stay in
  // force for later tests.
  const std::string saved = ResourceRoot;
  ResourceRoot = tree.root;
  Factory factory;
  InstallSectionReaders(factory);
  factory.RegisterComponentPrototype("SpriteRenderer:", new TestSprite());
  TestSprite sprite;
  sprite.animName = "Jump";
  sprite.frameTime = 0.125f;
  ASSERT_TRUE(SaveAnimation(factory, "Jump", sprite));
  // A second factory starts empty, so whatever it holds after LoadFolder must have come from the
  // saved file.
  Factory reread;
  InstallSectionReaders(reread);
  reread.RegisterComponentPrototype("SpriteRenderer:", new TestSprite());
  LoadFolder(reread, "Resources/Anims");
  ResourceRoot = saved;
  ASSERT_TRUE(reread.animations.count("Jump"));
  EXPECT_FLOAT_EQ(dynamic_cast<TestSprite*>(reread.animations.at("Jump"))->frameTime, 0.125f);
  // Only the renamed file is left in the folder: no temporary stays behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(tree.root + "/Resources/Anims"), fs::directory_iterator()), 1);
}

TEST(ResourceFolders, FolderFilesInNameOrderAndAnySectionAnywhere) {
  TempTree tree;
  fs::create_directories(tree.root + "/Resources/Settings");
  // b.txt is created before a.txt, so reading in order of creation would give axis 2 and fail the
  // check below.
  std::ofstream(tree.root + "/Resources/Settings/b.txt") << "InputManager:\n- serializedVersion\nm_Name: Dup\naxis: 2\n- serializedVersion\n";
  std::ofstream(tree.root + "/Resources/Settings/a.txt") << "InputManager:\n- serializedVersion\nm_Name: Dup\naxis: 1\n- serializedVersion\n";
  // A file without a section header adds nothing and does not stop the files around it from being
  // read.
  std::ofstream(tree.root + "/Resources/Settings/c.txt") << "no header here\n";
  const std::string saved = ResourceRoot;
  ResourceRoot = tree.root;
  // The axis table in Input is shared by the whole process; a Dup left by another test would win
  // as the first record of that name.
  Input::Reset();
  Factory factory;
  InstallSectionReaders(factory);
  LoadFolder(factory, "Resources/Settings");
  // A folder that does not exist is passed over, and what was loaded before it stays.
  LoadFolder(factory, "Resources/Missing");
  // Restored before the ASSERT lines, since a failed ASSERT leaves the test at once.
  ResourceRoot = saved;
  // The factory keeps both records of the same name; the choice between them is made in the lookup
  // table of Input.
  ASSERT_EQ(factory.inputAxes.size(), 2u);
  ASSERT_TRUE(Input::Axes().count("Dup"));
  EXPECT_EQ(Input::Axes().at("Dup")->axis, 1);  // a.txt is read first, the first record of a name counts
  Input::Reset();
}

// What the folder reader cannot read is named once by its path; the files
// beside it are read all the same.
TEST(ResourceFolders, EntriesThatCannotBeReadAreReportedByPath) {
  TempTree tree;
  const std::string folder = tree.root + "/Resources/Settings";
  fs::create_directories(folder + "/sub");
  std::ofstream(folder + "/a.txt") << "InputManager:\n- serializedVersion\nm_Name: Good\n- serializedVersion\n";
  // The link target does not exist, so the entry is listed in the folder but is no readable file.
  fs::create_symlink(tree.root + "/nowhere", folder + "/dangling.txt");
  fs::create_symlink("/proc/self/mem", folder + "/unreadable.txt");  // opens, and every read fails
  const std::string saved = ResourceRoot;
  ResourceRoot = tree.root;
  Input::Reset();
  LogWindow::Instance().Clear();
  Factory factory;
  InstallSectionReaders(factory);
  LoadFolder(factory, "Resources/Settings");
  ResourceRoot = saved;
  EXPECT_TRUE(Input::Axes().count("Good"));
  const std::string& log = LogWindow::Instance().Text();
  for (const std::string& expected : {folder + "/dangling.txt is not a readable file; skipped",
                                      folder + "/unreadable.txt could not be read to its end"}) {
    ASSERT_NE(log.find(expected), std::string::npos) << log;
    // The first and the last match are at the same place, so the message occurs exactly once.
    EXPECT_EQ(log.find(expected), log.rfind(expected));
  }
  EXPECT_EQ(log.find("sub"), std::string::npos) << log;  // sub-folders are simply not entered
  Input::Reset();
}

}  // namespace

#include "support/game_fixture.h"

namespace {

// Runs on the real start-up, so the axes come from the settings files the game itself loads.
class ShippedSettings : public testing_support::GameFixture {};

// Every axis the program asks for is defined on the keyboard and on the pad.
TEST_F(ShippedSettings, DefineEveryAxisTheProgramAsksFor) {
  ASSERT_EQ(Start(), 0);
  for (const char* axis : {"Horizontal", "Vertical", "Vertical2", "Jump", "Dash", "Cancel", "Fire1", "Fire2", "Skill",
                           "GroundPound", "Respawn", "BackButton", "SlowMoLockToggle", "DashLockToggle", "Lightning"}) {
    SCOPED_TRACE(axis);
    ASSERT_TRUE(Input::Axes().count(axis));
    const Keys& keys = *Input::Axes().at(axis);
    // A nonzero axis number already counts as pad control; the keyboard can only be proved by a
    // button name.
    bool keyboard = false, pad = keys.axis != 0;
    for (const std::string& name : keys.buttonNames) {
      // An empty name is an unused button slot and says nothing about either device.
      if (name.empty()) continue;
      // A code of 0 means the name is not known, so a misspelt key in the settings fails here.
      EXPECT_NE(Input::CodeOf(name), 0u) << name;
      (Input::IsPadName(name) ? pad : keyboard) = true;
    }
    EXPECT_TRUE(keyboard);
    EXPECT_TRUE(pad);
  }
}

}  // namespace

namespace {

class StaleTemporaryFiles : public testing_support::GameFixture {};

// A save killed between writing its temporary file and the rename leaves
// ".<name>.XXXXXX" beside the file, holding a part of it. It sorts before the
// real prefab, whose name it carries, so read as data it would win; start-up
// removes it instead and the real prefab stands. Other hidden files are not
// read either, but they are not ours to remove.
TEST_F(StaleTemporaryFiles, APartialTemporaryPrefabIsRemovedAndNeverRead) {
  const std::string real = data.Read("Resources/Prefabs/Crate.PREFAB");
  // Cut just before the body block: what is left still reads as a prefab named Crate, but has no
  // Rigidbody2D.
  const std::string partial = real.substr(0, real.find("Rigidbody2D:"));
  // If the header were not found, substr would return the whole text and the test would prove
  // nothing.
  ASSERT_NE(partial.size(), real.size());
  // The files must be in place before Start, because the removal happens during start-up.
  data.Write("Resources/Prefabs/.Crate.PREFAB.a1B2c3", partial);
  data.Write("Resources/Prefabs/.notes.txt", partial);
  data.Write("Resources/Scenes/.Backup_Scene.txt.Zz09Qx", "Scene:\n&&&\n");
  testing::internal::CaptureStdout();
  ASSERT_EQ(Start(), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  const auto crate = FactoryInstance->GetPrefab("Crate");
  ASSERT_NE(crate, nullptr);
  // The partial copy lacks this component, so finding it shows that the real file was the one
  // read.
  EXPECT_EQ(crate->components.count("Rigidbody2D"), 1u);
  EXPECT_EQ(crate->components.count("SpriteRenderer"), 1u);
  EXPECT_FALSE(data.Exists("Resources/Prefabs/.Crate.PREFAB.a1B2c3"));
  EXPECT_FALSE(data.Exists("Resources/Scenes/.Backup_Scene.txt.Zz09Qx"));
  EXPECT_TRUE(data.Exists("Resources/Prefabs/.notes.txt"));
  EXPECT_NE(out.find("Removed " + data.Path("Resources/Prefabs/.Crate.PREFAB.a1B2c3")), std::string::npos) << out;
  // A temporary name needs a leading dot, a name, another dot and exactly six letters or digits.
  // The others fail on a hyphen, on a suffix of three, on the missing leading dot, and on having
  // no name before the suffix.
  for (const char* name : {".Crate.PREFAB.a1B2c3", ".Backup_Scene.txt.Zz09Qx", ".x.abcdef", ".x.ABC12-", ".x.abc",
                           "Crate.PREFAB.a1B2c3", ".abcdef"}) {
    const std::string n = name;
    const bool expected = n == ".Crate.PREFAB.a1B2c3" || n == ".Backup_Scene.txt.Zz09Qx" || n == ".x.abcdef";
    EXPECT_EQ(IsTemporaryFileName(n), expected) << n;
  }
}

}  // namespace
