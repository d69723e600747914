// The sweep pair search against the grid search: random scenes stepped once
// with each, every step's pair records, contacts, callbacks and body states
// compared exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>

#include "physics/contact.h"
#include "physics/pair_search.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

struct SceneSettings {
  uint32_t seed;
  int bodies;
  int steps;
  float viewWidth;
  int32_t cellSize;
  // Objects renumbered, copied (sharing their numbers), reordered in the
  // live list, losing and regaining their bodies, changing body types,
  // active flags other than 0 and 1, and tall or far-flung bodies among
  // them.
  bool churn = false;
};

class PairSearchComparison : public PhysicsWorldFixture {
 protected:
  void TearDown() override {
    CollisionPairSearch = PairSearch::kSweep;
    PhysicsWorldFixture::TearDown();
  }

  // Builds the scene of `settings`, steps it with `search` and returns one
  // line per step: records, contacts, callbacks, bodies.
  std::vector<std::string> Run(const SceneSettings& settings, PairSearch search) {
    // A fresh world and store, so both runs start from the same state.
    FreshWorld();
    log.clear();
    CollisionPairSearch = search;
    CameraState.viewWidth = settings.viewWidth;
    CollisionGridCellSize = settings.cellSize;
    next_ = 0;

    std::mt19937 random(settings.seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };
    CollisionLayerIgnoreMatrix[1][2] = 1;
    CollisionLayerIgnoreMatrix[3][3] = 1;

    const float span = settings.viewWidth * 0.6f;
    MakeBox("floor", Vec2(0, -span * 0.5f), Vec2(span * 2, 1), RigidBody2D::kStatic);
    auto spawn = [&]() {
      const Vec2 p(uniform(-span, span), uniform(-span * 0.5f, span));
      const float roll = uniform(0.0f, 1.0f);
      const int32_t type = roll < 0.15f ? RigidBody2D::kStatic : roll < 0.22f ? RigidBody2D::kKinematic
                                                                               : RigidBody2D::kDynamic;
      const bool trigger = chance(0.1f);
      GameObject* o = nullptr;
      const std::string name = "b" + std::to_string(next_++);
      if (chance(0.5f)) {
        o = MakeObject(name, p, type, uniform(0.5f, 3.0f), Box(uniform(0.2f, 2.5f), uniform(0.2f, 2.5f), trigger));
      } else {
        o = MakeObject(name, p, type, uniform(0.5f, 3.0f), Circle(uniform(0.1f, 1.2f), trigger));
      }
      o->m_Layer = static_cast<int32_t>(random() % 4);
      o->rigidBody->velocity = Vec2(uniform(-8, 8), uniform(-8, 8));
      if (chance(0.03f)) o->rigidBody->velocity = Vec2(uniform(-400, 400), uniform(-400, 400));
      Record(o, "r");
    };
    for (int i = 0; i < settings.bodies; ++i) spawn();
    if (settings.churn) {
      for (int i = 0; i < 4; ++i) {
        GameObject* wall = MakeBox("w" + std::to_string(i), Vec2(uniform(-span, span), 0), Vec2(0.5f, span),
                                   i % 2 ? RigidBody2D::kStatic : RigidBody2D::kKinematic);
        wall->rigidBody->m_GravityScale = 0.0f;
        Record(wall, "r");
      }
    }
    std::vector<std::pair<GameObject*, RigidBody2D*>> bodiless;  // bodies taken away, to give back

    std::vector<std::string> trace;
    for (int step = 0; step < settings.steps; ++step) {
      std::vector<GameObject*>& live = FactoryInstance->liveObjects;
      // Bodies come and go, sleep and wake, and get pushed about.
      if (chance(0.3f)) spawn();
      if (chance(0.25f) && live.size() > 2) {
        live[1 + random() % (live.size() - 1)]->m_IsActive = 0;
        // The sweep takes every inactive object, those without a body too.
        bodiless.erase(std::remove_if(bodiless.begin(), bodiless.end(),
                                      [](const auto& b) { return b.first->m_IsActive == 0; }),
                       bodiless.end());
        FactoryInstance->DestroyInactiveObjects(false);
      }
      if (chance(0.2f)) {
        GameObject* o = live[random() % live.size()];
        o->m_IsActive = o->m_IsActive ? 0 : 1;
        if (o->m_IsActive == 0) asleep_.push_back(o->gameObjectName);
      }
      if (chance(0.1f)) {
        GameObject* o = live[random() % live.size()];
        if (o->rigidBody) o->rigidBody->velocity = Vec2(uniform(-60, 60), uniform(-60, 60));
      }
      if (chance(0.05f)) {
        GameObject* o = live[random() % live.size()];
        o->transform->position = Vec2(uniform(-span, span), uniform(-span, span));  // a teleport
      }
      if (settings.churn) Churn(random, span, bodiless);
      log.clear();
      Step();
      // Both searches keep the map's array in strict key order (the sweep
      // by merging what it added and dropping what it erased).
      EXPECT_TRUE(MapIsInKeyOrder()) << "seed " << settings.seed << ", step " << step;

      std::ostringstream line;
      line << "step " << step << " records";
      for (const CollisionPairEntry& e : CollisionPairMap) {
        line << ' ' << e.record.objectA->gameObjectName << '/' << e.record.objectB->gameObjectName << ':'
             << e.record.state;
      }
      line << " contacts";
      for (Contact* c = PhysicsWorldInstance->contactManager.contactList; c; c = c->next) {
        line << ' ' << c->objectA->gameObjectName << '/' << c->objectB->gameObjectName << ':' << c->IsTouching();
        for (int32_t j = 0; j < c->manifold.pointCount; ++j) {
          line << ',' << std::hex << Bits(c->manifold.points[j].normalImpulse) << ','
               << Bits(c->manifold.points[j].tangentImpulse) << std::dec;
        }
      }
      line << " events";
      for (const std::string& e : log) line << ' ' << e;
      line << " bodies";
      for (GameObject* o : live) {
        line << ' ' << o->gameObjectName << std::hex << ':' << Bits(o->transform->position.x) << ','
             << Bits(o->transform->position.y);
        if (o->rigidBody) line << ',' << Bits(o->rigidBody->velocity.x) << ',' << Bits(o->rigidBody->velocity.y);
        line << std::dec;
      }
      trace.push_back(line.str());
      if (search == PairSearch::kSweep) {
        sweptHits_ += LastPairSearchStats().hits;
        usedGrid_ = usedGrid_ || LastPairSearchStats().usedGrid;
      }
    }
    return trace;
  }

