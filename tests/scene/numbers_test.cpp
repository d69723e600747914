// Numbers in every text file: "nan", "inf" and values beyond the float range
// are malformed (reported by file and line, the value before them kept),
// while a value too small for a float reads as the nearest float, so each
// reader's own lower bound applies to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/config.h"
#include "core/event_handler.h"
#include "core/event_manager.h"
#include "core/input.h"
#include "core/mono_behaviour.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"
#include "scene_support.h"
#include "support/game_fixture.h"

using namespace scene_test;

namespace {

class NumbersTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    Write("Resources/Prefabs/Body.PREFAB",
          "Prefab:\n---\nGameObject:\nm_Name: Body\nm_IsActive: 1\n---\nTransform:\nm_LocalRotation: 30\n"
          "---\nRigidbody2D:\nm_BodyType: 0\nm_Mass: 2\n---\nEventHandler:\n");
    LoadResourceFolders(F());
  }
  static RigidBody2D& Body(GameObject* o) { return *static_cast<RigidBody2D*>(o->components.at("Rigidbody2D")); }
  // Loads a scene of one Body entry with one block holding `lines` (its
  // header is line 6 of the file) and returns the object made. A scene block
  // is read whole into a fresh component, so the value before a bad line is
  // the one an earlier line of the same block gave.
  GameObject* LoadBody(const std::string& block, const std::string& lines) {
    F().DestroyAllObjects();
    Write("Resources/Scenes/Num.txt",
          "Scene:\n&&&\nGameObject: Body\nm_Name: Body\n---\n" + block + ":\n" + lines + "---\n");
    EXPECT_TRUE(F().LoadScene("Num.txt", false));
    return F().liveObjects.empty() ? nullptr : F().liveObjects.back();
  }
  std::shared_ptr<Prefab> ReadPrefab(const std::string& text) {
    F().prefabs.erase("P");
    ReadText(F(), "Prefab:\n---\nGameObject:\nm_Name: P\n---\n" + text, "Num.PREFAB");
    return F().GetPrefab("P");
  }
};

struct Reader {
  const char* name;
  // Reads a file with the value on the line `where` names; returns what the
  // field holds afterwards (`before` is the value an earlier line gave it).
  std::function<float(const std::string& value)> read;
  const char* where;  // "<file>, line <n>" the report names
  float before;
  float tiny;  // what "1e-50" reads as
};

TEST_F(NumbersTest, NonFiniteValuesAreMalformedInEveryReaderAndTinyOnesReadAsTheNearestFloat) {
  const Reader readers[] = {
      {"scene body mass",
       [this](const std::string& v) {
         GameObject* o = LoadBody("Rigidbody2D", "m_BodyType: 0\nm_Mass: 2\nm_Mass: " + v + "\n");
         return o ? Body(o).m_Mass : -1.0f;
       },
       "Num.txt, line 9", 2.0f, RigidBody2D::kLeastMass},  // the least mass a body may have
      {"scene rotation (a bare number read whole)",
       [this](const std::string& v) {
         GameObject* o = LoadBody("Transform", "m_LocalRotation: 30\nm_LocalRotation: " + v + "\n");
         return o ? o->transform->angle : -1.0f;
       },
       "Num.txt, line 8", 30.0f, 0.0f},
      {"prefab behaviour parameter",
       [this](const std::string& v) {
         auto p = ReadPrefab("MonoBehaviour:\nP| TriggerLogic:\nisOpen: 4\nisOpen: " + v + "\n");
         return p ? p->behaviours.at("TriggerLogic")->floatParameters.at("isOpen") : -1.0f;
       },
       "Num.PREFAB, line 9", 4.0f, 0.0f},
      {"prefab particle rate",
       [this](const std::string& v) {
         auto p = ReadPrefab("ParticleSystem:\nParticleEmitter0%m_emitRate%48:\nParticleEmitter0%m_emitRate%" + v +
                               ":\n");
         if (!p) return -1.0f;
         auto* ps = dynamic_cast<ParticleSystem*>(p->components.at("ParticleSystem"));
         return ps->FindEmitter("ParticleEmitter0")->m_emitRate;
       },
       "Num.PREFAB, line 8", 48.0f, 0.0f},
      {"prefab particle vector",
       [this](const std::string& v) {
         auto p = ReadPrefab("ParticleSystem:\nEulerUpdater%m_globalAcceleration%{x: 0, y: -3, z: 0, w: 0}:\n"
                               "EulerUpdater%m_globalAcceleration%{x: 0, y: " + v + ", z: 0, w: 0}:\n");
         if (!p) return -1.0f;
         auto* ps = dynamic_cast<ParticleSystem*>(p->components.at("ParticleSystem"));
         auto* euler = dynamic_cast<particles::updaters::EulerUpdater*>(ps->FindUpdater("EulerUpdater").get());
         return euler ? euler->m_globalAcceleration.y : -1.0f;
       },
       "Num.PREFAB, line 8", -3.0f, 0.0f},
      {"animation frame time",
       [this](const std::string& v) {
         for (auto& [name, a] : F().animations) delete a;
         F().animations.clear();
         ReadText(F(), "Animation:\n---\nSpriteRenderer:\nanimName: Run\nanimTime: 0.5\nanimTime: " + v + "\n",
                  "Run.ANIM");
         auto* run = dynamic_cast<SpriteRenderer*>(F().animations.at("Run"));
         return run->frameTime;
       },
       "Run.ANIM, line 6", 0.5f, 0.0f},
      {"input settings gravity",
       [this](const std::string& v) {
         F().inputAxes.clear();
         ReadText(F(), "InputManager:\n  - serializedVersion: 3\n    m_Name: Jump\n    gravity: 3\n    gravity: " + v +
                             "\n", "Axes.txt");
         return F().inputAxes.at(0)->gravity;
       },
       "Axes.txt, line 5", 3.0f, 0.0f},
  };
  struct Value {
    const char* text;
    bool finite;
  } values[] = {{"nan", false},      {"-nan", false}, {"NaN", false},  {"inf", false},  {"-inf", false},
                {"infinity", false}, {"1e50", false}, {"-1e50", false}, {"1e-50", true}, {"-1e-50", true}};

  for (const Reader& r : readers) {
    for (const Value& v : values) {
      SCOPED_TRACE(std::string(r.name) + " reading \"" + v.text + "\"");
      LogWindow::Instance().Clear();
      const float got = r.read(v.text);
      if (v.finite) {
        EXPECT_EQ(got, r.tiny);
        EXPECT_FALSE(LogHas(r.where)) << LogWindow::Instance().Text();
      } else {
        EXPECT_EQ(got, r.before);
        EXPECT_TRUE(LogHas(r.where)) << LogWindow::Instance().Text();
      }
    }
  }
}

