/*
 * Checks the object model from single values up to whole objects: text read into and written from
 * Transform and GameObject, float formatting, movement helpers, component lookup, and the Factory
 * that makes, copies, finds and destroys instances. The Factory tests share one hand-built "Crate"
 * prefab that carries a Counter behaviour. FactoryInstance, GameTime and Counter::destroyed are
 * global, so the fixture's SetUp sets them again before a test runs.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "core/factory.h"
#include "core/format.h"
#include "core/handle.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/tokeniser.h"
#include "core/transform.h"

namespace {

// Counts OnDestroy calls over its instances in one static number, which can still be read after
// the objects themselves are gone.
class Counter : public MonoBehaviour {
  MW_BEHAVIOUR(Counter)

 public:
  Counter() : MonoBehaviour("Counter") { SetParameter("Speed", 5.0f); }
  void OnDestroy() override { ++destroyed; }
  static int destroyed;
};
int Counter::destroyed = 0;

TEST(Transform, ReadsLinesAsTheTokeniserSplitsThem) {
  struct Case {
    std::string key, line;
    float angle, x, y, sx, sy;
    bool ui;
  };
  // A fresh Transform holds zeros, so zeros in fields the line does not name mean untouched.
  // Rotation takes the lone number of "90" but the third of the four in {x: 0, y: 0, z: 45, w: 1}.
  // A position line with the single number 4 gives (1, 1), whereas one with no number leaves (0,
  // 0).
  const Case cases[] = {
      {"m_LocalPosition", "m_LocalPosition: {x: -3.5, y: 2}", 0, -3.5f, 2, 0, 0, false},
      {"m_LocalPosition", "m_LocalPosition: 4", 0, 1, 1, 0, 0, false},
      {"m_LocalRotation", "m_LocalRotation: 90", 90, 0, 0, 0, 0, false},
      {"m_LocalRotation", "m_LocalRotation: {x: 0, y: 0, z: 45, w: 1}", 45, 0, 0, 0, 0, false},
      {"m_LocalScale", "m_LocalScale: {x: -1, y: 1}", 0, 0, 0, -1, 1, false},
      {"isUIObj", "isUIObj: 2", 0, 0, 0, 0, 0, true},
      // Malformed values keep the defaults.
      {"m_LocalPosition", "m_LocalPosition: {x: }", 0, 0, 0, 0, 0, false},
      {"isUIObj", "isUIObj: yes", 0, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    Transform t;
    t.Deserialize(c.key, c.line);
    EXPECT_EQ(t.angle, c.angle) << c.line;
    EXPECT_EQ(t.position, Vec2(c.x, c.y)) << c.line;
    EXPECT_EQ(t.scale, Vec2(c.sx, c.sy)) << c.line;
    EXPECT_EQ(t.isUIObj, c.ui) << c.line;
  }
}

TEST(Transform, WritesItsBlock) {
  Transform t;
  t.position = Vec2(1, 2);
  t.scale = Vec2(1, 1);
  t.isUIObj = true;
  // A stream's default format would write this value as 1e-05; the expected text has it in full.
  t.angle = 0.00001f;
  std::ostringstream out;
  t.Serialize(out);
  EXPECT_EQ(out.str(),
            "---\nTransform:\nm_LocalRotation: 0.00001\nm_LocalPosition: {x: 1, y: 2}\n"
            "m_LocalScale: {x: 1, y: 1}\nisUIObj: 1\n");
}

TEST(Format, FloatsNeverUseExponents) {
  const std::pair<float, const char*> cases[] = {
      {2.5f, "2.5"}, {3.0f, "3"}, {0.00001f, "0.00001"}, {-0.000123456f, "-0.000123456"},
      {12345678.0f, "12345700"}, {1.0f / 3.0f, "0.333333"}, {-0.0f, "0"}, {100.0f, "100"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatFloat(value), text);
  // Written, read and written again, the text is stable.
  for (float v : {0.1f, 1e-7f, 123456.7f, 6.02e23f}) {
    // Texts are compared, not floats: 123456.7 is written as 123457, so the value read back
    // differs while its text stays the same.
    float back = 0;
    ASSERT_TRUE(ReadFloat(FormatFloat(v), back));
    EXPECT_EQ(FormatFloat(back), FormatFloat(v));
  }
  // Too small for a float: the nearest one, a denormal or 0; never refused.
  for (const auto& [text, value] : {std::pair<const char*, float>{"1e-40", 1e-40f}, {"-1e-50", -0.0f}}) {
    // Starts at 1 so that an untouched value shows. -1e-50 underflows to a zero, and -0 equals 0
    // in the comparison.
    float read = 1;
    ASSERT_TRUE(ReadFloat(text, read)) << text;
    EXPECT_EQ(read, value) << text;
  }
}

TEST(Movement, MoveTowardsAndMoveTowardsX) {
  Vec2 p(0, 0);
  // The distance is 5 and the direction (0.6, 0.8), so a step of 1 lands on (0.6, 0.8). The last
  // argument is the arrival distance: q below is about 0.14 away, within 0.5, and stays where it
  // is.
  EXPECT_FALSE(MoveTowards(p, Vec2(3, 4), 1, 0.5f));
  EXPECT_FLOAT_EQ(p.x, 0.6f);
  EXPECT_FLOAT_EQ(p.y, 0.8f);
  Vec2 q(2.9f, 3.9f);
  EXPECT_TRUE(MoveTowards(q, Vec2(3, 4), 1, 0.5f));
  EXPECT_EQ(q, Vec2(2.9f, 3.9f));
  Vec2 on(1, 1);
  EXPECT_TRUE(MoveTowards(on, Vec2(1, 1), 1, 0.0f));  // no direction: arrived, no NaN
  EXPECT_EQ(on, Vec2(1, 1));
  Vec2 r(5, 2);
  // Arrival leaves x at 5 instead of setting it to 5.05, which is why the next step of 0.5 ends at
  // exactly 5.5.
  EXPECT_TRUE(MoveTowardsX(r, 5.05f, 1));
  EXPECT_FALSE(MoveTowardsX(r, 7, 0.5f));
  EXPECT_EQ(r, Vec2(5.5f, 2));
  EXPECT_EQ(RandomRange(2, 2), 2.0f);
  for (int i = 0; i < 1000; ++i) {
    const float v = RandomRange(-1, 1);
    EXPECT_GE(v, -1.0f);
    EXPECT_LT(v, 1.0f);
  }
}

TEST(ComponentLookup, BehaviourLookupThrowsWithTheTypeName) {
  GameObject object;
  Counter counter;
  counter.owner = &object;
  try {
    // The owner has no Transform, so the lookup throws, and the full message is compared. The free
    // GetComponentOf, given a null object, returns nullptr instead.
    counter.GetComponent<Transform>();
    FAIL() << "expected ErrorLog";
  } catch (const ErrorLog& e) {
    EXPECT_STREQ(e.what(), "File: MonoBehaviour, line: 94, error: Invalid Component calledclass Transform");
  }
  EXPECT_EQ(GetComponentOf<Transform>(nullptr), nullptr);
  EXPECT_EQ(GetComponentOf<Counter>(nullptr), nullptr);
  EXPECT_THROW(counter.Param("Nope"), ErrorLog);
  EXPECT_EQ(counter.Param("Speed"), 5.0f);
}

class FactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FactoryInstance = &factory;
    // Full speed is needed for the OnDestroy counts: a sweep at a timeScale of 0.1 skips that
    // call.
    GameTime.timeScale = 1.0f;
    Counter::destroyed = 0;
    auto prefab = std::make_shared<Prefab>();
    prefab->root = new GameObject();
    prefab->root->m_Name = "Crate";
    prefab->root->m_TagString = "BOX";
    prefab->root->m_IsActive = 1;
    prefab->components["GameObject"] = prefab->root;
    auto* t = new Transform();
    t->scale = Vec2(1, 1);
    prefab->components["Transform"] = t;
    prefab->behaviours["Counter"] = new Counter();
    factory.prefabs["Crate"] = prefab;
  }
  void TearDown() override {
    // Objects are destroyed while FactoryInstance is still set, so code that runs as they go can
    // reach the factory.
    factory.DestroyAllObjects();
    FactoryInstance = nullptr;
  }
  Factory factory;
};

TEST_F(FactoryTest, InstancesAreNumberedAndCopiesKeepTheirSourceNumber) {
  GameObject* a = factory.Instantiate("Crate");
  GameObject* b = factory.Instantiate("Crate");
  EXPECT_EQ(a->objectNumber, 0);
  EXPECT_EQ(b->objectNumber, 1);
  ASSERT_NE(a->transform, nullptr);
  // Both fields are changed in the source to tell what a copy resets from what it keeps: started
  // is false again, Speed stays 8. The copy also takes its source's number 0, yet objectCounter
  // moves on from 2 to 3.
  a->behaviours["Counter"]->started = true;
  a->behaviours["Counter"]->floatParameters["Speed"] = 8;
  GameObject* c = factory.InstantiateCopyAt(*a, Vec2(4, 5));
  EXPECT_EQ(c->objectNumber, 0);
  EXPECT_EQ(factory.objectCounter, 3);
  EXPECT_EQ(c->transform->position, Vec2(4, 5));
  EXPECT_NE(c->transform, a->transform);
  MonoBehaviour* copy = c->behaviours["Counter"];
  EXPECT_FALSE(copy->started);
  EXPECT_EQ(copy->owner, c);
  EXPECT_EQ(copy->Param("Speed"), 8.0f);
  EXPECT_NE(copy, a->behaviours["Counter"]);
}

TEST_F(FactoryTest, MissingPrefabIsAnErrorNotACrash) {
  EXPECT_THROW(factory.Instantiate("Nothing"), ErrorLog);
  EXPECT_EQ(factory.GetPrefab("Nothing"), nullptr);
  // A failed lookup must not add an empty entry, as operator[] on the map would.
  EXPECT_EQ(factory.prefabs.count("Nothing"), 0u);
}

TEST_F(FactoryTest, SweepDestroysNeighboursAndCallsOnDestroyOnlyAtFullSpeed) {
  GameObject* a = factory.Instantiate("Crate");
  GameObject* b = factory.Instantiate("Crate");
  GameObject* c = factory.Instantiate("Crate");
  ObjectHandle ha(a), hc(c);
  // a and b are neighbours in the list: removing a must not make the sweep step over b. At
  // timeScale 0.1 below, c is destroyed too, but without its OnDestroy, so the count stays 2.
  a->m_IsActive = 0;
  b->m_IsActive = 0;
  factory.DestroyInactiveObjects(false);
  EXPECT_EQ(factory.liveObjects.size(), 1u);
  EXPECT_EQ(Counter::destroyed, 2);
  EXPECT_FALSE(ha);
  EXPECT_EQ(hc.Get(), c);
  GameTime.timeScale = 0.1f;
  c->m_IsActive = 0;
  factory.DestroyInactiveObjects(false);
  EXPECT_EQ(Counter::destroyed, 2);
  EXPECT_FALSE(hc);
}

TEST_F(FactoryTest, FindsByTagNameAndActivity) {
  GameObject* a = factory.Instantiate("Crate");
  GameObject* b = factory.Instantiate("Crate");
  a->m_IsActive = 2;
  // m_Name stays "Crate", so the search by that name still finds both objects.
  b->gameObjectName = "Second";
  EXPECT_EQ(FindWithTag("BOX"), b);  // wants m_IsActive exactly 1
  EXPECT_EQ(FindObjectsWithTag("BOX").size(), 2u);
  EXPECT_EQ(FindObjectsByName("Crate").size(), 2u);
  EXPECT_EQ(FindByGameObjectName("Second"), b);
  b->m_IsActive = 0;
  EXPECT_EQ(FindByGameObjectName("Second"), nullptr);
  EXPECT_TRUE(FindObjectsByGameObjectName("Second").empty());
}

// Names and tags of the reference shape write back as they read: the
// second write is the first.
TEST(GameObjectText, ReferenceShapedNamesAndTagsReadBackToThemselves) {
  GameObject first;
  for (const char* key : {"m_Name", "gameObjectName", "m_TagString"}) {
    first.Deserialize(key, std::string(key) + ":{g: 1}");
  }
  EXPECT_EQ(first.m_Name, "{g: 1}");
  std::ostringstream once;
  first.Serialize(once);
  GameObject second;
  std::istringstream in(once.str());
  for (std::string line; std::getline(in, line);) second.Deserialize(ParseKey(line), line);
  EXPECT_EQ(second.m_Name, "{g: 1}");
  EXPECT_EQ(second.gameObjectName, "{g: 1}");
  EXPECT_EQ(second.m_TagString, "{g: 1}");
  std::ostringstream twice;
  second.Serialize(twice);
  EXPECT_EQ(twice.str(), once.str());
}

TEST(GameObjectText, SerializesItsSixLines) {
  GameObject o;
  o.m_Name = "Spikes";
  o.gameObjectName = "Spikes 2";
  o.m_TagString = "SPIKE";
  o.m_IsActive = 1;
  // The run of spaces before 7 is dropped when read; the output has a single one.
  o.Deserialize("m_Layer", "m_Layer:     7");
  std::ostringstream out;
  o.Serialize(out);
  EXPECT_EQ(out.str(),
            "m_ObjectHideFlags: 0\nm_Layer: 7\nm_Name: Spikes\ngameObjectName: Spikes 2\n"
            "m_TagString: SPIKE\nm_IsActive: 1\n");
}

}  // namespace
