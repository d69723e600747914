// One physics step, ours beside Box2D 2.4.1 on the same scenes.
//
// Both worlds are set up alike: gravity (0, -10), dt 1/60, 6 velocity and 4
// position iterations, fixed rotation, mass 1 for every moving body, no
// restitution, friction 0 for boxes and 1 for circles (Box2D mixes
// sqrt(fA * fB), which gives exactly our 0 for box pairs and box-circle
// pairs and our 1 for circle pairs). Box2D's sleeping and continuous
// collision are off, as neither exists in ours. Our step is timed as the
// frame runs it: the world step, then every body's collider bounds.
// (The frame reaches the collider through the object's component list; the
// bench calls it directly.)
//
// Each case builds its scene, runs 600 steps (the quality counters are taken
// there: the contacts and how many of them touch, the largest penetration
// of any two shapes, and for the stacked scenes the drift, the farthest any
// box has moved from where it was put), then times a fixed number of
// further steps. A stacked scene that did not stand in either engine (a
// drift of more than a tenth of its height) is an error, not a time: the
// two would not be doing the same work.
//
// Box2D times parts of its own step with b2Timer, which reads the clock
// with gettimeofday; that is part of its figures here. The bench answers
// gettimeofday itself, passing each call on to the C library, and after the
// timed steps it times further steps in turns with the clock passed on and
// answered at once (with a time that does not move, which only Box2D's
// profile reads): "timer%" is the share of the step the clock reads cost
// (0 for ours, which reads no clock), so a lead that comes from them can be
// told.
#include <box2d/box2d.h>
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "physics/contact.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"
#include "physics/island_batch.h"

namespace {
// The clock reads answered below: passed on to the C library, or answered
// at once (while `free` is set) with a time that never moves.
struct ClockReads {
  bool free = false;
  int64_t calls = 0;
};
ClockReads clockReads;
}  // namespace

// Box2D's library finds this one before the C library's.
extern "C" int gettimeofday(struct timeval* __restrict tv, void* __restrict tz) noexcept {
  using Real = int (*)(struct timeval*, void*);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "gettimeofday"));
  ++clockReads.calls;
  if (!clockReads.free) return real(tv, tz);
  tv->tv_sec = 0;
  tv->tv_usec = 0;
  return 0;
}

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSettleSteps = 600;

struct BodyPlan {
  float x, y;
  float w, h;        // box size, or 2 * radius for a circle
  bool circle;
  bool moving;
  float vx = 0.0f, vy = 0.0f;
  bool floating = false;  // no gravity
};

struct Scene {
  std::vector<BodyPlan> bodies;
  bool stacked = false;  // drift is meaningful
  float height = 0.0f;   // of the tallest stack of boxes
};

void AddStatic(Scene& s, float x, float y, float w, float h) { s.bodies.push_back({x, y, w, h, false, false}); }

// Rows of unit boxes, each row half a box in from the one below and sunk
// 0.001 into it (the lowest into the ground). Rows that only touch would
// start without contacts in ours (boxes at rest that merely touch are not
// paired) and fall, while Box2D's start with theirs and stand: not the same
// scene.
Scene Pyramid(int rows) {
  constexpr float kSunk = 0.001f;
  Scene s;
  s.stacked = true;
  s.height = static_cast<float>(rows);
  AddStatic(s, 0.0f, -0.5f, static_cast<float>(rows) * 2.0f + 20.0f, 1.0f);
  for (int row = 0; row < rows; ++row) {
    const int count = rows - row;
    for (int i = 0; i < count; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * 1.0f;
      const float y = 0.5f + static_cast<float>(row) * (1.0f - kSunk) - kSunk;
      s.bodies.push_back({x, y, 1.0f, 1.0f, false, true});
    }
  }
  return s;
}

// Columns of unit boxes on steps of terrain of differing heights.
Scene Stack(int boxes) {
  Scene s;
  s.stacked = true;
  const int columns = 25;
  const int perColumn = boxes / columns;
  s.height = static_cast<float>(perColumn);
  for (int c = 0; c < columns; ++c) {
    const float x = static_cast<float>(c) * 3.0f;
    const float ground = static_cast<float>((c * 7) % 5) * 0.5f;  // top of this step
    AddStatic(s, x, ground - 1.0f, 3.0f, 2.0f);
    for (int k = 0; k < perColumn; ++k) {
      s.bodies.push_back({x, ground + 0.5f + static_cast<float>(k), 1.0f, 1.0f, false, true});
    }
  }
  return s;
}

