/*
 * Finds tagged live objects along a ray. The searches walk the Factory's live list, filter it with
 * Candidate and pass the rest to ShapeTest, which picks the circle or box routine. The caller's
 * distance is shared by all tests of a search: a hit writes its t there, so a later object must be
 * strictly nearer to count.
 */
#include "physics/raycast.h"

#include <algorithm>
#include <cmath>

#include "core/factory.h"
#include "core/transform.h"
#include "physics/collider.h"

namespace {
// Has to pass before ShapeTest, which reads the collider without a null check.
bool Candidate(const GameObject& o, const std::string& tag) {
  if (o.m_TagString != tag || !o.collider) return false;
  return !(o.collider->IsTrigger() && o.m_TagString == "TERRAIN");
}

bool ShapeTest(const GameObject& o, const Vec2& origin, const Vec2& direction, float& distance) {
  if (o.collider->IsCircle()) return RayHitsCircle(origin, direction, distance, o);
  return RayHitsBox(o, origin, direction, distance);
}
}  // namespace

bool RayHitsBox(const GameObject& object, const Vec2& origin, const Vec2& direction, float& distance) {
  if (!object.collider) return false;
  const Vec2 min = object.collider->min;
  const Vec2 max = object.collider->max;
  Vec2 d = direction;
  // A zero component could give 0 / 0, a NaN. With this value, direction (1, 0) from (0, 0) at a
  // box from (2, -1) to (4, 1) spans 2 to 4 in x and -8388608 to 8388608 in y, so t is 2.
  if (d.x == 0.0f) d.x = 1.1920929e-7f;
  if (d.y == 0.0f) d.y = 1.1920929e-7f;
  const float tx1 = (min.x - origin.x) / d.x;
  const float tx2 = (max.x - origin.x) / d.x;
  const float ty1 = (min.y - origin.y) / d.y;
  const float ty2 = (max.y - origin.y) / d.y;
  float t;
  // The signs decide which edge is entered first on each axis. The ray misses if it leaves one
  // axis's range before entering the other's; otherwise t is the later entry.
  if (d.x > 0.0f && d.y > 0.0f) {
    if (tx1 > ty2 || ty1 > tx2) return false;
    t = std::max(tx1, ty1);
  } else if (d.x < 0.0f && d.y < 0.0f) {
    if (ty2 > tx1 || tx2 > ty1) return false;
    t = std::max(tx2, ty2);
  } else if (d.x < 0.0f && d.y > 0.0f) {
    if (ty1 > tx1 || tx2 > ty2) return false;
    t = std::max(tx2, ty1);
  } else if (d.x > 0.0f && d.y < 0.0f) {
    if (tx1 > ty1 || ty2 > tx2) return false;
    t = std::max(tx1, ty2);
  } else {
    return false;  // a direction with a NaN component
  }
  if (distance > t && t > 0.0f) {
    distance = t;
    return true;
  }
  return false;
}

bool RayHitsCircle(const Vec2& origin, const Vec2& direction, float& distance, const GameObject& object) {
  if (!object.collider || !object.collider->IsCircle() || !object.transform) return false;
  const Vec2 c = object.transform->position;
  const float r = static_cast<const CircleCollider2D*>(object.collider)->m_Radius;
  const Vec2 m = origin - c;
  const float b = Dot(m, direction);
  const float k = Dot(m, m) - r * r;
  if (k > 0.0f && b > 0.0f) return false;
  const float discriminant = b * b - k;
  if (!(discriminant >= 0.0f)) return false;  // also a NaN
  // The nearer root, for a unit direction: from (0, 0) along (1, 0) at centre (5, 0), radius 1, b
  // is -5, k is 24, the discriminant 1 and t 4.
  float t = -b - std::sqrt(discriminant);
  if (t < 0.0f) t = 0.0f;
  if (t < distance) {
    distance = t;
    return true;
  }
  return false;
}

GameObject* RaycastFirstWithTag(const Vec2& origin, Vec2 direction, float& distance, const std::string& tag) {
  if (!FactoryInstance) return nullptr;
  for (GameObject* o : FactoryInstance->liveObjects) {
    // Ends at the first hit in list order, which need not be the nearest.
    if (Candidate(*o, tag) && ShapeTest(*o, origin, direction, distance)) return o;
  }
  return nullptr;
}

GameObject* RaycastNearestWithTag(const Vec2& origin, Vec2 direction, float& distance, const std::string& tag) {
  if (!FactoryInstance) return nullptr;
  GameObject* nearest = nullptr;
  for (GameObject* o : FactoryInstance->liveObjects) {
    if (Candidate(*o, tag) && ShapeTest(*o, origin, direction, distance)) nearest = o;
  }
  return nearest;
}

GameObject* RaycastNearestWithTags(const Vec2& origin, Vec2 direction, float& distance,
                                   const std::vector<std::string>& tags) {
  if (!FactoryInstance) return nullptr;
  GameObject* best = nullptr;
  float bestDistance = distance;
  for (GameObject* o : FactoryInstance->liveObjects) {
    for (const std::string& tag : tags) {
      if (Candidate(*o, tag) && ShapeTest(*o, origin, direction, distance) && distance < bestDistance) {
        best = o;
        bestDistance = distance;
      }
    }
  }
  return best;
}
