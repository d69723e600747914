/*
 * Builds small scenes of one to three objects, advances them with the fixture's step and checks
 * motion, pairs, contacts and impulses against values worked out by hand. Objects pass from the
 * pair search into the pair map, from there into contacts, and the contacts then drive the solver,
 * so a test may stop at any of these stages. The pair map, contact list, layer matrix, grid cell
 * size and time scale are globals, so a test sets them before the step that reads them. The last
 * tests isolate the position correction by turning gravity off and measuring how far an
 * overlapping box is pushed out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics/contact.h"
#include "physics/physics_world.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

using Log = std::vector<std::string>;

class WorldStep : public PhysicsWorldFixture {};

// The speed changes first and the new speed moves the box: after one step y is 10 - (10/60)/60,
// about 9.9972, where moving first would leave it at 10. The object without a collider has a
// dynamic body, yet gets neither gravity nor movement.
TEST_F(WorldStep, FreeBodyGainsGravityPerStepAndMovesAfterTheSpeedChange) {
  GameObject* box = MakeBox("Box", Vec2(0, 10), Vec2(1, 1), RigidBody2D::kDynamic);
  GameObject* noCollider = MakeObject("Loose", Vec2(5, 10), RigidBody2D::kDynamic, 1.0f, nullptr);
  Step();
  EXPECT_FLOAT_EQ(box->rigidBody->velocity.y, -10.0f / 60.0f);
  EXPECT_FLOAT_EQ(box->transform->position.y, 10.0f - kFrameSeconds * (10.0f * kFrameSeconds));
  Step();
  EXPECT_NEAR(box->rigidBody->velocity.y, -20.0f / 60.0f, 1e-6);
  EXPECT_EQ(noCollider->transform->position, Vec2(5, 10));
  EXPECT_EQ(noCollider->rigidBody->velocity, Vec2());
}

// The PLAYER tag is what exempts a body from the time scale.
TEST_F(WorldStep, SlowMotionScalesEveryBodyButThePlayer) {
  GameTime.timeScale = 0.1f;
  GameObject* enemy = MakeBox("Enemy", Vec2(0, 10), Vec2(1, 1), RigidBody2D::kDynamic, 1.0f, "ENEMY");
  GameObject* player = MakeBox("Player", Vec2(10, 10), Vec2(1, 1), RigidBody2D::kDynamic, 1.0f, "PLAYER");
  Step();
  EXPECT_FLOAT_EQ(enemy->rigidBody->velocity.y, -10.0f * kFrameSeconds * 0.1f);
  EXPECT_FLOAT_EQ(player->rigidBody->velocity.y, -10.0f * kFrameSeconds);
  // Position moves by h * v with each body's own h.
  const float he = kFrameSeconds * 0.1f;
  // The scale counts twice, once in the speed gained and once in the distance moved: the enemy
  // falls 1/36000 in this step and the player 1/360, a hundred times as far.
  EXPECT_FLOAT_EQ(enemy->transform->position.y, 10.0f + he * enemy->rigidBody->velocity.y);
  EXPECT_FLOAT_EQ(player->transform->position.y, 10.0f + kFrameSeconds * player->rigidBody->velocity.y);
}

// At 180 units per second a step would cover 3 units. The speed itself is cut to 120, not just the
// distance, so the body keeps the lower speed afterwards.
TEST_F(WorldStep, TranslationIsCappedAtTwoUnitsPerStep) {
  GameObject* box = MakeBox("Fast", Vec2(0, 0), Vec2(1, 1), RigidBody2D::kDynamic);
  box->rigidBody->m_GravityScale = 0.0f;
  box->rigidBody->velocity = Vec2(180, 0);
  Step();
  EXPECT_NEAR(box->rigidBody->velocity.x, 120.0f, 1e-3);
  EXPECT_NEAR(box->transform->position.x, 2.0f, 1e-5);
}

// A force of 120 on mass 2 gives 120 * 0.5 / 60 = 1 unit per second. The step clears the force, so
// the second step must leave the speed at 1 and not raise it to 2.
TEST_F(WorldStep, ForceActsForExactlyOneStep) {
  GameObject* box = MakeBox("Pushed", Vec2(0, 0), Vec2(1, 1), RigidBody2D::kDynamic, 2.0f);
  box->rigidBody->m_GravityScale = 0.0f;
  box->rigidBody->force = Vec2(120, 0);
  Step();
  EXPECT_FLOAT_EQ(box->rigidBody->velocity.x, 120.0f * 0.5f * kFrameSeconds);
  EXPECT_EQ(box->rigidBody->force, Vec2());
  Step();
  EXPECT_FLOAT_EQ(box->rigidBody->velocity.x, 120.0f * 0.5f * kFrameSeconds);
}

TEST_F(WorldStep, KinematicFallsButIsNotPushed) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* kin = MakeBox("Kinematic", Vec2(0, 1.0f), Vec2(1, 1), RigidBody2D::kKinematic, 1.0f);
  kin->rigidBody->velocity = Vec2(0, -3);
  // The box starts resting exactly on the floor's top. Ten steps at -3 alone bring it to 0.5,
  // already below the bound, so the check does not depend on what gravity adds.
  Step(10);
  EXPECT_LT(kin->transform->position.y, 0.6f);  // through the floor: no impulse between zero inverse masses
  EXPECT_EQ(floor->transform->position, Vec2(0, 0));
}

// A box falling at 30 units per second toward a floor: the sweep pairs them
// once the gap is 0.5 (30 * 1/60) or less, before the boxes overlap.
TEST_F(WorldStep, FallingBoxIsPairedOnceTheGapIsHalfAUnit) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  const struct {
    float gap;
    bool paired;
  } cases[] = {{0.75f, false}, {0.51f, false}, {0.5f, true}, {0.25f, true}};
  for (const auto& c : cases) {
    GameObject* box = MakeBox("Box", Vec2(0, 1.0f + c.gap), Vec2(1, 1), RigidBody2D::kDynamic);
    box->rigidBody->velocity = Vec2(0, -30);
    // Only the search runs, not a whole step, so the box is still at the gap under test when the
    // map is read.
    SearchPairsWithGrid();
    // The key depends on the order of the two objects, so both orders are looked up.
    const bool paired = CollisionPairMap.count(CollisionPairKey(*floor, *box)) + CollisionPairMap.count(CollisionPairKey(*box, *floor)) > 0;
    EXPECT_EQ(paired, c.paired) << "gap " << c.gap;
    // The box goes before the next case, leaving the floor alone; otherwise the boxes of earlier
    // cases would overlap the new one.
    box->m_IsActive = 0;
    FactoryInstance->DestroyInactiveObjects(false);
  }
}

TEST_F(WorldStep, RestingBoxImpulsesCarryItsWeightEveryStep) {
  MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  const float mass = 3.0f;
  GameObject* box = MakeBox("Box", Vec2(0, 1.0f), Vec2(1, 1), RigidBody2D::kDynamic, mass);
  Step(120);
  ASSERT_EQ(ContactCount(), 1);
  Contact* c = PhysicsWorldInstance->contactManager.contactList;
  ASSERT_GE(c->manifold.pointCount, 1);
  float sum = 0.0f;
  // The points share the load, so only their sum is known: 3 * 10 / 60 = 0.5, the momentum gravity
  // adds to the box in one step.
  for (int i = 0; i < c->manifold.pointCount; ++i) sum += c->manifold.points[i].normalImpulse;
  EXPECT_NEAR(sum, mass * 10.0f / 60.0f, 1e-3);
  EXPECT_NEAR(box->rigidBody->velocity.y, 0.0f, 1e-3);
  EXPECT_NEAR(box->transform->position.y, 1.0f, 0.02);
  // Taken after two seconds of settling, so the last check catches slow sinking or creeping rather
  // than the first settling.
  const float restY = box->transform->position.y;
  Step(60);
  EXPECT_NEAR(box->transform->position.y, restY, 1e-3);
}

TEST_F(WorldStep, StaticBodyMovesOnlyWhenAnIslandReachesIt) {
  GameObject* lonely = MakeBox("Lonely", Vec2(20, 0), Vec2(1, 1), RigidBody2D::kStatic);
  lonely->rigidBody->velocity = Vec2(6, 0);
  Step();
  EXPECT_EQ(lonely->transform->position, Vec2(20, 0));
  // The rider overlaps the static box by 0.001, which is enough for a contact. That contact brings
  // the static box into the rider's island, where its own speed of 6 finally moves it.
  MakeBox("Rider", Vec2(20, 0.999f), Vec2(1, 1), RigidBody2D::kDynamic);
  Step(2);
  EXPECT_GT(lonely->transform->position.x, 20.0f);
}

TEST_F(WorldStep, ClearContactsPrintsClearAndEndsEveryContactQuietly) {
  MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* box = MakeBox("Box", Vec2(0, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  Record(box, "R");
  Step();
  ASSERT_EQ(ContactCount(), 1);
  // Drops what the step itself logged, so that anything found in the log later must come from the
  // clear.
  log.clear();
  testing::internal::CaptureStdout();
  // No object is inactive here, so the box outlives the call and its contact list can still be
  // read.
  FactoryInstance->DestroyInactiveObjects(true);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "CLEAR\n");
  EXPECT_EQ(ContactCount(), 0);
  EXPECT_EQ(box->body.contactList, nullptr);
  EXPECT_TRUE(CollisionPairMap.empty());
  EXPECT_TRUE(log.empty());
}

TEST_F(WorldStep, DestroyingAnObjectEndsItsContactsAndPairsFirst) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* a = MakeBox("A", Vec2(-2, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  GameObject* b = MakeBox("B", Vec2(2, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  Step();
  ASSERT_EQ(ContactCount(), 2);
  a->m_IsActive = 0;
  FactoryInstance->DestroyInactiveObjects(false);
  EXPECT_EQ(ContactCount(), 1);
  for (const CollisionPairEntry& e : CollisionPairMap) {
    EXPECT_NE(e.record.objectA->gameObjectName, "A");
    EXPECT_NE(e.record.objectB->gameObjectName, "A");
  }
  // The floor survives, so its own list must have lost the link to A and hold B alone; a link left
  // behind would point to a freed contact.
  ASSERT_NE(floor->body.contactList, nullptr);
  EXPECT_EQ(floor->body.contactList->other, b);
  EXPECT_EQ(floor->body.contactList->next, nullptr);
  Step(5);  // no stale pointer is touched (the sanitizers watch)
  EXPECT_EQ(ContactCount(), 1);
}

// A copy keeps its source's object number, so a pair key built from that number alone would merge
// both boxes' pairs with the floor and lose one contact.
TEST_F(WorldStep, CopiesSharingAnObjectNumberKeepDistinctPairs) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* a = MakeBox("A", Vec2(-2, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  GameObject* copy = FactoryInstance->InstantiateCopyAt(*a, Vec2(2, 0.9f));
  copy->gameObjectName = "Copy";
  ASSERT_EQ(copy->objectNumber, a->objectNumber);
  copy->SyncBounds();  // the copy's bounds were taken at the source's place
  Step();
  EXPECT_EQ(ContactCount(), 2);
  int touchingFloor = 0;
  for (ContactEdge* e = floor->body.contactList; e; e = e->next) {
    if (e->contact->IsTouching() && (e->other == a || e->other == copy)) ++touchingFloor;
  }
  EXPECT_EQ(touchingFloor, 2);
}

TEST_F(WorldStep, IgnoredLayersGetNoContactButThePairIsRecorded) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* box = MakeBox("Box", Vec2(0, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  floor->m_Layer = 8;
  box->m_Layer = 8;
  CollisionLayerIgnoreMatrix[8][8] = 1;
  Step();
  EXPECT_EQ(ContactCount(), 0);
  EXPECT_FALSE(CollisionPairMap.empty());
  // Layers out of the matrix's range are never ignored and never index it.
  box->m_Layer = 100;
  floor->m_Layer = -3;
  // The same two objects now get a contact, so the layers are read again in this step and not
  // remembered from the first.
  Step();
  EXPECT_EQ(ContactCount(), 1);
}

// The boxes overlap by 0.1 and would otherwise touch; the number beyond the factory's counter is
// all that keeps them apart.
TEST_F(WorldStep, ObjectNumberAboveTheCounterIsNeverPaired) {
  MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* box = MakeBox("Box", Vec2(0, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  box->objectNumber = FactoryInstance->objectCounter + 5;
  Step();
  EXPECT_EQ(ContactCount(), 0);
}

TEST_F(WorldStep, CellSizeZeroIsTreatedAsOneAndBorderObjectsAreClamped) {
  CollisionGridCellSize = 0;
  CollisionGrid grid(30.0f, 30.0f);
  EXPECT_EQ(grid.Columns(), 30);
  EXPECT_EQ(grid.Rows(), 30);
  CollisionGridCellSize = 1;
  GameObject* far = MakeBox("Far", Vec2(1000, -1000), Vec2(1, 1), RigidBody2D::kDynamic);
  GameObject* nan = MakeBox("NaN", Vec2(NAN, NAN), Vec2(1, 1), RigidBody2D::kDynamic);
  CollisionGrid clamped(30.0f, 30.0f);
  clamped.Insert(far);
  clamped.Insert(nan);
  // Each axis is clamped by itself: x = 1000 lands in the last column and y = -1000 in the first
  // row. The NaN position goes to cell (0, 0), since turning NaN into an integer index is
  // undefined in C++.
  EXPECT_EQ(clamped.Cell(29, 0).size(), 1u);
  EXPECT_EQ(clamped.Cell(0, 0).size(), 1u);
}

TEST_F(WorldStep, FinerGridStillPairsNeighbours) {
  // With cells of 1 the floor is ten cells wide, so the pair must be found although one shape is
  // far larger than a cell.
  CollisionGridCellSize = 1;
  MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* box = MakeBox("Box", Vec2(0.6f, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  Step();
  EXPECT_EQ(ContactCount(), 1);
  EXPECT_NE(box->body.contactList, nullptr);
}

TEST_F(WorldStep, BoxAndCircleTouchWithTheBoxAsContactA) {
  GameObject* ball = MakeObject("Ball", Vec2(0, 0.95f), RigidBody2D::kDynamic, 1.0f, Circle(0.5f));
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  ball->rigidBody->velocity = Vec2(0, -1);
  Step();
  ASSERT_EQ(ContactCount(), 1);
  Contact* c = PhysicsWorldInstance->contactManager.contactList;
  // The ball was made first, yet the box is A: the shapes decide the order, not the order of
  // creation.
  EXPECT_EQ(c->objectA, floor);
  EXPECT_EQ(c->objectB, ball);
  EXPECT_TRUE(c->IsTouching());
  // The velocity iterations stop the ball although the position pass
  // leaves the pair where it is.
  Step(30);
  EXPECT_NEAR(ball->rigidBody->velocity.y, 0.0f, 1e-3);
}

}  // namespace
}  // namespace physics_test

namespace physics_test {
namespace {

// Measures the position correction by itself. PushFor adds its floor and box to the current world,
// so it is meant for one call per test; a second call would put new bodies on top of the first
// ones.
class PositionCorrection : public PhysicsWorldFixture {
 protected:
  // The upward push one step gives a weightless box overlapping a static
  // floor by `overlap`.
  float PushFor(float overlap) {
    MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
    GameObject* box = MakeBox("Box", Vec2(0, 1.0f - overlap), Vec2(1, 1), RigidBody2D::kDynamic);
    // Without gravity the box has no speed to begin with, so its whole displacement comes from the
    // position iterations, and the zero speed afterwards shows that the push is not turned into
    // velocity.
    box->rigidBody->m_GravityScale = 0.0f;
    Step();
    EXPECT_EQ(box->rigidBody->velocity, Vec2());
    return box->transform->position.y - (1.0f - overlap);
  }
};

// A second iteration would add about 0.0016, far more than the tolerance of 2e-5, so the result
// tells one iteration from two.
TEST_F(PositionCorrection, SmallOverlapEndsAfterTheFirstIteration) {
  // Separation -0.012 (the two skins count): 0.2 * (-0.012 + 0.005) on the
  // first point, then 0.2 * (-0.0106 + 0.005) on the second; the least
  // separation met (-0.012) is above -0.015, so no second iteration runs.
  EXPECT_NEAR(PushFor(0.01f), 0.0014f + 0.00112f, 2e-5);
}

// A fifth iteration would give about 0.0866, so the tight tolerance rules out too many iterations
// as well as too few.
TEST_F(PositionCorrection, DeepOverlapRunsAllFourIterations) {
  // Separation -0.102: each of the two points per iteration takes 0.2 of
  // what is left of 0.097 (the separation plus the slop), and every
  // iteration meets a separation below -0.015, so the push is
  // 0.097 * (1 - 0.8^8); two and three iterations would give 0.0573 and
  // 0.0716.
  EXPECT_NEAR(PushFor(0.1f), 0.0807261f, 1e-6f);
}

}  // namespace
}  // namespace physics_test
