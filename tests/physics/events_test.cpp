#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

#include "physics/contact.h"
#include "physics_fixture.h"
#include "support/attach_behaviour.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

class ContactEvents : public PhysicsWorldFixture {
 protected:
  // Takes a body out of the world's pull and holds it still.
  static void Hold(GameObject* o, Vec2 position) {
    o->transform->position = position;
    o->rigidBody->velocity = Vec2();
    o->rigidBody->m_GravityScale = 0.0f;
    o->SyncBounds();
  }
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
};

TEST_F(ContactEvents, LandingSendsOneEnterToEveryBehaviourOfAThenBThenAStayPerStep) {
  GameObject* player = MakeBox("Player", Vec2(0, 1.3f), Vec2(1, 1), RigidBody2D::kDynamic, 1.0f, "PLAYER");
  GameObject* terrain = MakeBox("Terrain", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic, 1.0f, "TERRAIN");
  Record(player, "P1");
  Record(player, "P2");
  Record(terrain, "T");
  int steps = 0;
  while (log.empty() && steps < 120) {
    Step();
    ++steps;
  }
  ASSERT_EQ(log, (Log{"Player:P1:CollisionEnter:Terrain", "Player:P2:CollisionEnter:Terrain",
                               "Terrain:T:CollisionEnter:Player"}));
  log.clear();
  Step(30);
  EXPECT_EQ(Count("Player:P1:CollisionStay:Terrain"), 30);
  EXPECT_EQ(Count("Terrain:T:CollisionStay:Player"), 30);
  EXPECT_EQ(log.size(), 90u);
  EXPECT_NEAR(player->transform->position.y, 1.0f, 0.02);

  // Lifted clear: the boxes separate, one exit to each, the contact ends.
  log.clear();
  Hold(player, Vec2(0, 5));
  Step();
  EXPECT_EQ(log, (Log{"Player:P1:CollisionExit:Terrain", "Player:P2:CollisionExit:Terrain",
                               "Terrain:T:CollisionExit:Player"}));
  EXPECT_EQ(ContactCount(), 0);
  log.clear();
  Step(3);
  EXPECT_TRUE(log.empty());
}

TEST_F(ContactEvents, TriggerSendsEnterThenStayEveryStepAndOneExitAtSeparation) {
  GameObject* box = MakeBox("Box", Vec2(-3, 0), Vec2(1, 1), RigidBody2D::kDynamic, 1.0f, "ENEMY");
  GameObject* zone = MakeBox("Zone", Vec2(0, 0), Vec2(2, 2), RigidBody2D::kStatic, 1.0f, "", true);
  Record(box, "B");
  Record(zone, "Z");
  box->rigidBody->m_GravityScale = 0.0f;
  box->rigidBody->velocity = Vec2(6, 0);  // crosses the zone in about 0.5 s
  std::vector<std::string> boxEvents;
  for (int i = 0; i < 120; ++i) {
    Step();
    for (const std::string& e : log) {
      if (e.rfind("Box:", 0) == 0) boxEvents.push_back(e);
    }
    log.clear();
  }
  ASSERT_FALSE(boxEvents.empty());
  EXPECT_EQ(boxEvents.front(), "Box:B:TriggerEnter:Zone");
  EXPECT_EQ(boxEvents.back(), "Box:B:TriggerExit:Zone");
  EXPECT_EQ(std::count(boxEvents.begin(), boxEvents.end(), "Box:B:TriggerEnter:Zone"), 1);
  EXPECT_EQ(std::count(boxEvents.begin(), boxEvents.end(), "Box:B:TriggerExit:Zone"), 1);
  const auto stays = std::count(boxEvents.begin(), boxEvents.end(), "Box:B:TriggerStay:Zone");
  EXPECT_EQ(stays + 2, static_cast<long>(boxEvents.size()));
  EXPECT_GT(stays, 20);
  // The trigger never pushed the box.
  EXPECT_FLOAT_EQ(box->rigidBody->velocity.x, 6.0f);
  (void)zone;
}