// Circles dropped from a lattice into a bowl of static boxes.
Scene Rain(int circles) {
  Scene s;
  const float width = 40.0f;
  AddStatic(s, 0.0f, -0.5f, width, 1.0f);
  for (int step = 0; step < 6; ++step) {
    const float inset = width * 0.5f - static_cast<float>(step) * 1.0f;
    const float y = static_cast<float>(step) * 1.0f + 0.5f;
    AddStatic(s, -inset, y, 2.0f, 1.0f);
    AddStatic(s, inset, y, 2.0f, 1.0f);
  }
  AddStatic(s, -width * 0.5f - 1.0f, 15.0f, 2.0f, 30.0f);
  AddStatic(s, width * 0.5f + 1.0f, 15.0f, 2.0f, 30.0f);
  const int perRow = 50;
  for (int i = 0; i < circles; ++i) {
    const float x = (static_cast<float>(i % perRow) - perRow * 0.5f) * 0.7f + ((i / perRow) % 2) * 0.2f;
    const float y = 8.0f + static_cast<float>(i / perRow) * 0.8f;
    s.bodies.push_back({x, y, 0.5f, 0.5f, true, true});
  }
  return s;
}

// Bodies far apart drifting slowly without gravity: no contacts, all
// search.
Scene Sparse(int count) {
  Scene s;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> speed(-0.5f, 0.5f);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    BodyPlan b{static_cast<float>(i % side) * 8.0f, static_cast<float>(i / side) * 8.0f, 1.0f, 1.0f, i % 2 == 1,
               true};
    b.vx = speed(random);
    b.vy = speed(random);
    b.floating = true;
    s.bodies.push_back(b);
  }
  return s;
}

Scene Build(const std::string& name, int size) {
  if (name == "pyramid") return Pyramid(size == 5050 ? 100 : 20);
  if (name == "stack") return Stack(size);
  if (name == "rain") return Rain(size);
  return Sparse(size);
}

int MovingCount(const Scene& s) {
  return static_cast<int>(std::count_if(s.bodies.begin(), s.bodies.end(), [](const BodyPlan& b) { return b.moving; }));
}

struct Placed {
  float x, y, w, h;
  bool circle;
  bool moving;
};

// The deepest overlap of any two shapes (boxes by their boxes, circles by
// their radii), found by a sweep along x.
float LargestPenetration(std::vector<Placed> shapes) {
  std::sort(shapes.begin(), shapes.end(), [](const Placed& a, const Placed& b) { return a.x - a.w / 2 < b.x - b.w / 2; });
  float deepest = 0.0f;
  for (size_t i = 0; i < shapes.size(); ++i) {
    const Placed& a = shapes[i];
    for (size_t j = i + 1; j < shapes.size(); ++j) {
      const Placed& b = shapes[j];
      if (b.x - b.w / 2 > a.x + a.w / 2) break;
      if (!a.moving && !b.moving) continue;
      const float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
      float depth = 0.0f;
      if (a.circle && b.circle) {
        depth = (a.w + b.w) / 2 - std::sqrt(dx * dx + dy * dy);
      } else if (!a.circle && !b.circle) {
        depth = std::min((a.w + b.w) / 2 - dx, (a.h + b.h) / 2 - dy);
      } else {
        const Placed& c = a.circle ? a : b;
        const Placed& box = a.circle ? b : a;
        const float qx = std::max(std::fabs(c.x - box.x) - box.w / 2, 0.0f);
        const float qy = std::max(std::fabs(c.y - box.y) - box.h / 2, 0.0f);
        if (qx == 0.0f && qy == 0.0f) {
          depth = c.w / 2 + std::min(box.w / 2 - std::fabs(c.x - box.x), box.h / 2 - std::fabs(c.y - box.y));
        } else {
          depth = c.w / 2 - std::sqrt(qx * qx + qy * qy);
        }
      }
      deepest = std::max(deepest, depth);
    }
  }
  return deepest;
}

float Drift(const Scene& s, const std::vector<Placed>& now) {
  float drift = 0.0f;
  for (size_t i = 0; i < s.bodies.size(); ++i) {
    if (!s.bodies[i].moving) continue;
    drift = std::max(drift, std::hypot(now[i].x - s.bodies[i].x, now[i].y - s.bodies[i].y));
  }
  return drift;
}

struct Settled {
  std::vector<Placed> shapes;
  int contacts = 0;
  int touching = 0;
};

