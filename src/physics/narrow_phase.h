// The narrow phase: the manifold of two shapes from their colliders and
// their Transforms (position, angle as stored, x scale). Each function first
// clears the point count and leaves the point impulses alone, so they stay
// attached to the point index from step to step.
#pragma once

#include "physics/manifold.h"

class Transform;
class BoxCollider2D;
class CircleCollider2D;

void CollideCircles(Manifold& manifold, const CircleCollider2D& circleA, const Transform& xfA,
                    const CircleCollider2D& circleB, const Transform& xfB);
void CollidePolygonAndCircle(Manifold& manifold, const BoxCollider2D& box, const Transform& xfA,
                             const CircleCollider2D& circle, const Transform& xfB);
void CollidePolygons(Manifold& manifold, const BoxCollider2D& boxA, const Transform& xfA, const BoxCollider2D& boxB,
                     const Transform& xfB);

// Helpers of CollidePolygons, exposed for tests.
float FindMaxSeparation(int& edgeIndex, const BoxCollider2D& poly1, const Transform& xf1, const BoxCollider2D& poly2,
                        const Transform& xf2);
int ClipSegmentToLine(Vec2 out[2], const Vec2 in[2], const Vec2& normal, float offset);
