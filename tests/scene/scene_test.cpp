/*
 * Checks that scenes and prefabs survive reading and writing, and what a scene switch keeps, drops
 * and reports. SceneTest works on two small prefabs and on scene files written to a temporary
 * folder; ShippedScenes starts the whole program on its own data, so its tests call Start() before
 * they touch FactoryInstance. LoadScene switches at once when its second argument is false and
 * during the next Update when it is true. Round trips compare whole texts from WriteScene or
 * WritePrefab, so field order and number format count as much as the values.
 */
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/globals.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "scene/prefab_io.h"
#include "scene/scene_file.h"
#include "scene_support.h"
#include "support/game_fixture.h"

using namespace scene_test;

namespace {

// Blocks are parted by "---". In the behaviour header the part after the bar is the key under
// which the object holds it, so tests reach this one as behaviours.at("TriggerLogic").
const char* kBoxPrefab =
    "Prefab:\n---\nGameObject:\nm_ObjectHideFlags: 0\nm_Layer: 0\nm_Name: Box\ngameObjectName: Box\n"
    "m_TagString: TERRAIN\nm_IsActive: 1\n---\nTransform:\nm_LocalRotation: 0\n"
    "m_LocalPosition: {x: 0, y: 0}\nm_LocalScale: {x: 1, y: 1}\nisUIObj: 0\n"
    "---\nMonoBehaviour:\nBox| TriggerLogic:\nisOpen: 0\n";
const char* kKeeperPrefab = "Prefab:\n---\nGameObject:\nm_Name: Keeper\nm_IsActive: 1\n---\nTransform:\n";

// Makes one scene entry, opened by "&&&": Entry("Box", 2) places a Box at x 2, y 0. Any extra text
// goes in before the closing "---".
std::string Entry(const std::string& prefab, float x, const std::string& extra = "") {
  return "&&&\nGameObject: " + prefab + "\nm_Name: " + prefab + "\ngameObjectName: " + prefab +
         "\nm_IsActive: 1\n---\nTransform:\nm_LocalPosition: {x: " + FormatFloat(x) + ", y: 0}\n" + extra + "---\n";
}

std::vector<std::string> Names(const Factory& f) {
  std::vector<std::string> names;
  for (const GameObject* o : f.liveObjects) names.push_back(o->gameObjectName);
  return names;
}

class SceneTest : public StoreTest {
 protected:
  // The order matters: the base SetUp makes the folders and the Factory, and the prefab files must
  // be there before LoadResourceFolders reads them, or Instantiate("Box") would find no prefab.
  void SetUp() override {
    StoreTest::SetUp();
    Write("Resources/Prefabs/Box.PREFAB", kBoxPrefab);
    Write("Resources/Prefabs/Keeper.PREFAB", kKeeperPrefab);
    LoadResourceFolders(F());
  }
};

TEST_F(SceneTest, SavedSceneLoadsIntoEmptyStoreAndWritesBackByteForByte) {
  GameObject* a = F().Instantiate("Box");
  a->gameObjectName = "First box";
  a->m_Layer = 3;
  // A y this small would come back as 0 if it were written with a few fixed decimals.
  a->transform->position = Vec2(-1.25f, 0.00001f);
  a->behaviours.at("TriggerLogic")->SetParameter("isOpen", 1.0f);
  GameObject* b = F().Instantiate("Keeper");
  b->gameObjectName = "Kept";
  b->m_IsActive = 2;
  ASSERT_TRUE(SaveScene(F(), "Round.txt"));
  const std::string written = Read("Resources/Scenes/Round.txt");

  F().DestroyAllObjects();
  ASSERT_TRUE(F().LoadScene("Round.txt", false));
  ASSERT_EQ(Names(F()), (std::vector<std::string>{"First box", "Kept"}));
  const GameObject* ra = F().liveObjects[0];
  EXPECT_EQ(ra->m_Layer, 3);
  EXPECT_FLOAT_EQ(ra->transform->position.x, -1.25f);
  EXPECT_FLOAT_EQ(ra->transform->position.y, 0.00001f);
  EXPECT_FLOAT_EQ(ra->behaviours.at("TriggerLogic")->floatParameters.at("isOpen"), 1.0f);
  EXPECT_EQ(F().liveObjects[1]->m_IsActive, 2);
  std::ostringstream again;
  WriteScene(again, F());
  EXPECT_EQ(again.str(), written);
}

TEST_F(SceneTest, ImmediateLoadKeepsActiveFlaggedObjectsAndSkipsKeepNames) {
  GameObject* keeper = F().Instantiate("Keeper");
  keeper->gameObjectName = "old keeper";
  keeper->keepAcrossScenes = true;
  F().keepNames.push_back("Keeper");
  GameObject* asleep = F().Instantiate("Box");
  asleep->keepAcrossScenes = true;
  asleep->m_IsActive = 0;
  F().Instantiate("Box");
  F().SpawnDelayed(*asleep, Vec2(1, 1), 5.0f);
  // The kept name's entry is the last one, with no "&&&" after it.
  Write("Resources/Scenes/Next.txt", "Scene:\n" + Entry("Box", 1) + Entry("Box", 2) + Entry("Keeper", 3));
  // Of the three live objects only the keeper is both flagged and active, so it alone stays; the
  // queued spawn is dropped. The file adds Boxes at x 1 and 2, and its Keeper entry is skipped
  // because keepNames holds that name, although the live object is now called "old keeper". That
  // leaves three objects, with x 2 at index 2.
  ASSERT_TRUE(F().LoadScene("Next.txt", false));
  EXPECT_EQ(Names(F()), (std::vector<std::string>{"old keeper", "Box", "Box"}));
  EXPECT_FLOAT_EQ(F().liveObjects[2]->transform->position.x, 2.0f);
  EXPECT_TRUE(F().delayedSpawns.empty());
  EXPECT_EQ(CurrentSceneFile, "Next.txt");
}

TEST_F(SceneTest, DeferredLoadWaitsForTheEndOfFrameLastRequestWinsAndKeepsNothing) {
  Write("Resources/Scenes/A.txt", "Scene:\n" + Entry("Box", 1));
  Write("Resources/Scenes/B.txt", "Scene:\n" + Entry("Box", 2) + Entry("Keeper", 7));
  GameObject* keeper = F().Instantiate("Keeper");
  keeper->keepAcrossScenes = true;
  F().keepNames.push_back("Keeper");
  ASSERT_TRUE(F().LoadScene("A.txt", true));
  ASSERT_TRUE(F().LoadScene("B.txt", true));
  // Both requests only record a switch: the old object is still there, yet CurrentSceneFile
  // already names the last scene asked for. Update then carries out B alone.
  EXPECT_EQ(F().liveObjects.size(), 1u);
  EXPECT_EQ(CurrentSceneFile, "B.txt");
  F().Update(kFrameSeconds);
  ASSERT_EQ(Names(F()), (std::vector<std::string>{"Box", "Keeper"}));
  EXPECT_FLOAT_EQ(F().liveObjects[0]->transform->position.x, 2.0f);
  // The 7 is from B's entry, so this Keeper was made anew: a deferred switch ignores both
  // keepAcrossScenes and keepNames, and empties the latter.
  EXPECT_FLOAT_EQ(F().liveObjects[1]->transform->position.x, 7.0f);
  EXPECT_FALSE(F().pendingSceneSwitch);
  EXPECT_TRUE(F().keepNames.empty());
}

// Sits outside the test because the loader lambda captures nothing and so can record only into
// something with static storage.
std::vector<std::string> pathLoads;

// A missing scene, and a folder where the scene file should be (which opens
// as a stream that reads nothing, so it would load an empty scene).
TEST_F(SceneTest, MissingSceneIsReportedAndChangesNoObject) {
  std::filesystem::create_directories(root_ + "/Resources/Scenes/Folder.txt");
  const struct {
    const char* name;
    const char* message;
  } cases[] = {{"Nowhere.txt", "Nowhere.txt cannot be opened"},
               {"Folder.txt", "Resources/Scenes/Folder.txt is a folder, not a file; the scene is not loaded"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    F().DestroyAllObjects();
    LogWindow::Instance().Clear();
    pathLoads.clear();
    SetPathfindingLoader([](const std::string& scene) { pathLoads.push_back(scene); });
    F().Instantiate("Box");
    // Both kinds of load fail at the request, so the deferred one leaves no pending switch.
    // CurrentSceneFile still takes the name, and the path loader runs once for each call, giving
    // two entries.
    EXPECT_FALSE(F().LoadScene(c.name, false));
    EXPECT_FALSE(F().LoadScene(c.name, true));
    EXPECT_FALSE(F().pendingSceneSwitch);
    EXPECT_EQ(F().liveObjects.size(), 1u);
    EXPECT_EQ(CurrentSceneFile, c.name);
    EXPECT_TRUE(LogHas(c.message)) << LogWindow::Instance().Text();
    // The path data of the name is loaded in every case.
    EXPECT_EQ(pathLoads, (std::vector<std::string>{c.name, c.name}));
    // Takes the recorder off again so that later loads do not add to pathLoads. The checks above
    // are EXPECTs, so a failed one still gets here.
    SetPathfindingLoader(nullptr);
  }
}

TEST_F(SceneTest, DelayedSpawnsWaitWhilePausedAndKeepQueueOrder) {
  GameObject* source = F().Instantiate("Box");
  source->gameObjectName = "first";
  F().SpawnDelayed(*source, Vec2(5, 6), 0.0f);
  source->gameObjectName = "second";  // the queued copy is a snapshot
  F().SpawnDelayed(*source, Vec2(7, 8), 0.0f);
  // Set after both copies were queued, so they keep m_IsActive 1. The source itself is removed by
  // the next Update, even one of zero length, while the queue stays at 2 although both delays are
  // 0.
  source->m_IsActive = 0;
  F().Update(0.0f);  // time scale 0
  EXPECT_TRUE(F().liveObjects.empty());
  EXPECT_EQ(F().delayedSpawns.size(), 2u);
  F().Update(kFrameSeconds);
  ASSERT_EQ(Names(F()), (std::vector<std::string>{"first", "second"}));
  EXPECT_FLOAT_EQ(F().liveObjects[0]->transform->position.x, 5.0f);
  EXPECT_EQ(F().liveObjects[0]->m_IsActive, 1);
  EXPECT_EQ(F().liveObjects[0]->objectNumber, 0);  // a copy keeps its source's number
  EXPECT_TRUE(F().delayedSpawns.empty());
}

// Each malformed scene reports its file and line, skips what is wrong and
// still makes the entries after it.
TEST_F(SceneTest, MalformedScenesReportAndGoOn) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"Scene:\n&&&\nGameObject: Ghost\nm_Name: Ghost\n---\nTransform:\n---\n", "line 3: no prefab \"Ghost\""},
      {"Scene:\n&&&\nGameObject: Box\nm_IsActive: yes\n---\n", "line 4: \"m_IsActive\" expects an integer"},
      {"Scene:\n&&&\nGameObject: Box\n---\nTransform:\nm_LocalScale: {x: 2}\n---\n",
       "line 6: \"m_LocalScale\" expects at least 2 numbers"},
      {"Scene:\n&&&\nGameObject: Box\n---\nMonoBehaviour:\nBox| TriggerLogic:\nisOpen: maybe\n---\n",
       "line 7: behaviour parameter \"isOpen\" expects a number"},
      // An entry cut short: its block ends at the next entry's "&&&".
      {"Scene:\n&&&\nGameObject: Box\n---\nTransform:\nm_LocalPosition: {x: 4}\n", "line 6: \"m_LocalPosition\""},
  };
  // Lines count from 1 at "Scene:". In the scale case "&&&" is 2, the prefab 3, "---" 4,
  // "Transform:" 5 and the bad value 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    F().DestroyAllObjects();
    LogWindow::Instance().Clear();
    // A well-formed Box at x 9 follows the faulty text; finding it last in the store shows that
    // reading went on.
    Write("Resources/Scenes/Bad.txt", c.text + Entry("Box", 9));
    ASSERT_TRUE(F().LoadScene("Bad.txt", false));
    EXPECT_TRUE(LogHas("Bad.txt, " + std::string(c.message))) << LogWindow::Instance().Text();
    ASSERT_FALSE(F().liveObjects.empty());
    EXPECT_FLOAT_EQ(F().liveObjects.back()->transform->position.x, 9.0f);
  }
}

