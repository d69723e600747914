// PhysicsWorldFixture: a Factory and a PhysicsWorld of their own, objects
// built in code, and steps run as the frame runs them (step, then the
// bounds of every body brought to its transform).
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/camera_state.h"
#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/physics_world.h"
#include "physics/rigid_body.h"

namespace physics_test {

// A float's bits, for traces that must match exactly.
inline uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// Appends "<object>:<event>:<other>" for every callback it receives.
class Recorder : public MonoBehaviour {
  MW_BEHAVIOUR(Recorder)

 public:
  explicit Recorder(std::vector<std::string>* log = nullptr) : MonoBehaviour("Recorder"), log_(log) {}
  void OnCollisionEnter(GameObject* o) override { Note("CollisionEnter", o); }
  void OnCollisionStay(GameObject* o) override { Note("CollisionStay", o); }
  void OnCollisionExit(GameObject* o) override { Note("CollisionExit", o); }
  void OnTriggerEnter(GameObject* o) override { Note("TriggerEnter", o); }
  void OnTriggerStay(GameObject* o) override { Note("TriggerStay", o); }
  void OnTriggerExit(GameObject* o) override { Note("TriggerExit", o); }

 private:
  void Note(const char* what, GameObject* other) {
    if (log_) log_->push_back(owner->gameObjectName + ":" + id + ":" + what + ":" + other->gameObjectName);
  }
  std::vector<std::string>* log_;
};

class PhysicsWorldFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFactory_ = FactoryInstance;
    savedWorld_ = PhysicsWorldInstance;
    savedTime_ = GameTime;
    savedCamera_ = CameraState;
    savedCellSize_ = CollisionGridCellSize;
    GameTime.dt = kFrameSeconds;
    GameTime.timeScale = 1.0f;
    CameraState = CameraStateRecord{};
    NewWorld();
  }

  // A store and a world of their own, the world told of the objects' ends.
  static void NewWorld() {
    FactoryInstance = new Factory();
    PhysicsWorldInstance = new PhysicsWorld(Vec2(0.0f, -10.0f));
    FactoryInstance->SetContactCleaner(PhysicsWorldInstance);
  }

  // The current store and world ended (the objects' contacts through the
  // world first) and fresh ones in their place.
  static void FreshWorld() {
    delete FactoryInstance;
    FactoryInstance = nullptr;
    delete PhysicsWorldInstance;
    NewWorld();
  }

  void TearDown() override {
    delete FactoryInstance;  // ends the objects' contacts through the world first
    FactoryInstance = nullptr;
    delete PhysicsWorldInstance;
    FactoryInstance = savedFactory_;
    PhysicsWorldInstance = savedWorld_;
    GameTime = savedTime_;
    CameraState = savedCamera_;
    CollisionGridCellSize = savedCellSize_;
  }

  GameObject* MakeObject(const std::string& name, Vec2 position, int32_t bodyType, float mass, Collider2D* collider,
                         const std::string& tag = "") {
    GameObject* o = FactoryInstance->CreateEmptyObject();
    o->objectNumber = FactoryInstance->objectCounter - 1;
    o->m_Name = o->gameObjectName = name;
    o->m_TagString = tag;
    o->m_IsActive = 1;
    o->transform->position = position;
    if (bodyType >= 0) {
      auto* body = new RigidBody2D();
      body->SetBodyType(bodyType);
      body->SetMass(mass);
      body->m_GravityScale = bodyType == RigidBody2D::kStatic ? 0.0f : 1.0f;
      o->components["Rigidbody2D"] = body;
      body->CacheInto(*o);
    }
    if (collider) {
      o->components[collider->IsBox() ? "BoxCollider2D" : "CircleCollider2D"] = collider;
      collider->CacheInto(*o);
    }
    o->SyncBounds();
    return o;
  }

  static BoxCollider2D* Box(float w, float h, bool trigger = false) {
    auto* box = new BoxCollider2D();
    box->Deserialize("m_Size", "m_Size: {x: " + std::to_string(w) + ", y: " + std::to_string(h) + "}");
    box->m_IsTrigger = trigger ? 1 : 0;
    return box;
  }

  static CircleCollider2D* Circle(float r, bool trigger = false) {
    auto* circle = new CircleCollider2D();
    circle->m_Radius = r;
    circle->m_IsTrigger = trigger ? 1 : 0;
    return circle;
  }

  GameObject* MakeBox(const std::string& name, Vec2 position, Vec2 size, int32_t bodyType, float mass = 1.0f,
                      const std::string& tag = "", bool trigger = false) {
    return MakeObject(name, position, bodyType, mass, Box(size.x, size.y, trigger), tag);
  }

  void Record(GameObject* o, const std::string& id) {
    auto* r = new Recorder(&log);
    r->owner = o;
    r->id = id;
    o->behaviours[id] = r;
  }

  // One frame's physics: the step, then the bounds of every body.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      PhysicsWorldInstance->Step(kFrameSeconds, GameTime.timeScale);
      for (GameObject* o : FactoryInstance->liveObjects) {
        if (o->rigidBody) o->SyncBounds();
      }
    }
  }

  int ContactCount() const { return PhysicsWorldInstance->contactManager.contactCount; }

  std::vector<std::string> log;

 private:
  Factory* savedFactory_ = nullptr;
  PhysicsWorld* savedWorld_ = nullptr;
  Timer savedTime_{kFrameSeconds};
  CameraStateRecord savedCamera_;
  int32_t savedCellSize_ = 128;
};

}  // namespace physics_test