// A message field is one word of a braced pair, so only the values that are
// words reach the number reader; those must not become a NaN or an infinity.
TEST_F(NumbersTest, NonFiniteMessageFieldsAreReportedAndLeftOut) {
  for (const char* v : {"nan", "inf", "infinity", "1e50"}) {
    SCOPED_TRACE(v);
    LogWindow::Instance().Clear();
    GameObject* o = LoadBody("EventHandler", std::string("Sender: {msgType: 1, msgName: Hit, damage: ") + v +
                                                 ", push: 2}\n");
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->eventHandler->senders.size(), 1u);
    auto* message = dynamic_cast<ValueMessage*>(o->eventHandler->senders[0]->message);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->fields.count("damage"), 0u);
    EXPECT_EQ(message->fields.at("push"), 2.0f);
    EXPECT_TRUE(LogHas("Num.txt, line 7: message field damage")) << LogWindow::Instance().Text();
  }
}

// config.txt holds integers: a word such as "nan" or "inf" is no integer.
TEST(ConfigNumbers, NonFiniteWordsAreReportedAndTheDefaultsStand) {
  testing_support::DataCopy data;
  for (const char* v : {"nan", "inf", "-inf", "infinity"}) {
    SCOPED_TRACE(v);
    data.Write("config.txt", std::string("Maximised: 0\nFullscreen: ") + v + "\nWidth: " + v + "\nHeight: 600\n"
                             "Start: Level0.txt\n");
    std::vector<std::string> problems;
    const app::Config config = app::ReadConfig(data.Path("config.txt"), problems);
    EXPECT_EQ(config.fullscreen, 0);
    EXPECT_EQ(config.width, 1280);
    EXPECT_EQ(config.height, 600);
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("config.txt, line 2"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("config.txt, line 3"), std::string::npos) << problems[1];
  }
}

// --- in the running game ----------------------------------------------------

class NumbersInGame : public testing_support::GameFixture {};

// A crate whose mass line reads "nan" weighs what a body without a mass line
// does: it and the player landing on it stay where bodies can be, instead of
// turning NaN in their first step together.
TEST_F(NumbersInGame, ACrateOfNanMassUnderThePlayerKeepsBothFinite) {
  std::string level = data.Read("Resources/Scenes/Level0.txt");
  const size_t player = level.find("GameObject: Player\n");
  ASSERT_NE(player, std::string::npos);
  const size_t at = level.find("m_LocalPosition:", player);
  ASSERT_NE(at, std::string::npos);
  const std::vector<std::string> xy = ParseNumbers(level.substr(at, level.find('\n', at) - at));
  ASSERT_GE(xy.size(), 2u);
  const float px = std::stof(xy[0]), py = std::stof(xy[1]);
  // The crate entry is the scene's last; its mass line is the fifth from the end.
  level += "&&&\nGameObject: Crate\nm_Name: Crate\ngameObjectName: Crate\nm_IsActive: 1\n---\nRigidbody2D:\n"
           "m_BodyType: 0\nm_Mass: nan\n---\nTransform:\nm_LocalPosition: {x: " + FormatFloat(px) +
           ", y: " + FormatFloat(py - 1.5f) + "}\n---\n";
  const int massLine = static_cast<int>(std::count(level.begin(), level.end(), '\n')) - 4;
  data.Write("Resources/Scenes/NanCrate.txt", level);
  ASSERT_EQ(StartIn("NanCrate.txt"), 0);
  EXPECT_TRUE(LogHas("NanCrate.txt, line " + std::to_string(massLine) + ": \"m_Mass\" expects a number"))
      << LogWindow::Instance().Text();
  GameObject* crate = nullptr;
  GameObject* knight = nullptr;
  for (GameObject* o : FactoryInstance->liveObjects) {
    if (o->m_Name == "Crate") crate = o;
    if (o->m_TagString == "PLAYER") knight = o;
  }
  ASSERT_NE(crate, nullptr);
  ASSERT_NE(knight, nullptr);
  auto* body = static_cast<RigidBody2D*>(crate->components.at("Rigidbody2D"));
  EXPECT_EQ(body->m_Mass, 1.0f);  // as a dynamic body's block without a mass line
  const float startY = knight->transform->position.y;
  RunFrames(120);
  for (GameObject* o : {crate, knight}) {
    SCOPED_TRACE(o->m_Name);
    EXPECT_TRUE(std::isfinite(o->transform->position.x));
    EXPECT_TRUE(std::isfinite(o->transform->position.y));
  }
  // The player came down onto the crate and rests above it.
  EXPECT_LT(knight->transform->position.y, startY);
  EXPECT_GT(knight->transform->position.y, crate->transform->position.y);
}

}  // namespace