TEST_F(SceneTest, UnknownBlocksAreSkippedWholeAndParametersOnlyReachOwnBehaviours) {
  Write("Resources/Scenes/Odd.txt",
        "Scene:\n&&&\nGameObject: Box\nm_Name: Box\n---\nNoSuchComponent:\nm_LocalRotation: 45\n---\n"
        "MonoBehaviour:\nBox| PlayerController:\nisOpen: 5\n---\nMonoBehaviour:\nBox| TriggerLogic:\nisOpen: 3\n---\n" +
            Entry("Box", 1));
  ASSERT_TRUE(F().LoadScene("Odd.txt", false));
  ASSERT_EQ(F().liveObjects.size(), 2u);
  // The unknown header is reported once, by its line, and its lines are not
  // met as headers of their own.
  const std::string message = "Odd.txt, line 6: no component kind answers the header \"NoSuchComponent:\"";
  const std::string& log = LogWindow::Instance().Text();
  ASSERT_NE(log.find(message), std::string::npos) << log;
  EXPECT_EQ(log.find("no component kind"), log.rfind("no component kind")) << log;
  // The 45 sat in the unknown block and must not leak into the transform. Likewise the
  // PlayerController block must not add that behaviour to a Box, which keeps just its own.
  EXPECT_FLOAT_EQ(F().liveObjects[0]->transform->angle, 0.0f);
  EXPECT_FLOAT_EQ(F().liveObjects[0]->behaviours.at("TriggerLogic")->floatParameters.at("isOpen"), 3.0f);
  EXPECT_EQ(F().liveObjects[0]->behaviours.size(), 1u);
}

