// The step on its arrays (body table, contact array, islands solved as a
// batch) against the described step (grid search, edge-list islands,
// ordered passes) while the objects change under it: behaviours that, when
// told of a contact, make and destroy objects, switch triggers and body
// types, take bodies away, swap colliders, move and stop bodies and rename
// the player; and between steps deactivations, sweeps, scene clears, body
// types and colliders changed, bodies given back, the live list turned
// round. Every body, contact, impulse and event compared to the bit after
// every step.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>

#include "physics/contact.h"
#include "physics/island.h"
#include "physics/island_batch.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// What a told behaviour may do, drawn from the run's own random source (the
// same in both runs while their events are the same).
struct Mischief {
  std::mt19937* random = nullptr;
  std::function<void(const Vec2&)> spawn;  // a new body there
  // Bodies taken away, by their object's handle id, to give back.
  std::vector<std::pair<uint64_t, RigidBody2D*>>* bodiless = nullptr;
  bool destroys = false;  // may destroy the other object, which ends the step
  int done[11] = {};      // how often each kind of mischief was done
};

class Meddler : public MonoBehaviour {
  MW_BEHAVIOUR(Meddler)

 public:
  explicit Meddler(Mischief* mischief = nullptr, std::vector<std::string>* log = nullptr)
      : MonoBehaviour("Meddler"), mischief_(mischief), log_(log) {}
  void OnCollisionEnter(GameObject* o) override { Act("CollisionEnter", o); }
  void OnCollisionStay(GameObject* o) override { Act("CollisionStay", o); }
  void OnCollisionExit(GameObject* o) override { Act("CollisionExit", o); }
  void OnTriggerEnter(GameObject* o) override { Act("TriggerEnter", o); }
  void OnTriggerStay(GameObject* o) override { Act("TriggerStay", o); }
  void OnTriggerExit(GameObject* o) override { Act("TriggerExit", o); }

 private:
  void Act(const char* what, GameObject* other) {
    if (log_) log_->push_back(owner->gameObjectName + ":" + what + ":" + other->gameObjectName);
    if (!mischief_) return;
    std::mt19937& random = *mischief_->random;
    const int roll = static_cast<int>(random() % 1000);
    GameObject* self = owner;
    int kind = -1;
    if (roll < 40) {
      if (other->rigidBody) other->rigidBody->velocity = Vec2(static_cast<float>(random() % 21) - 10.0f, 6.0f);
      kind = 0;
    } else if (roll < 60) {
      if (self->collider) self->collider->m_IsTrigger = self->collider->m_IsTrigger ? 0 : 1;
      kind = 1;
    } else if (roll < 80) {
      if (self->rigidBody) self->rigidBody->SetBodyType(static_cast<int32_t>(random() % 3));
      kind = 2;
    } else if (roll < 95) {
      self->m_TagString = self->m_TagString == "PLAYER" ? "" : "PLAYER";
      kind = 3;
    } else if (roll < 125) {
      mischief_->spawn(self->transform->position + Vec2(0.2f, 1.5f));
      kind = 4;
    } else if (roll < 140) {
      other->m_IsActive = other->m_IsActive ? 0 : 1;
      kind = 5;
    } else if (roll < 150) {
      if (self->rigidBody) {
        mischief_->bodiless->emplace_back(self->Uid(), self->rigidBody);
        self->rigidBody = nullptr;
        kind = 6;
      }
    } else if (roll < 165) {
      SwapCollider(*self);
      kind = 7;
    } else if (roll < 175) {
      other->transform->position = other->transform->position + Vec2(0.0f, 0.3f);
      kind = 8;
    } else if (roll < 180) {
      if (other->rigidBody) other->rigidBody->velocity = Vec2(-0.0f, -0.0f);
      kind = 9;
    } else if (roll < 185 && mischief_->destroys && other->gameObjectName != "floor") {
      FactoryInstance->DestroyObject(other);
      kind = 10;
    }
    if (kind >= 0) ++mischief_->done[kind];
  }

