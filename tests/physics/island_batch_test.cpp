// The fast step against the described one: islands found on the body
// table and solved all together in an order of their own, against islands
// found along the edge lists and solved one by one, constraint by
// constraint. Random piles of boxes and circles stepped both ways, every
// body and every contact impulse compared to the bit after every step.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <sstream>

#include "physics/contact.h"
#include "physics/island.h"
#include "physics/island_batch.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct PileSettings {
  uint32_t seed;
  int bodies;
  int steps;
  bool wild;  // infinite and NaN velocities now and then
};

class BatchComparison : public PhysicsWorldFixture {
 protected:
  void TearDown() override {
    IslandSolverPasses = IslandPasses::kWaves;
    IslandSearchPath = IslandSearch::kLinks;
    PhysicsWorldFixture::TearDown();
  }

  std::vector<std::string> Run(const PileSettings& settings, IslandPasses passes) {
    FreshWorld();
    IslandSolverPasses = passes;
    IslandSearchPath = passes == IslandPasses::kWaves ? IslandSearch::kLinks : IslandSearch::kEdgeLists;
    GameTime.timeScale = 1.0f;

    std::mt19937 random(settings.seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };

    // A floor with walls, a few static ledges (one moving as gameplay moves
    // statics, one holding negative zeros), kinematic sliders, then piles.
    MakeBox("floor", Vec2(0, -0.5f), Vec2(40, 1), RigidBody2D::kStatic);
    MakeBox("wallL", Vec2(-20, 10), Vec2(1, 20), RigidBody2D::kStatic);
    MakeBox("wallR", Vec2(20, 10), Vec2(1, 20), RigidBody2D::kStatic);
    GameObject* ledge = MakeBox("ledge", Vec2(-8, 4), Vec2(6, 0.5f), RigidBody2D::kStatic);
    ledge->rigidBody->velocity = Vec2(-0.0f, -0.0f);
    GameObject* drifting = MakeBox("drift", Vec2(8, 3), Vec2(5, 0.5f), RigidBody2D::kStatic);
    drifting->rigidBody->velocity = Vec2(0.5f, 0.0f);
    GameObject* slider = MakeBox("slider", Vec2(0, 6), Vec2(4, 0.5f), RigidBody2D::kKinematic);
    slider->rigidBody->m_GravityScale = 0.0f;
    slider->rigidBody->velocity = Vec2(1.0f, 0.0f);
    MakeBox("player", Vec2(2, 9), Vec2(0.8f, 1.6f), RigidBody2D::kDynamic, 1.0f, "PLAYER");

    for (int i = 0; i < settings.bodies; ++i) {
      const int column = i % 12;
      const int row = i / 12;
      const Vec2 p(-15.0f + static_cast<float>(column) * 2.5f + uniform(-0.3f, 0.3f),
                   0.5f + static_cast<float>(row) * 1.1f + uniform(0.0f, 0.2f));
      const std::string name = "b" + std::to_string(i);
      GameObject* o = nullptr;
      if (chance(0.7f)) {
        o = MakeObject(name, p, RigidBody2D::kDynamic, uniform(0.2f, 5.0f),
                       Box(uniform(0.5f, 2.0f), uniform(0.5f, 1.0f), chance(0.03f)));
      } else {
        o = MakeObject(name, p, RigidBody2D::kDynamic, uniform(0.2f, 5.0f), Circle(uniform(0.25f, 0.6f)));
      }
      o->rigidBody->velocity = Vec2(uniform(-1, 1), uniform(-1, 0));
    }

    std::vector<std::string> trace;
    for (int step = 0; step < settings.steps; ++step) {
      std::vector<GameObject*>& live = FactoryInstance->liveObjects;
      if (step == settings.steps / 3) GameTime.timeScale = 0.1f;
      if (step == settings.steps / 2) GameTime.timeScale = 1.0f;
      if (chance(0.1f)) {
        GameObject* o = live[random() % live.size()];
        if (o->rigidBody && !o->rigidBody->IsStatic()) o->rigidBody->velocity = Vec2(uniform(-20, 20), uniform(-5, 20));
      }
      if (settings.wild && chance(0.05f)) {
        GameObject* o = live[random() % live.size()];
        const float v = chance(0.5f) ? std::numeric_limits<float>::infinity() : std::nanf("");
        if (o->rigidBody) o->rigidBody->velocity = Vec2(chance(0.5f) ? v : 0.0f, v);
      }
      if (chance(0.1f)) {
        // Asleep or awake: an inactive body keeps its contacts a while and
        // still joins islands.
        GameObject* o = live[7 + random() % (live.size() - 7)];
        o->m_IsActive = o->m_IsActive ? 0 : 1;
      }
      if (chance(0.05f) && live.size() > 8) {
        live[7 + random() % (live.size() - 7)]->m_IsActive = 0;
        FactoryInstance->DestroyInactiveObjects(false);
      }
      Step();

      std::ostringstream line;
      line << std::hex << "contacts";
      for (Contact* c = PhysicsWorldInstance->contactManager.contactList; c; c = c->next) {
        for (int32_t j = 0; j < c->manifold.pointCount; ++j) {
          line << ' ' << Bits(c->manifold.points[j].normalImpulse) << ',' << Bits(c->manifold.points[j].tangentImpulse);
        }
      }
      line << " bodies";
      for (GameObject* o : live) {
        line << ' ' << Bits(o->transform->position.x) << ',' << Bits(o->transform->position.y);
        if (o->rigidBody) line << ',' << Bits(o->rigidBody->velocity.x) << ',' << Bits(o->rigidBody->velocity.y);
      }
      trace.push_back(line.str());
    }
    return trace;
  }