  void Churn(std::mt19937& random, float span, std::vector<std::pair<GameObject*, RigidBody2D*>>& bodiless) {
    std::vector<GameObject*>& live = FactoryInstance->liveObjects;
    auto pick = [&]() { return live[1 + random() % (live.size() - 1)]; };
    auto roll = [&](int percent) { return static_cast<int>(random() % 100) < percent; };
    if (roll(8)) {
      // A new number: another object's, one never used, or one above the
      // counter (never paired).
      pick()->objectNumber = static_cast<int64_t>(random() % (FactoryInstance->objectCounter + 3));
    }
    if (roll(6)) {
      GameObject* source = pick();
      const Vec2 at = source->transform->position + Vec2(0.3f, 0.4f);
      GameObject* copy = FactoryInstance->InstantiateCopyAt(*source, at);
      copy->m_Name = copy->gameObjectName = "c" + std::to_string(next_++);  // its recorder came with it
    }
    if (roll(4)) std::rotate(live.begin() + 1, live.begin() + 1 + random() % (live.size() - 1), live.end());
    if (roll(5)) {
      GameObject* o = pick();
      if (o->rigidBody) {
        bodiless.emplace_back(o, o->rigidBody);
        o->rigidBody = nullptr;
      }
    }
    if (!bodiless.empty() && roll(10)) {
      bodiless.back().first->rigidBody = bodiless.back().second;
      bodiless.pop_back();
    }
    if (roll(5)) {
      GameObject* o = pick();
      if (o->rigidBody) o->rigidBody->SetBodyType(static_cast<int32_t>(random() % 3));
    }
    if (roll(3)) pick()->transform->position = Vec2(1e6f, -1e6f * static_cast<float>(random() % 2));
    if (roll(4)) pick()->m_IsActive = 2;  // active, but not exactly 1: never paired
  }

  static bool MapIsInKeyOrder() {
    for (auto it = CollisionPairMap.begin(); it != CollisionPairMap.end(); ++it) {
      if (it + 1 != CollisionPairMap.end() && !(it->Key() < (it + 1)->Key())) return false;
    }
    return true;
  }

