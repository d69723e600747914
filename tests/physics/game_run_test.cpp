// The physics inside the real frame: objects built through the Factory's
// registered component kinds in a running game, stepped by the main loop.
#include <gtest/gtest.h>

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics_fixture.h"
#include "support/game_fixture.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

class PhysicsInGame : public testing_support::GameFixture {
 protected:
  // An object made of the Factory's default components, fed text lines the
  // way a scene block feeds them.
  GameObject* Spawn(const std::string& name, const std::string& tag, Vec2 position, Vec2 size,
                    const std::vector<std::string>& bodyLines) {
    Factory& f = *FactoryInstance;
    GameObject* o = f.CreateEmptyObject();
    o->objectNumber = f.objectCounter - 1;
    o->m_Name = o->gameObjectName = name;
    o->m_TagString = tag;
    o->m_IsActive = 1;
    o->transform->position = position;
    o->transform->scale = Vec2(1, 1);
    Component* body = f.componentPrototypes.at("Rigidbody2D:")->Clone();
    for (const std::string& line : bodyLines) body->Deserialize(line.substr(0, line.find(':')), line);
    Component* box = f.componentPrototypes.at("BoxCollider2D:")->Clone();
    box->Deserialize("m_Size", "m_Size: {x: " + std::to_string(size.x) + ", y: " + std::to_string(size.y) + "}");
    EXPECT_TRUE(GameObject::SectionTable().at("Rigidbody2D:")(*o, body, true));
    EXPECT_TRUE(GameObject::SectionTable().at("BoxCollider2D:")(*o, box, true));
    o->components["Rigidbody2D"] = body;
    o->components["BoxCollider2D"] = box;
    o->SyncBounds();
    return o;
  }

  void Listen(GameObject* o) {
    auto* r = new Recorder(&log);
    r->owner = o;
    r->id = "R";
    r->started = true;
    o->behaviours["R"] = r;
  }

  Log log;
};

TEST_F(PhysicsInGame, BoxDropsLandsAndRestsOnTerrainThroughTheFrame) {
  ASSERT_EQ(Start(), 0);
  ClearScene();
  ASSERT_NE(PhysicsWorldInstance, nullptr);
  GameObject* ground = Spawn("Ground", "TERRAIN", Vec2(0, -10), Vec2(20, 1), {"m_BodyType: 2"});
  GameObject* crate = Spawn("Crate", "ENEMY", Vec2(0, -7), Vec2(1, 1),
                            {"m_BodyType: 0", "m_Mass: 2", "m_GravityScale: 1"});
  Listen(crate);
  RunFrames(120);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Crate:R:CollisionEnter:Ground");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Crate:R:CollisionEnter:Ground"), 1);
  EXPECT_EQ(log.back(), "Crate:R:CollisionStay:Ground");
  EXPECT_NEAR(crate->transform->position.y, -9.0f, 0.02);
  // The frame brought the collider bounds to the body's place.
  EXPECT_NEAR(crate->collider->min.y, crate->transform->position.y - 0.5f, 1e-5);
  EXPECT_EQ(ground->transform->position, Vec2(0, -10));

  // Ended by gameplay: the sweep at the frame's end takes its contact first.
  crate->m_IsActive = 0;
  RunFrames(1);
  EXPECT_EQ(PhysicsWorldInstance->contactManager.contactCount, 0);
  EXPECT_EQ(ground->body.contactList, nullptr);
}

TEST_F(PhysicsInGame, SlowMotionLeavesThePlayerOnFullRate) {
  ASSERT_EQ(Start(), 0);
  ClearScene();
  GameObject* enemy = Spawn("Drone", "ENEMY", Vec2(-5, 50), Vec2(1, 1), {"m_BodyType: 0", "m_GravityScale: 1"});
  GameObject* player = Spawn("Hero", "PLAYER", Vec2(5, 50), Vec2(1, 1), {"m_BodyType: 0", "m_GravityScale: 1"});
  GameTime.timeScale = 0.1f;
  RunFrames(30);
  EXPECT_NEAR(player->rigidBody->velocity.y, -10.0f * 30 * kFrameSeconds, 1e-3);
  EXPECT_NEAR(enemy->rigidBody->velocity.y, -10.0f * 30 * kFrameSeconds * 0.1f, 1e-4);
  // A body read without a mass line falls as mass 1, not as a body of
  // infinite inverse mass.
  EXPECT_FLOAT_EQ(enemy->rigidBody->inverseMass, 1.0f);
}

}  // namespace
}  // namespace physics_test
