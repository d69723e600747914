// What one step gives in small scenes whose answer is known by hand: the
// number of velocity iterations, the carrying of last step's impulses, the
// friction of each contact kind, the end of the position iterations and
// their largest correction, and the layer matrix. Each case runs on the
// default (fast) forms and on the plain ones (grid search, edge-list
// islands, ordered passes), which must both give the answer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "physics/contact.h"
#include "physics/island.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

class StepResults : public PhysicsWorldFixture {
 protected:
  void TearDown() override {
    CollisionPairSearch = PairSearch::kSweep;
    IslandSolverPasses = IslandPasses::kWaves;
    IslandSearchPath = IslandSearch::kLinks;
    PhysicsWorldFixture::TearDown();
  }

  // Runs `scene` on a fresh world once with each set of forms.
  void InBothForms(const std::function<void()>& scene) {
    for (const bool plain : {false, true}) {
      SCOPED_TRACE(plain ? "plain forms" : "fast forms");
      FreshWorld();
      CollisionPairSearch = plain ? PairSearch::kGrid : PairSearch::kSweep;
      IslandSolverPasses = plain ? IslandPasses::kInOrder : IslandPasses::kWaves;
      IslandSearchPath = plain ? IslandSearch::kEdgeLists : IslandSearch::kLinks;
      scene();
    }
  }

  GameObject* Weightless(GameObject* o) {
    o->rigidBody->m_GravityScale = 0.0f;
    return o;
  }

  // Gives every point of every contact a stored normal impulse.
  static void StoreImpulses(float impulse) {
    for (Contact* c = PhysicsWorldInstance->contactManager.contactList; c; c = c->next) {
      for (ManifoldPoint& p : c->manifold.points) p.normalImpulse = impulse;
    }
  }
};

// Weightless unit boxes (mass 1): a lower one resting on a static floor,
// an upper one on it moving down at 1, each pair overlapping by 0.001 (too
// little for any position correction). Every velocity iteration halves what
// is left of the upper box's speed, whatever the contacts' order, so six
// iterations leave 2^-6. Impulses of 1 stored on both contacts are just
// what stops it; warm starting applies them times dt / the last step's dt,
// which is 0 on the world's first step.
TEST_F(StepResults, VelocityIterationsAndTheCarriedImpulses) {
  const struct {
    const char* what;
    bool stepFirst;  // one plain 1/60 step before the one measured
    float dt;
    float upperSpeed;
  } cases[] = {
      {"the world's first step carries nothing", false, kFrameSeconds, -1.0f / 64.0f},
      {"a step as long as the last carries all", true, kFrameSeconds, 0.0f},
      {"a step half as long carries half", true, kFrameSeconds / 2.0f, -0.5f / 64.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InBothForms([&] {
      MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
      GameObject* lower = Weightless(MakeBox("Lower", Vec2(0, 0.999f), Vec2(1, 1), RigidBody2D::kDynamic));
      GameObject* upper = Weightless(MakeBox("Upper", Vec2(0, 1.998f), Vec2(1, 1), RigidBody2D::kDynamic));
      if (c.stepFirst) Step();
      PhysicsWorldInstance->contactManager.FindNewContacts();
      ASSERT_EQ(ContactCount(), 2);
      StoreImpulses(1.0f);
      lower->rigidBody->velocity = Vec2(0, 0);
      upper->rigidBody->velocity = Vec2(0, -1);
      PhysicsWorldInstance->Step(c.dt, 1.0f);
      EXPECT_EQ(upper->rigidBody->velocity.y, c.upperSpeed);
      EXPECT_EQ(upper->rigidBody->velocity.x, 0.0f);
    });
  }
}

// A weightless ball (mass 1) moving (4, -3) lands on a static shape, one
// step after it starts, right above the shape's centre. The normal impulse,
// 3, stops its fall; friction may take up to friction * 3 of its sideways
// speed: circle pairs have friction 1, a box and a circle 0.
TEST_F(StepResults, FrictionOfEachContactKind) {
  const struct {
    bool ground;  // a circle, else a box
    float sideways;
  } cases[] = {{true, 1.0f}, {false, 4.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ground ? "on a circle" : "on a box");
    InBothForms([&] {
      if (c.ground) {
        MakeObject("Ground", Vec2(0, 0), RigidBody2D::kStatic, 1.0f, Circle(0.5f));
      } else {
        MakeBox("Ground", Vec2(0, 0), Vec2(1, 1), RigidBody2D::kStatic);
      }
      GameObject* ball = Weightless(MakeObject("Ball", Vec2(0, 1.01f), RigidBody2D::kDynamic, 1.0f, Circle(0.5f)));
      ball->transform->position.x = -4.0f * kFrameSeconds;
      ball->SyncBounds();
      ball->rigidBody->velocity = Vec2(4, -3);
      int steps = 0;
      while (ball->rigidBody->velocity.y < 0.0f && steps < 10) {
        Step();
        ++steps;
      }
      EXPECT_LT(steps, 10) << "the ball never landed";
      EXPECT_EQ(ball->rigidBody->velocity.y, 0.0f);
      EXPECT_EQ(ball->rigidBody->velocity.x, c.sideways);
    });
  }
}

// The upward push one step gives a weightless box overlapping a static
// floor (10 by 1, top at 0.5). Each of the manifold's two points pushes by
// 0.2 * (separation + 0.005), at most 0.2, and sees the separation the
// point before left; the separations count both skins (0.002).
TEST_F(StepResults, PositionIterationsStopAndCapTheirCorrection) {
  const struct {
    const char* what;
    float size, overlap, push;
  } cases[] = {
      // Separation -0.017: 1 - 0.8^2 of 0.012 in the first iteration, which
      // met -0.017, below -0.015; the second starts at -0.0127 and is the
      // last: 0.012 * (1 - 0.8^4).
      {"a second iteration after a separation below -0.015", 1.0f, 0.015f, 0.0070848f},
      // A 4 by 4 box 1.5 deep: pushes of 0.2, 0.2, 0.2 while 0.2 * (s +
      // 0.005) is below -0.2, then 0.1794, 0.14352, 0.114816, 0.0918528,
      // 0.07348224 over the four iterations.
      {"no push above 0.2", 4.0f, 1.5f, 1.2030710f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InBothForms([&] {
      MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
      const float y = 0.5f + c.size / 2.0f - c.overlap;
      GameObject* box = Weightless(MakeBox("Box", Vec2(0, y), Vec2(c.size, c.size), RigidBody2D::kDynamic));
      Step();
      EXPECT_EQ(box->rigidBody->velocity, Vec2());
      EXPECT_NEAR(box->transform->position.y - y, c.push, 1e-6f);
    });
  }
}

// One entry of the layer matrix, [8][10], keeps layers 8 and 10 apart
// whichever object of the pair is on which.
TEST_F(StepResults, OneEntryOfTheLayerMatrixIgnoresBothOrders) {
  for (const bool floorOnEight : {true, false}) {
    SCOPED_TRACE(floorOnEight ? "floor on 8" : "floor on 10");
    InBothForms([&] {
      CollisionLayerIgnoreMatrix[8][10] = 1;
      GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
      GameObject* box = MakeBox("Box", Vec2(0, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
      floor->m_Layer = floorOnEight ? 8 : 10;
      box->m_Layer = floorOnEight ? 10 : 8;
      Step();
      EXPECT_FALSE(CollisionPairMap.empty());
      EXPECT_EQ(ContactCount(), 0);
    });
  }
}

}  // namespace
}  // namespace physics_test
