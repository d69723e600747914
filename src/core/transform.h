// Transform: places an object. Angle in degrees (positive turns the sprite
// clockwise on screen), position in world units with y up (screen units for
// screen-space objects), a signed scale, and the screen-space flag.
// Also the small movement helpers gameplay uses.
#pragma once

#include <cstdint>

#include "core/game_object.h"
#include "core/vec2.h"

class Transform : public Component {
  MW_CLASS(Transform)
  MW_CACHED_AS(transform)

 public:
  Transform() = default;
  Transform* Clone() const override { return new Transform(*this); }
  void Serialize(std::ostream& out) const override;
  void Write(TextOut& out) const override;
  void Deserialize(std::string_view key, std::string_view line) override;
  bool AssignTo(Component& target) const override;
  bool ReadsInPlace() const override { return true; }

  int64_t gameObjectId = 0;  // "m_GameObject": kept and copied, never written
  float angle = 0.0f;        // degrees
  Vec2 position;
  Vec2 scale;
  bool isUIObj = false;
};

// Steps `point` toward `target` by `step`; true (and no move) once it lies
// closer than `arrival`. The step is not clamped: it may overshoot.
bool MoveTowards(Vec2& point, const Vec2& target, float step, float arrival);
// The same along x alone, arriving within 0.1.
bool MoveTowardsX(Vec2& point, float targetX, float step);
// `other`'s position turned into `frame`'s frame (angle passed to cos/sin as stored).
Transform RelativeTransform(const Transform& frame, const Transform& other);
// Uniform in [low, high), from the one seedable random source.
float RandomRange(float low, float high);