void Report(benchmark::State& state, const Scene& s, const Settled& settled) {
  state.counters["bodies"] = MovingCount(s);
  state.counters["contacts"] = settled.contacts;
  state.counters["touching"] = settled.touching;
  state.counters["penetration"] = LargestPenetration(settled.shapes);
  if (s.stacked) state.counters["drift"] = Drift(s, settled.shapes);
}

// Ours: a Factory and a PhysicsWorld of the scene's objects.
class OurWorld {
 public:
  explicit OurWorld(const Scene& s) {
    GameTime.dt = kDt;
    GameTime.timeScale = 1.0f;
    CameraState = CameraStateRecord{};
    factory_ = std::make_unique<Factory>();
    FactoryInstance = factory_.get();
    world_ = std::make_unique<PhysicsWorld>(Vec2(0.0f, -10.0f));
    PhysicsWorldInstance = world_.get();
    factory_->SetContactCleaner(world_.get());
    for (const BodyPlan& b : s.bodies) {
      GameObject* o = factory_->CreateEmptyObject();
      o->objectNumber = factory_->objectCounter - 1;
      o->m_IsActive = 1;
      o->transform->position = Vec2(b.x, b.y);
      auto* body = new RigidBody2D();
      body->SetBodyType(b.moving ? RigidBody2D::kDynamic : RigidBody2D::kStatic);
      body->SetMass(1.0f);
      body->m_GravityScale = b.moving && !b.floating ? 1.0f : 0.0f;
      body->velocity = Vec2(b.vx, b.vy);
      o->components["Rigidbody2D"] = body;
      body->CacheInto(*o);
      Collider2D* collider = nullptr;
      if (b.circle) {
        auto* circle = new CircleCollider2D();
        circle->m_Radius = b.w / 2;
        collider = circle;
        o->components["CircleCollider2D"] = circle;
      } else {
        auto* box = new BoxCollider2D();
        box->Deserialize("m_Size", "m_Size: {x: " + std::to_string(b.w) + ", y: " + std::to_string(b.h) + "}");
        collider = box;
        o->components["BoxCollider2D"] = box;
      }
      collider->CacheInto(*o);
      o->SyncBounds();
      objects_.push_back(o);
    }
  }
  ~OurWorld() {
    factory_.reset();
    FactoryInstance = nullptr;
    world_.reset();
    PhysicsWorldInstance = nullptr;
  }

  void Step() {
    world_->Step(kDt, 1.0f);
    // What the frame's SyncBounds does for a body: its collider's bounds.
    for (GameObject* o : factory_->liveObjects) {
      if (o->rigidBody && o->collider) o->collider->UpdateBounds(*o->transform);
    }
  }

  Settled Now(const Scene& s) const {
    Settled out;
    for (size_t i = 0; i < objects_.size(); ++i) {
      const Vec2 p = objects_[i]->transform->position;
      out.shapes.push_back({p.x, p.y, s.bodies[i].w, s.bodies[i].h, s.bodies[i].circle, s.bodies[i].moving});
    }
    out.contacts = world_->contactManager.contactCount;
    for (Contact* c = world_->contactManager.contactList; c; c = c->next) out.touching += c->IsTouching() ? 1 : 0;
    return out;
  }

 private:
  std::unique_ptr<Factory> factory_;
  std::unique_ptr<PhysicsWorld> world_;
  std::vector<GameObject*> objects_;
};

class Box2dWorld {
 public:
  explicit Box2dWorld(const Scene& s) : world_(b2Vec2(0.0f, -10.0f)) {
    world_.SetAllowSleeping(false);
    world_.SetContinuousPhysics(false);
    for (const BodyPlan& b : s.bodies) {
      b2BodyDef def;
      def.type = b.moving ? b2_dynamicBody : b2_staticBody;
      def.position.Set(b.x, b.y);
      def.fixedRotation = true;
      def.linearVelocity.Set(b.vx, b.vy);
      def.gravityScale = b.moving && !b.floating ? 1.0f : 0.0f;
      b2Body* body = world_.CreateBody(&def);
      b2FixtureDef fixture;
      b2PolygonShape box;
      b2CircleShape circle;
      if (b.circle) {
        circle.m_radius = b.w / 2;
        fixture.shape = &circle;
        fixture.density = 1.0f / (b2_pi * circle.m_radius * circle.m_radius);
        fixture.friction = 1.0f;
      } else {
        box.SetAsBox(b.w / 2, b.h / 2);
        fixture.shape = &box;
        fixture.density = 1.0f / (b.w * b.h);
        fixture.friction = 0.0f;
      }
      fixture.restitution = 0.0f;
      body->CreateFixture(&fixture);
      bodies_.push_back(body);
    }
  }
  void Step() { world_.Step(kDt, 6, 4); }
  Settled Now(const Scene& s) {
    Settled out;
    for (size_t i = 0; i < bodies_.size(); ++i) {
      const b2Vec2 p = bodies_[i]->GetPosition();
      out.shapes.push_back({p.x, p.y, s.bodies[i].w, s.bodies[i].h, s.bodies[i].circle, s.bodies[i].moving});
    }
    out.contacts = world_.GetContactCount();
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) out.touching += c->IsTouching() ? 1 : 0;
    return out;
  }

 private:
  b2World world_;
  std::vector<b2Body*> bodies_;
};

