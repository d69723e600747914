/*
 * Feeds short prefab texts to the reader, checks the prefabs the factory then holds, and writes
 * one back out. A read leaves its result in the store, so the tests fetch it by the object's
 * m_Name through GetPrefab and look at its components and behaviours. Behaviours are keyed by the
 * id that found them: the class part of the header line, or the name part before the bar. The save
 * test goes full circle: read, instantiate, change, save, read into a second store, and write
 * again to the same bytes.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "scene/prefab_io.h"
#include "scene_support.h"

using namespace scene_test;

namespace {

// The three behaviour headers take different lookups: "TriggerLogic" is found by its class part,
// "VFXTimer" only through the name part "VFXTIMER", and "PlayerController" has no bar at all.
const char* kDoorPrefab =
    "Prefab:\n"
    "m_ObjectHideFlags: 3\n"
    "m_RootGameObject: 12345678901\n"
    "---\n"
    "GameObject:\n"
    "m_ObjectHideFlags: 0\nm_Layer:    4\nm_Name: Door\ngameObjectName: Front door\nm_TagString: DOOR\nm_IsActive: 1\n"
    "---\n"
    "Transform:\n"
    "m_LocalRotation: 90\nm_LocalPosition: {x: 1.5, y: -2}\nm_LocalScale: {x: 2, y: 3}\nisUIObj: 0\n"
    "---\n"
    "MonoBehaviour:\n"
    "Door| TriggerLogic:\n"
    "isOpen: 1\nopenTime: 0.00001\n"
    "---\n"
    "MonoBehaviour:\n"
    "VFXTIMER| VFXTimer:\n"
    "lifetime: 2\n"
    "---\n"
    "MonoBehaviour:\n"
    "PlayerController:\n"
    "speed: 9\n";

class PrefabTest : public StoreTest {};

TEST_F(PrefabTest, IdsFromClassPartThenNamePartAndBarlessLinesNotApplied) {
  ReadText(F(), kDoorPrefab, "Door.PREFAB");
  auto prefab = F().GetPrefab("Door");
  ASSERT_TRUE(prefab);
  EXPECT_EQ(prefab->m_ObjectHideFlags, 3);
  // This id is past the 32-bit range (about 4.29 billion unsigned), so a field or a parse of that
  // width would lose it.
  EXPECT_EQ(prefab->m_RootGameObject, 12345678901LL);
  EXPECT_EQ(prefab->root->m_Layer, 4);
  EXPECT_EQ(prefab->root->gameObjectName, "Front door");
  ASSERT_EQ(prefab->behaviours.size(), 3u);
  MonoBehaviour* trigger = prefab->behaviours.at("TriggerLogic");
  EXPECT_FLOAT_EQ(trigger->floatParameters.at("isOpen"), 1.0f);
  EXPECT_FLOAT_EQ(trigger->floatParameters.at("openTime"), 0.00001f);
  EXPECT_STREQ(prefab->behaviours.at("VFXTIMER")->ClassName(), "VFXTimer");
  EXPECT_FLOAT_EQ(prefab->behaviours.at("VFXTIMER")->floatParameters.at("lifetime"), 2.0f);
  // The header without a bar still adds its behaviour, but the "speed: 9" line below it leaves no
  // parameter.
  EXPECT_EQ(prefab->behaviours.at("PlayerController")->floatParameters.count("speed"), 0u);
}

TEST_F(PrefabTest, EnemyFoundByObjectNameHitBoxByClassName) {
  ReadText(F(),
           "Prefab:\n---\nGameObject:\nm_Name: EnemyRanger\n---\nMonoBehaviour:\nEnemyRanger| AIIntel:\n---\n"
           "MonoBehaviour:\nWhatever| AttackBox:\n");
  auto prefab = F().GetPrefab("EnemyRanger");
  ASSERT_TRUE(prefab);
  EXPECT_TRUE(prefab->behaviours.count("EnemyRanger"));
  EXPECT_TRUE(prefab->behaviours.count("AttackBox"));
  EXPECT_STREQ(prefab->behaviours.at("EnemyRanger")->ClassName(), "AIIntel");
}

// Each malformed prefab is reported with its file and line, what is wrong is
// skipped, and the rest of the prefab is still read.
TEST_F(PrefabTest, MalformedPrefabsReportAndGoOn) {
  // Line numbers in the messages count from 1: in the first text "P| NoSuchClass:" is the seventh
  // line. Each text also holds a Transform block, and finding that component afterwards shows that
  // the reader went on.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Prefab:\n---\nGameObject:\nm_Name: P\n---\nMonoBehaviour:\nP| NoSuchClass:\nx: 1\n---\nTransform:\n",
       "bad.PREFAB, line 7: Cannot find any monobehaviour with id: P"},
      {"Prefab:\n---\nGameObject:\nm_Name: P\n---\nMonoBehaviour:\nNoSuchBehaviour:\n---\nTransform:\n",
       "bad.PREFAB, line 7: Cannot find a monobehaviour with id: NoSuchBehaviour"},
      {"Prefab:\n---\nGameObject:\nm_Name: P\nm_Layer: high\n---\nTransform:\n",
       "bad.PREFAB, line 5: \"m_Layer\" expects an integer"},
      {"Prefab:\n---\nGameObject:\nm_Name: P\n---\nMonoBehaviour:\nP| TriggerLogic:\nisOpen: yes\n---\nTransform:\n",
       "bad.PREFAB, line 8: behaviour parameter \"isOpen\" expects a number"},
      {"Prefab:\n---\nGameObject:\nm_Name: P\n---\nTransform:\nm_LocalPosition: {x: 1}\n",
       "bad.PREFAB, line 7: \"m_LocalPosition\" expects at least 2 numbers"},
      {"Prefab:\n---\nGameObject:\nm_Name: P\n---\nRigidbody:\nm_Mass: 2\n---\nTransform:\n",
       "bad.PREFAB, line 6: no component kind answers the header \"Rigidbody:\"; its block is skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each text defines a prefab "P", so each needs a store without the previous one. The new
    // factory must be in FactoryInstance before RegisterComponentKinds runs, because that call is
    // given no store.
    delete FactoryInstance;
    FactoryInstance = new Factory();
    app::systems::RegisterComponentKinds();
    app::RegisterBehaviourPrototypes(F());
    InstallSectionReaders(F());
    LogWindow::Instance().Clear();
    ReadText(F(), c.text, "bad.PREFAB");
    EXPECT_TRUE(LogHas(c.message)) << LogWindow::Instance().Text();
    auto prefab = F().GetPrefab("P");
    ASSERT_TRUE(prefab);
    EXPECT_TRUE(prefab->components.count("Transform"));
  }
}

// A Transform block alone names no object, so there is nothing to store the prefab under.
TEST_F(PrefabTest, PrefabWithoutRootIsNotStored) {
  ReadText(F(), "Prefab:\n---\nTransform:\nm_LocalRotation: 3\n");
  EXPECT_TRUE(F().prefabs.empty());
}

TEST_F(PrefabTest, SavedPrefabReadsBackToTheSameObject) {
  ReadText(F(), kDoorPrefab, "Door.PREFAB");
  GameObject* door = F().Instantiate("Door");
  door->transform->position = Vec2(0.1f, 123456.0f);
  door->behaviours.at("TriggerLogic")->SetParameter("isOpen", 0.5f);
  // A behaviour registered under a name other than its class is found again
  // only through an object named after it, so it does not belong on "Door".
  delete door->behaviours.at("VFXTIMER");
  // The entry goes together with the object deleted above; left in the map, its dangling pointer
  // would be reached by the save.
  door->behaviours.erase("VFXTIMER");
  ASSERT_TRUE(SavePrefab(F(), 0));
  const std::string written = Read("Resources/Prefabs/Door.PREFAB");

  // This store never becomes FactoryInstance, so the component kinds are cloned over from the
  // current one instead of being registered by RegisterComponentKinds.
  Factory reread;
  app::RegisterBehaviourPrototypes(reread);
  InstallSectionReaders(reread);
  for (const auto& [header, proto] : F().componentPrototypes) reread.RegisterComponentPrototype(header, proto->Clone());
  ReadText(reread, written, "Door.PREFAB");
  GameObject* copy = reread.Instantiate("Door");
  EXPECT_EQ(copy->gameObjectName, "Front door");
  EXPECT_EQ(copy->m_TagString, "DOOR");
  EXPECT_EQ(copy->m_Layer, 4);
  EXPECT_FLOAT_EQ(copy->transform->position.y, 123456.0f);
  EXPECT_FLOAT_EQ(copy->transform->position.x, 0.1f);
  EXPECT_FLOAT_EQ(copy->transform->angle, 90.0f);
  EXPECT_FLOAT_EQ(copy->behaviours.at("TriggerLogic")->floatParameters.at("isOpen"), 0.5f);
  // "TriggerLogic" and "PlayerController" are left, since "VFXTIMER" was removed before the save.
  EXPECT_EQ(copy->behaviours.size(), 2u);
  std::ostringstream again;
  WritePrefab(again, *copy);
  EXPECT_EQ(again.str(), written);
}

}  // namespace