  void Compare(const SceneSettings& settings) {
    const std::vector<std::string> reference = Run(settings, PairSearch::kGrid);
    const std::vector<std::string> fast = Run(settings, PairSearch::kSweep);
    ASSERT_EQ(reference.size(), fast.size());
    for (size_t i = 0; i < reference.size(); ++i) {
      ASSERT_EQ(reference[i], fast[i]) << "seed " << settings.seed << ", first difference at step " << i;
    }
    // The scene must exercise what it is meant to.
    EXPECT_GT(sweptHits_, settings.steps) << "seed " << settings.seed;
    EXPECT_NE(reference.back().find(":3"), std::string::npos);  // some record ended
    EXPECT_FALSE(usedGrid_);
  }

  int next_ = 0;
  int64_t sweptHits_ = 0;
  bool usedGrid_ = false;
  std::vector<std::string> asleep_;
};

TEST_F(PairSearchComparison, SweepMatchesTheGridInOneCell) { Compare({1, 200, 200, 30.0f, 128}); }

TEST_F(PairSearchComparison, SweepMatchesTheGridOverManyCells) {
  // Cells of 4 and of 1 unit: pairs across cells that do not touch are never
  // tested, and the cell order decides which object comes first.
  Compare({2, 200, 200, 30.0f, 4});
  Compare({3, 160, 200, 24.0f, 1});
}

TEST_F(PairSearchComparison, SweepMatchesTheGridInACrowd) {
  // Few bodies in little room, many of them overlapping from the start.
  Compare({4, 120, 240, 8.0f, 128});
}

TEST_F(PairSearchComparison, SweepMatchesTheGridWhileObjectsChange) {
  Compare({5, 160, 300, 30.0f, 128, true});
  Compare({6, 160, 300, 24.0f, 3, true});
}

// Pairs near the edge of reach: small and large shapes at every distance,
// heading every way at every speed, one search each with both searches.
TEST_F(PairSearchComparison, EdgeOfReachPairsMatchTheGrid) {
  std::mt19937 random(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  int hits = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    std::vector<GameObject*> made;
    auto shape = [&](float size) -> Collider2D* {
      if (random() % 2) return Circle(size);
      return Box(size, size * uniform(0.2f, 3.0f));
    };
    // A target, and a body heading at it from about as far as it travels in
    // a step (often along an axis, where the reach is tightest).
    const float sizeA = std::pow(10.0f, uniform(-3.0f, 0.5f));
    const float sizeB = std::pow(10.0f, uniform(-3.0f, 0.5f));
    GameObject* a = MakeObject("a", Vec2(uniform(-6, 6), uniform(-6, 6)), RigidBody2D::kStatic, 1.0f, shape(sizeA));
    const float speed = std::pow(10.0f, uniform(-1.0f, 3.0f));
    const float angle = random() % 2 ? static_cast<float>(random() % 4) * 1.5707964f : uniform(0.0f, 6.2831853f);
    const Vec2 heading(std::cos(angle), std::sin(angle));
    const float reach = speed * kFrameSeconds * uniform(0.97f, 1.03f) + (sizeA + sizeB) * uniform(0.3f, 1.05f);
    GameObject* b = MakeObject("b", a->transform->position - heading * reach, RigidBody2D::kDynamic, 1.0f,
                               shape(sizeB));
    b->rigidBody->velocity = heading * speed;
    made = {a, b};
    for (int k = 0; k < 2; ++k) {
      const Vec2 p(uniform(-6, 6), uniform(-6, 6));
      GameObject* o = MakeObject("o", p, RigidBody2D::kDynamic, 1.0f, shape(std::pow(10.0f, uniform(-3.0f, 0.5f))));
      const float v = std::pow(10.0f, uniform(-2.0f, 3.0f));
      const float turn = uniform(0.0f, 6.2831853f);
      o->rigidBody->velocity = Vec2(v * std::cos(turn), v * std::sin(turn));
      made.push_back(o);
    }
    CollisionPairMap.clear();
    SearchPairsWithGrid();
    std::vector<CollisionPairKey> grid;
    for (const CollisionPairEntry& entry : CollisionPairMap) grid.push_back(entry.Key());
    CollisionPairMap.clear();
    SearchPairsWithSweep();
    std::vector<CollisionPairKey> sweep;
    for (const CollisionPairEntry& entry : CollisionPairMap) sweep.push_back(entry.Key());
    ASSERT_EQ(grid, sweep) << "trial " << trial;
    hits += static_cast<int>(grid.size());
    for (GameObject* o : made) o->m_IsActive = 0;
    FactoryInstance->DestroyInactiveObjects(false);
  }
  EXPECT_GT(hits, 300);
}