TEST_F(ContactEvents, NewerContactsSendTheirEventsFirst) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* p = MakeBox("P", Vec2(-2, 0.99f), Vec2(1, 1), RigidBody2D::kDynamic);
  GameObject* q = MakeBox("Q", Vec2(2, 0.99f), Vec2(1, 1), RigidBody2D::kDynamic);
  Record(floor, "F");
  Record(p, "P");
  Record(q, "Q");
  Step();
  // Pairs are made in key order (Floor-P, then Floor-Q); the newest contact
  // stands at the head of the list and is updated first.
  EXPECT_EQ(log, (Log{"Floor:F:CollisionEnter:Q", "Q:Q:CollisionEnter:Floor", "Floor:F:CollisionEnter:P",
                               "P:P:CollisionEnter:Floor"}));
}

TEST_F(ContactEvents, CirclesThatStopTouchingInsideTheirBoxesExitTwice) {
  GameObject* a = MakeObject("A", Vec2(0, 0), RigidBody2D::kDynamic, 1.0f, Circle(0.5f));
  GameObject* b = MakeObject("B", Vec2(1.2f, 0), RigidBody2D::kDynamic, 1.0f, Circle(0.5f));
  Record(a, "A");
  Record(b, "B");
  Hold(a, Vec2(0, 0));
  Hold(b, Vec2(1.2f, 0));
  b->rigidBody->velocity = Vec2(-30, 0);  // reaches A within the frame: the sweep pairs them
  Step();
  Hold(b, Vec2(0.6f, 0.6f));
  Step();
  ASSERT_EQ(ContactCount(), 1);
  EXPECT_EQ(log, (Log{"A:A:CollisionEnter:B", "B:B:CollisionEnter:A"}));
  log.clear();

  // Diagonal: the boxes still overlap, the circles no longer touch.
  Hold(a, Vec2(0, 0));
  Hold(b, Vec2(0.8f, 0.8f));
  Step();
  EXPECT_EQ(log, (Log{"A:A:CollisionExit:B", "B:B:CollisionExit:A"}));
  log.clear();
  Step();
  EXPECT_TRUE(log.empty());  // not touching: no stay
  Hold(b, Vec2(3, 3));
  Step();
  EXPECT_EQ(log, (Log{"A:A:CollisionExit:B", "B:B:CollisionExit:A"}));
  EXPECT_EQ(ContactCount(), 0);
}

