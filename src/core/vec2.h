// Vec2: two 32-bit floats, for positions, scales, velocities and graph keys.
#pragma once

#include <cmath>

struct Vec2 {
  float x = 0.0f, y = 0.0f;
  Vec2() = default;
  Vec2(float x_, float y_) : x(x_), y(y_) {}
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  // Zero is not tested for here, so callers such as MoveTowards must rule it out first.
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // Exact comparison without tolerance: values that differ by rounding are different keys.
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }
  // Orders by x, then by y, so (1, 5) comes before (2, 0). A NaN would break the ordering that
  // sorted containers need.
  bool operator<(const Vec2& o) const { return x < o.x || (x == o.x && y < o.y); }
  float Length() const { return std::sqrt(x * x + y * y); }
  float LengthSquared() const { return x * x + y * y; }
};

inline float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
// Positive when b lies counter-clockwise of a with y up: (1, 0) and (0, 1) give 1.
inline float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