// A body whose box is not finite (an infinite velocity) is tested against
// every other, as the grid tests it.
TEST_F(PairSearchComparison, InfiniteVelocityIsTestedLikeTheGrid) {
  GameObject* floor = MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* box = MakeBox("Box", Vec2(100, 100), Vec2(1, 1), RigidBody2D::kDynamic);
  for (const float v : {std::numeric_limits<float>::infinity(), std::nanf("")}) {
    box->rigidBody->velocity = Vec2(v, 0);
    CollisionPairMap.clear();
    SearchPairsWithGrid();
    const CollisionPairMapType grid = CollisionPairMap;
    CollisionPairMap.clear();
    SearchPairsWithSweep();
    ASSERT_EQ(CollisionPairMap.size(), grid.size());
    auto b = CollisionPairMap.begin();
    for (auto a = grid.begin(); a != grid.end(); ++a, ++b) {
      EXPECT_EQ(a->Key(), b->Key());
      EXPECT_EQ(a->record.state, b->record.state);
    }
  }
  (void)floor;
}

// A pair recorded in both orders (its objects swapped cells between two
// searches) gets one contact, however the walk over the records is cut up.
// An object listed twice is tested twice by the grid, once against itself;
// the sweep leaves such a search to the grid, also right after a search
// that listed the same objects once.
TEST_F(PairSearchComparison, ObjectListedTwiceIsLeftToTheGrid) {
  MakeBox("Floor", Vec2(0, 0), Vec2(10, 1), RigidBody2D::kStatic);
  GameObject* box = MakeBox("Box", Vec2(0, 0.9f), Vec2(1, 1), RigidBody2D::kDynamic);
  ASSERT_TRUE(SearchPairsWithSweep());
  std::vector<GameObject*>& live = FactoryInstance->liveObjects;
  live.push_back(box);
  CollisionPairMap.clear();
  SearchPairsWithGrid();
  std::vector<CollisionPairKey> grid;
  for (const CollisionPairEntry& entry : CollisionPairMap) grid.push_back(entry.Key());
  CollisionPairMap.clear();
  EXPECT_FALSE(SearchPairsWithSweep());
  EXPECT_TRUE(LastPairSearchStats().usedGrid);
  std::vector<CollisionPairKey> sweep;
  for (const CollisionPairEntry& entry : CollisionPairMap) sweep.push_back(entry.Key());
  EXPECT_EQ(grid, sweep);
  EXPECT_EQ(grid.size(), 2u);  // the floor and the box, and the box and itself
  live.pop_back();
}

using NewContacts = PhysicsWorldFixture;

TEST_F(NewContacts, BothOrdersOfAPairGetOneContact) {
  for (const PairSearch search : {PairSearch::kGrid, PairSearch::kSweep}) {
    CollisionPairMap.clear();
    CollisionPairSearch = search;
    CollisionGridCellSize = 1;
    // Columns of one unit from -30 (the view width) to 0.
    GameObject* a = MakeBox("A", Vec2(-2.5f, 0), Vec2(1.2f, 1.2f), RigidBody2D::kDynamic);
    GameObject* b = MakeBox("B", Vec2(-1.5f, 0), Vec2(1.2f, 1.2f), RigidBody2D::kDynamic);
    ContactManager& contacts = PhysicsWorldInstance->contactManager;
    a->m_IsActive = 0;  // recorded as (B, A), B being in the cell to the right, but no contact yet
    contacts.FindNewContacts();
    EXPECT_EQ(contacts.contactCount, 0);
    a->m_IsActive = 1;
    a->transform->position = Vec2(-0.5f, 0);  // now A is to the right: (A, B) too
    a->SyncBounds();
    contacts.FindNewContacts();
    EXPECT_EQ(CollisionPairMap.count(CollisionPairKey(*a, *b)), 1u);
    EXPECT_EQ(CollisionPairMap.count(CollisionPairKey(*b, *a)), 1u);
    EXPECT_EQ(contacts.contactCount, 1);
    a->m_IsActive = b->m_IsActive = 0;
    FactoryInstance->DestroyInactiveObjects(false);
    EXPECT_EQ(contacts.contactCount, 0);
  }
  CollisionPairSearch = PairSearch::kSweep;
}

}  // namespace
}  // namespace physics_test
