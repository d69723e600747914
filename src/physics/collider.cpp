/*
 * Keeps each collider's world bounds and local box shape in step with its Transform, and reads and
 * writes its fields as lines of text. The derived classes offer a key to DeserializeBase first and
 * look at it themselves only when it is refused. UpdateBounds turns scale and size into half
 * extents and passes them to SetBounds, whose results the broad phase reads, so it must run after
 * a Transform or a size changes.
 */
#include "physics/collider.h"

#include <cmath>

#include "core/format.h"
#include "core/read_context.h"
#include "core/tokeniser.h"
#include "core/transform.h"
#include "core/text_out.h"

namespace {
bool ReadPair(std::string_view line, Vec2& out, const char* key) {
  float v[2];
  // On failure out keeps its old value, and the unset numbers in v are not read.
  if (!ParseNumberItems(line, v, 2, key)) return false;
  out = Vec2(v[0], v[1]);
  return true;
}
}  // namespace

void Collider2D::SyncBounds(GameObject& owner) {
  if (owner.transform) UpdateBounds(*owner.transform);
}

// Copies the bounds as they stand, so they describe the other collider's place until the next
// UpdateBounds. m_GameObject, m_ObjectHideFlags and m_Enabled are not copied here.
void Collider2D::AssignBase(const Collider2D& other) {
  // The shape kind stays this collider's own: it must match its class.
  m_IsTrigger = other.m_IsTrigger;
  m_Offset = other.m_Offset;
  centre = other.centre;
  halfExtents = other.halfExtents;
  max = other.max;
  min = other.min;
  size = other.size;
}

// True means the key belongs to the base, even if its value could not be parsed.
bool Collider2D::DeserializeBase(std::string_view key, std::string_view line) {
  if (key == "m_GameObject") {
    ParseInt64Field(ValueView(line), m_GameObject, "m_GameObject");
  } else if (key == "m_ObjectHideFlags") {
    ParseIntField(ValueView(line), m_ObjectHideFlags, "m_ObjectHideFlags");
  } else if (key == "m_Enabled") {
    ParseIntField(ValueView(line), m_Enabled, "m_Enabled");
  } else if (key == "m_IsTrigger") {
    ParseIntField(ValueView(line), m_IsTrigger, "m_IsTrigger");
  } else if (key == "m_Offset") {
    ReadPair(line, m_Offset, "m_Offset");
  } else {
    return false;
  }
  return true;
}

void Collider2D::SerializeBase(TextOut& out, const char* header) const {
  out << "---\n";
  out << header << "\n";
  out << "m_ObjectHideFlags: " << m_ObjectHideFlags << "\n";
  out << "m_Enabled: " << m_Enabled << "\n";
  out << "m_IsTrigger: " << m_IsTrigger << "\n";
  out << "m_Offset: {x: " << AsText(m_Offset.x) << ", y: " << AsText(m_Offset.y) << "}\n";
}

void Collider2D::SetBounds(const Vec2& position, const Vec2& half) {
  // The offset is added unscaled. Position (10, 5), offset (1, 0) and half (2, 1) give centre (11,
  // 5), min (9, 4) and max (13, 6).
  centre = position + m_Offset;
  halfExtents = half;
  max = centre + half;
  min = centre - half;
  size = half * 2.0f;
}

BoxCollider2D::BoxCollider2D() : Collider2D(kBox) { SetBox(0.0f, 0.0f); }

// Vertices run counter-clockwise from the lower left, and normals[i] faces out of the edge from
// vertices[i] to the next. Vertex 2 holds the positive half extents, which the body table relies
// on.
void BoxCollider2D::SetBox(float hx, float hy) {
  vertices[0] = Vec2(-hx, -hy);
  vertices[1] = Vec2(hx, -hy);
  vertices[2] = Vec2(hx, hy);
  vertices[3] = Vec2(-hx, hy);
  normals[0] = Vec2(0.0f, -1.0f);
  normals[1] = Vec2(1.0f, 0.0f);
  normals[2] = Vec2(0.0f, 1.0f);
  normals[3] = Vec2(-1.0f, 0.0f);
}

void BoxCollider2D::Serialize(std::ostream& out) const { WriteThrough(*this, out); }

void BoxCollider2D::Write(TextOut& out) const {
  SerializeBase(out, "BoxCollider2D:");
  out << "m_Size: {x: " << AsText(m_Size.x) << ", y: " << AsText(m_Size.y) << "}\n";
}

void BoxCollider2D::Deserialize(std::string_view key, std::string_view line) {
  if (DeserializeBase(key, line)) return;
  // Sets the unscaled shape only; scale and bounds come with the next UpdateBounds.
  if (key == "m_Size" && ReadPair(line, m_Size, "m_Size")) SetBox(m_Size.x / 2.0f, m_Size.y / 2.0f);
}

bool BoxCollider2D::AssignTo(Component& target) const {
  auto* box = dynamic_cast<BoxCollider2D*>(&target);
  if (!box) return false;
  *box = *this;
  return true;
}

void BoxCollider2D::UpdateBounds(const Transform& transform) {
  // fabs keeps a mirrored object's extents positive: scale (-2, 1) with m_Size (3, 4) gives half
  // (3, 2). A negative half would swap min and max.
  const Vec2 half(std::fabs(transform.scale.x) * m_Size.x / 2.0f, std::fabs(transform.scale.y) * m_Size.y / 2.0f);
  SetBounds(transform.position, half);
  SetBox(half.x, half.y);
}

void CircleCollider2D::Serialize(std::ostream& out) const { WriteThrough(*this, out); }

void CircleCollider2D::Write(TextOut& out) const {
  SerializeBase(out, "CircleCollider2D:");
  out << "m_Radius: " << AsText(m_Radius) << "\n";
}

void CircleCollider2D::Deserialize(std::string_view key, std::string_view line) {
  if (DeserializeBase(key, line)) return;
  if (key == "m_Radius") ParseFloatField(ValueView(line), m_Radius, "m_Radius");
}

bool CircleCollider2D::AssignTo(Component& target) const {
  auto* circle = dynamic_cast<CircleCollider2D*>(&target);
  if (!circle) return false;
  *circle = *this;
  return true;
}

// Each axis is scaled on its own, but the circle tests take halfExtents.x as the radius: scale (2,
// 3) with m_Radius 0.5 gives (1, 1.5) and collides as 1.
void CircleCollider2D::UpdateBounds(const Transform& transform) {
  SetBounds(transform.position,
            Vec2(std::fabs(transform.scale.x) * m_Radius, std::fabs(transform.scale.y) * m_Radius));
}