TEST_F(ContactEvents, DiagonalCirclesThatNeverTouchSendNothing) {
  GameObject* a = MakeObject("A", Vec2(0, 0), RigidBody2D::kDynamic, 1.0f, Circle(0.5f));
  GameObject* b = MakeObject("B", Vec2(1, 1), RigidBody2D::kDynamic, 1.0f, Circle(0.5f));
  Record(a, "A");
  Record(b, "B");
  Hold(a, Vec2(0, 0));
  Hold(b, Vec2(1, 1));
  b->rigidBody->velocity = Vec2(-20, -20);
  Step();
  Hold(b, Vec2(0.85f, 0.85f));  // boxes overlap diagonally, circles 1.2 apart
  Step(2);
  ASSERT_EQ(ContactCount(), 1);
  EXPECT_FALSE(PhysicsWorldInstance->contactManager.contactList->IsTouching());
  Hold(b, Vec2(3, 3));
  Step(2);
  EXPECT_EQ(ContactCount(), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(ContactEvents, DeactivatingOneObjectSendsTheExitToBothAtTheNextStep) {
  GameObject* box = MakeBox("Box", Vec2(0, 0), Vec2(1, 1), RigidBody2D::kDynamic);
  GameObject* crate = MakeBox("Crate", Vec2(0.99f, 0), Vec2(1, 1), RigidBody2D::kDynamic);
  Record(box, "B");
  Record(crate, "C");
  Hold(box, Vec2(0, 0));
  Hold(crate, Vec2(0.99f, 0));
  Step();
  ASSERT_EQ(ContactCount(), 1);
  log.clear();
  box->m_IsActive = 0;
  Step();
  EXPECT_EQ(log, (Log{"Box:B:CollisionExit:Crate", "Crate:C:CollisionExit:Box"}));
  EXPECT_EQ(ContactCount(), 0);
}

TEST_F(ContactEvents, DeactivatedObjectOnAStaticBodyKeepsItsContactUntilTheSweep) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* crate = MakeBox("Crate", Vec2(3, 0.99f), Vec2(1, 1), RigidBody2D::kDynamic);
  Record(floor, "F");
  Record(crate, "C");
  Step(2);
  ASSERT_EQ(ContactCount(), 1);
  log.clear();
  crate->m_IsActive = 0;
  Step();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(ContactCount(), 1);
  FactoryInstance->DestroyInactiveObjects(false);
  EXPECT_EQ(ContactCount(), 0);
  EXPECT_EQ(floor->body.contactList, nullptr);
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// On its first collision, ends every other object at once, as an immediate
// scene switch that keeps its own object does.
class SceneSwitcher : public MonoBehaviour {
  MW_BEHAVIOUR(SceneSwitcher)

 public:
  SceneSwitcher() : MonoBehaviour("SceneSwitcher") {}
  void OnCollisionEnter(GameObject* other) override {
    if (fired) return;
    fired = true;
    for (GameObject* o : FactoryInstance->liveObjects) {
      if (o != owner) o->m_IsActive = 0;
    }
    FactoryInstance->DestroyInactiveObjects(true);
  }
  bool fired = false;
};

class ContactEventsSceneLoad : public PhysicsWorldFixture {};

TEST_F(ContactEventsSceneLoad, CallbackThatDestroysObjectsEndsTheStepSafely) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* other = MakeBox("Other", Vec2(3, 0.99f), Vec2(1, 1), RigidBody2D::kDynamic);
  GameObject* door = MakeBox("Door", Vec2(-3, 0.99f), Vec2(1, 1), RigidBody2D::kDynamic);
  Record(other, "O");
  auto* switcher = new SceneSwitcher();
  switcher->owner = door;
  door->behaviours["Switch"] = switcher;
  (void)floor;
  testing::internal::CaptureStdout();
  Step();  // the door's contact is the newest: it fires first and ends the rest
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "CLEAR\n");
  EXPECT_TRUE(switcher->fired);
  ASSERT_EQ(FactoryInstance->liveObjects.size(), 1u);
  EXPECT_EQ(ContactCount(), 0);
  EXPECT_TRUE(log.empty());
  Step(3);  // the world goes on with what is left
  EXPECT_LT(door->transform->position.y, 0.99f);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Does nothing; on every object it makes every contact tell somebody.
class Listener : public MonoBehaviour {
  MW_BEHAVIOUR(Listener)

 public:
  Listener() : MonoBehaviour("Listener") {}
};

// While it rests on something, moves another box a little: a callback that
// changes what contacts later in the list see.
class Nudger : public MonoBehaviour {
  MW_BEHAVIOUR(Nudger)

 public:
  Nudger() : MonoBehaviour("Nudger") {}
  void OnCollisionStay(GameObject*) override {
    victim->transform->position.x += 0.0005f;
    victim->SyncBounds();
  }
  GameObject* victim = nullptr;
};

// Turns its own collider into a trigger and back every few callbacks.
class Flipper : public MonoBehaviour {
  MW_BEHAVIOUR(Flipper)

 public:
  Flipper() : MonoBehaviour("Flipper") {}
  void OnCollisionStay(GameObject*) override { Flip(); }
  void OnTriggerStay(GameObject*) override { Flip(); }

 private:
  void Flip() {
    if (++calls % 7 == 0) owner->collider->m_IsTrigger ^= 1;
  }
  int calls = 0;
};

class QuietContacts : public PhysicsWorldFixture {
 protected:
  // A pile of boxes of many sizes and a few circles falling into a bin
  // with a trigger zone, a few objects listening, one nudging another box,
  // one flipping its trigger flag, one box switched off half way; every
  // step traced bit for bit: bodies, then contacts in list order.
  std::vector<std::vector<std::string>> RunPile(bool everyoneListens) {
    Factory* fixtureFactory = FactoryInstance;
    PhysicsWorld* fixtureWorld = PhysicsWorldInstance;
    NewWorld();
    log.clear();

    std::mt19937 random(99);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<GameObject*> all;
    all.push_back(MakeBox("Floor", Vec2(0, -0.5f), Vec2(14, 1), RigidBody2D::kStatic));
    all.push_back(MakeBox("Left", Vec2(-7.5f, 5), Vec2(1, 12), RigidBody2D::kStatic));
    all.push_back(MakeBox("Right", Vec2(7.5f, 5), Vec2(1, 12), RigidBody2D::kStatic));
    all.push_back(MakeBox("Zone", Vec2(0, 1.5f), Vec2(3, 1), RigidBody2D::kStatic, 1.0f, "", true));
    for (int i = 0; i < 48; ++i) {
      const Vec2 at(-6.0f + 12.0f * unit(random), 0.6f + 0.9f * static_cast<float>(i / 6) + 0.2f * unit(random));
      const std::string name = "B" + std::to_string(i);
      if (i % 9 == 4) {
        all.push_back(MakeObject(name, at, RigidBody2D::kDynamic, 1.0f, Circle(0.2f + 0.3f * unit(random))));
      } else {
        all.push_back(MakeBox(name, at, Vec2(0.3f + 1.2f * unit(random), 0.3f + 0.9f * unit(random)),
                              RigidBody2D::kDynamic));
      }
    }
    for (const char* name : {"B0", "B7", "B13", "B30", "Zone"}) {
      for (GameObject* o : all) {
        if (o->gameObjectName == name) Record(o, "R");
      }
    }
    testing_support::AttachBehaviour<Nudger>(all[4 + 10], "N")->victim = all[4 + 11];
    testing_support::AttachBehaviour<Flipper>(all[4 + 20], "F");
    if (everyoneListens) {
      for (GameObject* o : all) testing_support::AttachBehaviour<Listener>(o, "L");
    }

    std::vector<std::vector<std::string>> trace;
    for (int step = 0; step < 150; ++step) {
      if (step == 70) all[4 + 25]->m_IsActive = 0;
      Step();
      std::vector<std::string> lines;
      char line[256];
      for (GameObject* o : all) {
        uint32_t bits[4];
        std::memcpy(&bits[0], &o->transform->position, 8);
        std::memcpy(&bits[2], &o->rigidBody->velocity, 8);
        std::snprintf(line, sizeof line, "%s %08x %08x %08x %08x", o->gameObjectName.c_str(), bits[0], bits[1], bits[2],
                      bits[3]);
        lines.push_back(line);
      }
      for (Contact* c = PhysicsWorldInstance->contactManager.contactList; c; c = c->next) {
        std::string text = c->objectA->gameObjectName + "-" + c->objectB->gameObjectName + " flags " +
                           std::to_string(c->flags & Contact::kTouchingFlag) + " began " + std::to_string(c->began);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&c->manifold);
        for (size_t k = 0; k < sizeof c->manifold; ++k) {
          std::snprintf(line, sizeof line, "%02x", bytes[k]);
          text += line;
        }
        lines.push_back(text);
      }
      for (const std::string& event : log) lines.push_back(event);
      log.clear();
      trace.push_back(lines);
    }

    delete FactoryInstance;  // ends the objects' contacts through the world first
    FactoryInstance = nullptr;
    delete PhysicsWorldInstance;
    FactoryInstance = fixtureFactory;
    PhysicsWorldInstance = fixtureWorld;
    return trace;
  }
};

TEST_F(QuietContacts, ContactsThatTellNobodyEndAsThoseThatTellSomebody) {
  const auto quiet = RunPile(false);
  const auto listened = RunPile(true);
  ASSERT_EQ(quiet.size(), listened.size());
  size_t events = 0, contacts = 0;
  for (size_t step = 0; step < quiet.size(); ++step) {
    ASSERT_EQ(quiet[step].size(), listened[step].size()) << "step " << step;
    for (size_t k = 0; k < quiet[step].size(); ++k) {
      ASSERT_EQ(quiet[step][k], listened[step][k]) << "step " << step << ", line " << k;
    }
    for (const std::string& line : quiet[step]) {
      events += line.find(":R:") != std::string::npos;
      contacts += line.find(" began ") != std::string::npos;
    }
  }
  // The pile settles into many contacts and the listeners hear plenty.
  EXPECT_GT(contacts, 150u * 40u);
  EXPECT_GT(events, 500u);
}

}  // namespace
}  // namespace physics_test