// --- the real program on the shipped data -----------------------------------

class ShippedScenes : public testing_support::GameFixture {};

TEST_F(ShippedScenes, StartSceneLoadsAndEveryShippedSceneWritesBackUnchanged) {
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(CurrentSceneFile, "Main_Menu.txt");
  // The base layout comes first; the scenery and props follow it.
  const std::vector<std::string> names = Names(*FactoryInstance);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 2), (std::vector<std::string>{"Floor", "Title"}));
  std::vector<std::string> scenes;
  for (const auto& entry : std::filesystem::directory_iterator(data.Path("Resources/Scenes"))) {
    const std::string name = entry.path().filename().string();
    // The backup is left out because closing the program writes it; it is not one of the shipped
    // scenes.
    if (entry.is_regular_file() && name != "Backup_Scene.txt") scenes.push_back(name);
  }
  ASSERT_GE(scenes.size(), 2u);
  for (const std::string& scene : scenes) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(FactoryInstance->LoadScene(scene, false));
    std::ostringstream written;
    WriteScene(written, *FactoryInstance);
    EXPECT_EQ(written.str(), data.Read("Resources/Scenes/" + scene));
  }
  EXPECT_EQ(RunFrames(3), 3);
}

TEST_F(ShippedScenes, ClosingWritesABackupThatLoadsBackToTheSameScene) {
  ASSERT_EQ(Start(), 0);
  // Makes the scene differ from the shipped one, so a backup that merely copied the start file
  // would fail.
  FactoryInstance->liveObjects[0]->transform->position.x = 2.5f;
  std::ostringstream before;
  WriteScene(before, *FactoryInstance);
  Platform().QuitAt(0);  // closed in the first frame, before anything moved
  RunFrames(5);
  Stop();
  const std::string backup = data.Read("Resources/Scenes/Backup_Scene.txt");
  EXPECT_EQ(backup, before.str());
  // The second start reads the backup as its start scene; before, backup and after must all be the
  // same text.
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: 640\nHeight: 480\nStartScene: Backup_Scene.txt\n");
  ASSERT_EQ(Start(), 0);
  std::ostringstream after;
  WriteScene(after, *FactoryInstance);
  EXPECT_EQ(after.str(), backup);
}

