/*
 * Reads, writes and copies a rigid body's settings, and keeps its inverse mass in step with body
 * type and mass. Deserialize looks up each key in a table of setters; the type and mass entries go
 * through SetBodyType and SetMass, which both end in UpdateInverseMass, so either line may come
 * first.
 */
#include "physics/rigid_body.h"

#include <algorithm>
#include <map>

#include "core/format.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "core/text_out.h"
#include "core/key_lookup.h"

namespace {
using Setter = void (*)(RigidBody2D&, std::string_view);

const KeyLookup<Setter>& KeyTable() {
  static const KeyLookup<Setter> table = {
      {"m_GameObject", [](RigidBody2D& b, std::string_view l) {
         ParseInt64Field(ValueView(l), b.m_GameObject, "m_GameObject");
       }},
      {"m_ObjectHideFlags", [](RigidBody2D& b, std::string_view l) {
         ParseIntField(ValueView(l), b.m_ObjectHideFlags, "m_ObjectHideFlags");
       }},
      {"m_BodyType", [](RigidBody2D& b, std::string_view l) {
         int32_t type = b.m_BodyType;
         // A value that does not parse leaves the type and inverse mass alone.
         if (ParseIntField(ValueView(l), type, "m_BodyType")) b.SetBodyType(type);
       }},
      {"m_Mass", [](RigidBody2D& b, std::string_view l) {
         float mass = b.m_Mass;
         if (ParseFloatField(ValueView(l), mass, "m_Mass")) b.SetMass(mass);
       }},
      {"m_GravityScale", [](RigidBody2D& b, std::string_view l) {
         ParseFloatField(ValueView(l), b.m_GravityScale, "m_GravityScale");
       }},
      {"m_CollisionDetection", [](RigidBody2D& b, std::string_view l) {
         ParseIntField(ValueView(l), b.m_CollisionDetection, "m_CollisionDetection");
       }},
  };
  return table;
}
}  // namespace

void RigidBody2D::UpdateInverseMass() {
  // At 0 the solver's impulses, scaled by inverse mass, cannot move the body.
  if (m_BodyType != kDynamic) {
    inverseMass = 0.0f;
  } else if (!massRead && m_Mass <= 0.0f) {
    // Dynamic without a mass line: mass 1, so the body neither divides by
    // zero nor flies off at an inverse mass of infinity.
    m_Mass = 1.0f;
    inverseMass = 1.0f;
  } else {
    inverseMass = 1.0f / m_Mass;
  }
}

void RigidBody2D::SetBodyType(int32_t type) {
  m_BodyType = type;
  UpdateInverseMass();
}

void RigidBody2D::SetMass(float mass) {
  // The floor keeps the division finite: a mass of 0 becomes 0.0001, inverse about 10000. massRead
  // must be set before the update, which would otherwise still treat the mass as missing.
  m_Mass = std::max(mass, kLeastMass);
  massRead = true;
  UpdateInverseMass();
}

void RigidBody2D::Serialize(std::ostream& out) const { WriteThrough(*this, out); }

void RigidBody2D::Write(TextOut& out) const {
  out << "---\n";
  out << "Rigidbody2D:\n";
  out << "m_ObjectHideFlags: " << m_ObjectHideFlags << "\n";
  out << "m_BodyType: " << m_BodyType << "\n";
  out << "m_Mass: " << AsText(m_Mass) << "\n";
  out << "m_GravityScale: " << AsText(m_GravityScale) << "\n";
}

void RigidBody2D::Deserialize(std::string_view key, std::string_view line) {
  auto it = KeyTable().find(key);
  // Unknown keys are skipped without an error.
  if (it != KeyTable().end()) it->second(*this, line);
}

bool RigidBody2D::AssignTo(Component& target) const {
  // The cast gives null for another component type, which is then left untouched; a match takes
  // over everything, velocity and force included.
  auto* body = dynamic_cast<RigidBody2D*>(&target);
  if (!body) return false;
  *body = *this;
  return true;
}
