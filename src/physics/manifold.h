// Manifold and WorldManifold: what the narrow phase finds for one contact
// (up to two points, a normal, the kind of contact) in the compact form the
// contact keeps from step to step, and its world form for the solver.
//
// Also the small rigid transform (position, angle in radians) the narrow
// phase and the solver place points with.
#pragma once

#include <cmath>
#include <cstdint>

#include "core/vec2.h"

struct Rot {
  float s = 0.0f, c = 1.0f;
  Rot() = default;
  // Bodies keep a fixed angle, mostly 0, for which sine and cosine are
  // exactly the angle (keeping the sign of a zero) and 1.
  explicit Rot(float angleRad)
      : s(angleRad == 0.0f ? angleRad : std::sin(angleRad)), c(angleRad == 0.0f ? 1.0f : std::cos(angleRad)) {}
};

struct Xf {
  Vec2 p;
  Rot q;
  Xf() = default;
  Xf(const Vec2& position, float angleRad) : p(position), q(angleRad) {}
};

inline Vec2 Mul(const Rot& q, const Vec2& v) { return Vec2(q.c * v.x - q.s * v.y, q.s * v.x + q.c * v.y); }
inline Vec2 MulT(const Rot& q, const Vec2& v) { return Vec2(q.c * v.x + q.s * v.y, -q.s * v.x + q.c * v.y); }
// A point placed in a transform, and taken back out of it.
inline Vec2 Mul(const Xf& t, const Vec2& v) { return Mul(t.q, v) + t.p; }
inline Vec2 MulT(const Xf& t, const Vec2& v) { return MulT(t.q, v - t.p); }
inline Vec2 Normalised(const Vec2& v) {
  const float length = v.Length();
  if (length < 1.1920929e-7f) return v;
  return v * (1.0f / length);
}

struct ManifoldPoint {
  Vec2 localPoint;
  float normalImpulse = 0.0f;   // written only by the solver
  float tangentImpulse = 0.0f;  // written only by the solver
};

struct Manifold {
  enum Type : int32_t { kCircles = 0, kFaceA = 1, kFaceB = 2 };
  ManifoldPoint points[2];
  Vec2 localNormal;
  Vec2 localPoint;
  int32_t type = kCircles;
  int32_t pointCount = 0;
};

struct WorldManifold {
  Vec2 normal;  // from A to B
  Vec2 points[2];
  float separations[2] = {0.0f, 0.0f};
  // Leaves everything as it was when the manifold has no points.
  void Initialize(const Manifold& manifold, const Xf& xfA, float radiusA, const Xf& xfB, float radiusB);
};

// The skin of a box (world units): a box collides as its polygon grown by it.
constexpr float kPolygonRadius = 0.001f;