  // Steps the pile both ways; returns the batches' tally of the second run.
  IslandBatchTally Compare(const PileSettings& settings) {
    const std::vector<std::string> reference = Run(settings, IslandPasses::kInOrder);
    const IslandBatchTally before = IslandBatchCounts();
    const std::vector<std::string> fast = Run(settings, IslandPasses::kWaves);
    IslandBatchTally after = IslandBatchCounts();
    EXPECT_EQ(reference.size(), fast.size());
    for (size_t i = 0; i < reference.size() && i < fast.size(); ++i) {
      if (reference[i] != fast[i]) {
        ADD_FAILURE() << "seed " << settings.seed << ": first difference at step " << i;
        break;
      }
    }
    after.batches -= before.batches;
    after.islands -= before.islands;
    after.handedBack -= before.handedBack;
    after.notFinite -= before.notFinite;
    after.layouts -= before.layouts;
    after.velocityUpdates -= before.velocityUpdates;
    after.velocityDepth -= before.velocityDepth;
    after.positionUpdates -= before.positionUpdates;
    after.positionDepth -= before.positionDepth;
    after.undone -= before.undone;
    return after;
  }
};

TEST_F(BatchComparison, PilesMatchTheOrderedPasses) {
  for (const PileSettings settings : {PileSettings{1, 120, 400, false}, PileSettings{2, 240, 300, false}}) {
    const IslandBatchTally tally = Compare(settings);
    // The batches did the work, many islands at once, with updates
    // overlapping across passes and islands (islands stopping early with
    // the work of a later iteration undone); the static and kinematic
    // bodies did not send islands back.
    EXPECT_GT(tally.batches, settings.steps / 2) << "seed " << settings.seed;
    EXPECT_GT(tally.islands, tally.batches * 3 / 2) << "seed " << settings.seed;
    EXPECT_GT(tally.velocityUpdates, 3 * tally.velocityDepth) << "seed " << settings.seed;
    EXPECT_LT(tally.handedBack * 20, tally.islands + 1) << "seed " << settings.seed;
    EXPECT_GT(tally.positionUpdates, 0) << "seed " << settings.seed;
    EXPECT_GT(tally.positionUpdates, tally.positionDepth) << "seed " << settings.seed;
    EXPECT_GT(tally.undone, 0) << "seed " << settings.seed;
  }
}

// Infinite and NaN velocities make impulses that are not finite; where one
// reaches a body without mass or any result the batch hands the island
// back, and the result is still the ordered one, NaN bits included
// (optimised builds order a NaN's operands differently in the two forms).
TEST_F(BatchComparison, ImpulsesThatAreNotFiniteFallBackExactly) {
  const IslandBatchTally tally = Compare({3, 120, 300, true});
  EXPECT_GT(tally.notFinite, 0);
  EXPECT_GT(tally.handedBack, 0);
  EXPECT_GT(tally.islands, tally.handedBack);
}

}  // namespace
}  // namespace physics_test