 public:
  // A box becomes a circle and a circle a box, keeping the base fields as
  // the editor does.
  static void SwapCollider(GameObject& o) {
    Collider2D* old = o.collider;
    if (!old) return;
    Collider2D* shape = nullptr;
    if (old->IsBox()) {
      auto* circle = new CircleCollider2D();
      circle->m_Radius = 0.4f;
      shape = circle;
    } else {
      auto* box = new BoxCollider2D();
      box->Deserialize("m_Size", "m_Size: {x: 0.8, y: 0.8}");
      shape = box;
    }
    shape->AssignBase(*old);
    for (auto it = o.components.begin(); it != o.components.end(); ++it) {
      if (it->second == old) {
        o.components.erase(it);
        break;
      }
    }
    delete old;
    o.collider = nullptr;
    o.components[shape->IsBox() ? "BoxCollider2D" : "CircleCollider2D"] = shape;
    shape->CacheInto(o);
  }

 private:
  Mischief* mischief_;
  std::vector<std::string>* log_;
};

struct MischiefSettings {
  uint32_t seed;
  int bodies;
  int steps;
  bool destroys;  // behaviours destroy objects mid-step
};

class StepArrays : public PhysicsWorldFixture {
 protected:
  void TearDown() override {
    CollisionPairSearch = PairSearch::kSweep;
    IslandSearchPath = IslandSearch::kLinks;
    IslandSolverPasses = IslandPasses::kWaves;
    PhysicsWorldFixture::TearDown();
  }

  std::vector<std::string> Run(const MischiefSettings& settings, bool fast) {
    FreshWorld();
    CollisionPairSearch = fast ? PairSearch::kSweep : PairSearch::kGrid;
    IslandSearchPath = fast ? IslandSearch::kLinks : IslandSearch::kEdgeLists;
    IslandSolverPasses = fast ? IslandPasses::kWaves : IslandPasses::kInOrder;
    GameTime.timeScale = 1.0f;
    log.clear();
    next_ = 0;
    events_ = 0;

    std::mt19937 random(settings.seed);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };
    std::vector<std::pair<uint64_t, RigidBody2D*>> bodiless;
    Mischief mischief;
    mischief.random = &random;
    mischief.bodiless = &bodiless;
    mischief.destroys = settings.destroys;
    auto meddle = [&](GameObject* o) {
      auto* m = new Meddler(&mischief, &log);
      m->owner = o;
      m->id = "m";
      o->behaviours["m"] = m;
    };
    auto body = [&](const Vec2& p) {
      const std::string name = "b" + std::to_string(next_++);
      GameObject* o = chance(0.6f) ? MakeObject(name, p, RigidBody2D::kDynamic, uniform(0.5f, 2.0f),
                                                Box(uniform(0.5f, 1.5f), uniform(0.5f, 1.0f), chance(0.05f)))
                                   : MakeObject(name, p, RigidBody2D::kDynamic, uniform(0.5f, 2.0f),
                                                Circle(uniform(0.3f, 0.6f), chance(0.05f)));
      o->rigidBody->velocity = Vec2(uniform(-1, 1), uniform(-1, 0));
      if (chance(0.6f)) meddle(o);
      return o;
    };
    mischief.spawn = [&](const Vec2& p) { body(p); };
    auto ground = [&] {
      GameObject* floor = MakeBox("floor", Vec2(0, -0.5f), Vec2(40, 1), RigidBody2D::kStatic);
      meddle(floor);
      GameObject* ledge = MakeBox("ledge", Vec2(-6, 3), Vec2(6, 0.5f), RigidBody2D::kStatic);
      ledge->rigidBody->velocity = Vec2(0.25f, 0.0f);  // moved by every island that reaches it
    };
    ground();
    for (int i = 0; i < settings.bodies; ++i) {
      body(Vec2(-12.0f + static_cast<float>(i % 10) * 2.5f, 0.6f + static_cast<float>(i / 10) * 1.2f));
    }