// Loads a scene at once from its own update; its object does not survive,
// and it still touches its own state after the call.
class SelfUnloader : public MonoBehaviour {
  MW_BEHAVIOUR(SelfUnloader)

 public:
  SelfUnloader() : MonoBehaviour("SelfUnloader") {}
  void Update() override {
    if (calls++ == 0) FactoryInstance->LoadScene("Level0.txt", false);
    // Runs after the load has taken the owner out of the store, so removed objects must stay
    // allocated until this update returns. The counter rose before the load, so the first call
    // stores 1.
    SetParameter("after", static_cast<float>(calls));
  }
  int calls = 0;
};

TEST_F(ShippedScenes, ImmediateLoadFromADoomedObjectLeavesTheWalkSafe) {
  ASSERT_EQ(Start(), 0);
  GameObject* doomed = FactoryInstance->liveObjects[0];
  // Built without the registry, so its owner and its key in behaviours are set by hand. The test
  // does not delete it.
  auto* unloader = new SelfUnloader();
  unloader->owner = doomed;
  doomed->behaviours["SelfUnloader"] = unloader;
  EXPECT_EQ(RunFrames(3), 3);
  EXPECT_EQ(CurrentSceneFile, "Level0.txt");
  // The first level's objects (and those an immediate load keeps).
  std::vector<std::string> names;
  for (const GameObject* object : FactoryInstance->liveObjects) names.push_back(object->m_Name);
  for (const char* expected : {"Floor", "CamBound", "Door", "Player", "Transition", "Crate"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
  }
}

}  // namespace

namespace {

// Every shipped prefab reads back and writes again as the file stands (the
// level tool writes them through the same writer).
TEST_F(ShippedScenes, EveryShippedPrefabWritesBackUnchanged) {
  ASSERT_EQ(Start(), 0);
  Factory& f = *FactoryInstance;
  ASSERT_FALSE(f.prefabs.empty());
  for (const std::string& name : f.GetPrefabNames()) {
    SCOPED_TRACE(name);
    GameObject* object = f.Instantiate(name);
    std::ostringstream written;
    WritePrefab(written, *object);
    EXPECT_EQ(written.str(), data.Read("Resources/Prefabs/" + name + ".PREFAB"));
    // Cleared only after writing, since m_IsActive is part of the text; an inactive object leaves
    // the store at the next Update.
    object->m_IsActive = 0;
  }
}

}  // namespace
