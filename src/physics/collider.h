// Collider2D and its two shapes, BoxCollider2D and CircleCollider2D: an
// object's collision shape with its trigger flag and offset.
//
// The derived bounds (centre, half extents, min, max, size; world units) are
// written only by UpdateBounds, which the object's SyncBounds calls when it
// is made and the main loop after every physics step. During a step the
// broad phase, the overlap test and the ray casts (and the debug overlay)
// read the bounds of the previous frame's end.
#pragma once

#include <cstdint>

#include "core/game_object.h"
#include "core/vec2.h"

class Transform;

class Collider2D : public Component {
  MW_CACHED_AS(collider)

 public:
  static constexpr int32_t kBox = 0;
  static constexpr int32_t kCircle = 1;

  // Recomputes the derived bounds from the transform's position and scale
  // (the angle is ignored: bounds are always axis-aligned).
  virtual void UpdateBounds(const Transform& transform) = 0;
  void SyncBounds(GameObject& owner) override;
  // Copies only the fields of the collider base, as the editor does when it
  // swaps one shape for the other; the shape kind stays this one's.
  void AssignBase(const Collider2D& other);

  bool IsTrigger() const { return m_IsTrigger != 0; }
  bool IsBox() const { return shapeType == kBox; }
  bool IsCircle() const { return shapeType == kCircle; }

  int32_t shapeType = kBox;
  int64_t m_GameObject = 0;  // kept from the file, not used
  int32_t m_ObjectHideFlags = 0;
  int32_t m_Enabled = 0;     // kept and written; the world does not consult it
  int32_t m_IsTrigger = 0;
  Vec2 m_Offset;
  Vec2 centre;               // transform position + offset
  Vec2 halfExtents;
  Vec2 max;                  // upper-right corner of the bounding box
  Vec2 min;                  // lower-left corner
  Vec2 size;                 // twice the half extents

 protected:
  explicit Collider2D(int32_t shape) : shapeType(shape) {}
  Collider2D(const Collider2D&) = default;
  Collider2D& operator=(const Collider2D&) = default;
  // The keys both shapes share; false when the key is not one of them.
  bool DeserializeBase(std::string_view key, std::string_view line);
  // "---", the header and the first four key lines shared by both shapes.
  void SerializeBase(TextOut& out, const char* header) const;
  void SetBounds(const Vec2& position, const Vec2& half);
};

class BoxCollider2D : public Collider2D {
  MW_CLASS(BoxCollider2D)

 public:
  static constexpr int kMaxVertices = 8;
  BoxCollider2D();
  BoxCollider2D* Clone() const override { return new BoxCollider2D(*this); }
  void Serialize(std::ostream& out) const override;
  void Write(TextOut& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;
  bool ReadsInPlace() const override { return true; }
  void UpdateBounds(const Transform& transform) override;

  // Vertices (-hx,-hy), (hx,-hy), (hx,hy), (-hx,hy) around the collider's own
  // origin; edge i runs from vertex i to i + 1 with outward normal i.
  Vec2 vertices[kMaxVertices];
  Vec2 normals[kMaxVertices];
  int32_t vertexCount = 4;
  Vec2 m_Size;  // unscaled width and height

 private:
  void SetBox(float hx, float hy);
};

class CircleCollider2D : public Collider2D {
  MW_CLASS(CircleCollider2D)

 public:
  CircleCollider2D() : Collider2D(kCircle) {}
  CircleCollider2D* Clone() const override { return new CircleCollider2D(*this); }
  void Serialize(std::ostream& out) const override;
  void Write(TextOut& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;
  bool ReadsInPlace() const override { return true; }
  void UpdateBounds(const Transform& transform) override;

  float m_Radius = 0.0f;  // unscaled
};