    std::vector<std::string> trace;
    for (int step = 0; step < settings.steps; ++step) {
      std::vector<GameObject*>& live = FactoryInstance->liveObjects;
      if (live.empty()) ground();
      auto pick = [&]() { return live[random() % live.size()]; };
      if (chance(0.15f)) {
        GameObject* o = pick();
        o->m_IsActive = o->m_IsActive ? 0 : 1;
      }
      if (chance(0.05f)) FactoryInstance->DestroyInactiveObjects(false);
      if (chance(0.05f)) {
        GameObject* o = pick();
        if (o->rigidBody && o->gameObjectName != "floor") o->rigidBody->SetBodyType(static_cast<int32_t>(random() % 3));
      }
      if (chance(0.04f)) Meddler::SwapCollider(*pick());
      if (!bodiless.empty() && chance(0.2f)) {
        // Given back, unless the object went in the meantime (its body with
        // it).
        if (GameObject* o = FactoryInstance->FindByUid(bodiless.back().first)) o->rigidBody = bodiless.back().second;
        bodiless.pop_back();
      }
      if (chance(0.03f)) std::rotate(live.begin(), live.begin() + static_cast<std::ptrdiff_t>(random() % live.size()), live.end());
      if (chance(0.1f)) body(Vec2(uniform(-10, 10), 8.0f));
      if (step > 0 && step % 97 == 0) {
        // A scene cleared: most objects go with every contact and record,
        // new ones come.
        for (GameObject* o : live) {
          if (chance(0.7f)) o->m_IsActive = 0;
        }
        bool floorKept = false;
        for (GameObject* o : live) floorKept = floorKept || (o->gameObjectName == "floor" && o->m_IsActive);
        FactoryInstance->DestroyInactiveObjects(true);
        if (!floorKept) ground();
        for (int i = 0; i < 10; ++i) body(Vec2(uniform(-10, 10), uniform(1, 6)));
      }
      log.clear();
      Step();

      std::ostringstream line;
      line << std::hex << "step " << step << " bodies";
      for (GameObject* o : FactoryInstance->liveObjects) {
        line << ' ' << o->gameObjectName << ':' << o->m_IsActive << ':' << Bits(o->transform->position.x) << ','
             << Bits(o->transform->position.y) << ',' << Bits(o->body.angleRad);
        if (o->rigidBody) {
          line << ',' << Bits(o->rigidBody->velocity.x) << ',' << Bits(o->rigidBody->velocity.y) << ','
               << o->rigidBody->m_BodyType;
        }
      }
      line << " contacts";
      for (Contact* c = PhysicsWorldInstance->contactManager.contactList; c; c = c->next) {
        line << ' ' << c->objectA->gameObjectName << '/' << c->objectB->gameObjectName << ':' << c->IsTouching()
             << c->began << ':' << c->manifold.pointCount;
        for (int32_t j = 0; j < c->manifold.pointCount; ++j) {
          line << ',' << Bits(c->manifold.points[j].normalImpulse) << ',' << Bits(c->manifold.points[j].tangentImpulse);
        }
      }
      line << " events";
      for (const std::string& e : log) line << ' ' << e;
      events_ += log.size();
      trace.push_back(line.str());
    }
    for (int k = 0; k < 11; ++k) done_[k] = mischief.done[k];
    return trace;
  }

  void Compare(const MischiefSettings& settings) {
    const std::vector<std::string> reference = Run(settings, false);
    const IslandBatchTally before = IslandBatchCounts();
    const std::vector<std::string> fast = Run(settings, true);
    ASSERT_EQ(reference.size(), fast.size());
    for (size_t i = 0; i < reference.size(); ++i) {
      ASSERT_EQ(reference[i], fast[i]) << "seed " << settings.seed << ", first difference at step " << i;
    }
    // The scene did what it is for: behaviours told and meddling in every
    // way, islands batched.
    EXPECT_GT(events_, static_cast<size_t>(settings.steps) * 2);
    for (int k = 0; k < (settings.destroys ? 11 : 10); ++k) EXPECT_GT(done_[k], 0) << "mischief " << k;
    EXPECT_GT(IslandBatchCounts().batches - before.batches, settings.steps / 2);
  }

  int next_ = 0;
  size_t events_ = 0;
  int done_[11] = {};
};

TEST_F(StepArrays, ObjectsChangingUnderTheStepMatchTheDescribedStep) {
  Compare({11, 60, 400, false});
  Compare({12, 90, 300, false});
}

// A behaviour destroying an object ends that step at once; the next step
// starts from whatever the arrays must gather again.
TEST_F(StepArrays, ObjectsDestroyedByCallbacksMatchTheDescribedStep) { Compare({13, 60, 400, true}); }

}  // namespace
}  // namespace physics_test
