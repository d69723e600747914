// RigidBody2D: how an object moves in the physics world. Body type (0
// dynamic, 1 kinematic, 2 static), mass and its inverse, gravity scale, and
// the velocity and force gameplay reads and writes directly.
#pragma once

#include <cstdint>

#include "core/game_object.h"
#include "core/vec2.h"

class RigidBody2D : public Component {
  MW_CLASS(RigidBody2D)
  MW_CACHED_AS(rigidBody)

 public:
  static constexpr int32_t kDynamic = 0;
  static constexpr int32_t kKinematic = 1;
  static constexpr int32_t kStatic = 2;
  static constexpr float kLeastMass = 0.0001f;

  RigidBody2D() = default;
  RigidBody2D* Clone() const override { return new RigidBody2D(*this); }
  // "---", "Rigidbody2D:", hide flags, body type, mass, gravity scale.
  void Serialize(std::ostream& out) const override;
  void Write(TextOut& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;
  bool ReadsInPlace() const override { return true; }

  int64_t m_GameObject = 0;          // kept from the file, not used
  int32_t m_ObjectHideFlags = 0;
  int32_t m_BodyType = kDynamic;
  float m_Mass = 0.0f;               // never below kLeastMass once read
  float inverseMass = 0.0f;          // 1 / m_Mass when dynamic, else 0
  float m_GravityScale = 0.0f;
  int32_t m_CollisionDetection = 0;  // kept, not used, not written
  Vec2 velocity;                     // units per second
  float angularVelocity = 0.0f;      // radians per second
  Vec2 force;                        // cleared after every step
  // True once a "m_Mass" line was read: a dynamic body read without one
  // behaves as mass 1 instead of dividing by the default mass 0.
  bool massRead = false;

  bool IsStatic() const { return m_BodyType == kStatic; }
  void SetBodyType(int32_t type);
  void SetMass(float mass);

 private:
  void UpdateInverseMass();
};