// The share of the world's step spent reading the clock: runs of further
// steps timed in turns with the clock passed on and answered at once, the
// quickest run of each kind compared (the least disturbed by the rest of
// the machine). 0 when the step reads no clock.
template <typename World>
double ClockShare(World& world) {
  using Clock = std::chrono::steady_clock;
  constexpr int kRounds = 12, kSteps = 4;
  Clock::duration passed = Clock::duration::max(), answered = Clock::duration::max();
  clockReads = ClockReads{};
  for (int round = 0; round < kRounds; ++round) {
    for (const bool free : {false, true}) {
      clockReads.free = free;
      const Clock::time_point start = Clock::now();
      for (int i = 0; i < kSteps; ++i) world.Step();
      Clock::duration& quickest = free ? answered : passed;
      quickest = std::min(quickest, Clock::now() - start);
      if (clockReads.calls == 0) return 0.0;
    }
  }
  clockReads.free = false;
  if (passed.count() <= 0) return 0.0;
  return 1.0 - static_cast<double>(answered.count()) / static_cast<double>(passed.count());
}

template <typename World>
void Run(benchmark::State& state, const std::string& scene, int size) {
  const Scene s = Build(scene, size);
  World world(s);
  for (int i = 0; i < kSettleSteps; ++i) world.Step();
  const Settled settled = world.Now(s);
  if (s.stacked && Drift(s, settled.shapes) > 0.1f * s.height) {
    state.SkipWithError(("the scene fell (drift " + std::to_string(Drift(s, settled.shapes)) + ")").c_str());
    for (auto _ : state) {
    }
    return;
  }
  const IslandBatchTally before = IslandBatchCounts();
  for (auto _ : state) world.Step();
  Report(state, s, settled);
  if (std::is_same<World, OurWorld>::value && state.iterations() > 0) {
    // The solver's passes per step (see physics/island_batch.h): the
    // constraint updates of the velocity passes and the longest chain of
    // them that must run one after another ("depth"), the same of the
    // position passes, and how often a layout was made anew.
    const IslandBatchTally& now = IslandBatchCounts();
    const double steps = static_cast<double>(state.iterations());
    state.counters["updates"] = static_cast<double>(now.velocityUpdates - before.velocityUpdates) / steps;
    state.counters["depth"] = static_cast<double>(now.velocityDepth - before.velocityDepth) / steps;
    state.counters["posUpdates"] = static_cast<double>(now.positionUpdates - before.positionUpdates) / steps;
    state.counters["posDepth"] = static_cast<double>(now.positionDepth - before.positionDepth) / steps;
    state.counters["layouts"] = static_cast<double>(now.layouts - before.layouts) / steps;
    state.counters["handedBack"] = static_cast<double>(now.handedBack - before.handedBack) / steps;
  }
  state.counters["timer%"] = 100.0 * ClockShare(world);
}

void Register(const std::string& scene, int size, int iterations) {
  benchmark::RegisterBenchmark(("ours/" + scene + "/" + std::to_string(size)).c_str(),
                               [scene, size](benchmark::State& st) { Run<OurWorld>(st, scene, size); })
      ->Iterations(iterations)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("box2d/" + scene + "/" + std::to_string(size)).c_str(),
                               [scene, size](benchmark::State& st) { Run<Box2dWorld>(st, scene, size); })
      ->Iterations(iterations)
      ->Unit(benchmark::kMicrosecond);
}

const bool registered = [] {
  Register("pyramid", 210, 1000);
  Register("pyramid", 5050, 200);
  Register("stack", 1000, 500);
  Register("rain", 1000, 500);
  Register("sparse", 100, 2000);
  Register("sparse", 1000, 1000);
  Register("sparse", 10000, 200);
  return true;
}();

}  // namespace
