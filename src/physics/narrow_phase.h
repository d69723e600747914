// The narrow phase: the manifold of two shapes from their colliders and
// their Transforms (position, angle as stored, x scale). Each function first
// clears the point count and leaves the point impulses alone, so they stay
// attached to the point index from step to step. Box pairs have faster forms
// (four vertices unrolled; four pairs side by side) that give the very bits
// of the general form, which is kept for the tests to compare with.
#pragma once

#include "physics/manifold.h"

class Transform;
class BoxCollider2D;
class CircleCollider2D;

void CollideCircles(Manifold& manifold, const CircleCollider2D& circleA, const Transform& xfA,
                    const CircleCollider2D& circleB, const Transform& xfB);
void CollidePolygonAndCircle(Manifold& manifold, const BoxCollider2D& box, const Transform& xfA,
                             const CircleCollider2D& circle, const Transform& xfB);
// Boxes of four vertices (every box) take a path written for four; any
// other vertex count takes the general one. Both give the same bits.
void CollidePolygons(Manifold& manifold, const BoxCollider2D& boxA, const Transform& xfA, const BoxCollider2D& boxB,
                     const Transform& xfB);
// The general form for any vertex count, kept to check the four-vertex path.
void CollidePolygonsReference(Manifold& manifold, const BoxCollider2D& boxA, const Transform& xfA,
                              const BoxCollider2D& boxB, const Transform& xfB);

// How many box pairs CollideBoxPairs takes at once.
constexpr int kBoxPairGroup = 4;

// CollidePolygons for up to kBoxPairGroup pairs at once (pair k: manifolds[k],
// boxesA[k] in transformsA[k], boxesB[k] in transformsB[k]). Returns a bit
// per pair it filled in, with the very bits CollidePolygons would give; the
// pairs it leaves alone (a box not in the form its bounds update gives it, a
// turned transform, a coordinate beyond 2^100) are the caller's to give to
// CollidePolygons. The pairs must not share a manifold.
unsigned CollideBoxPairs(int count, Manifold* const manifolds[], const BoxCollider2D* const boxesA[],
                         const Transform* const transformsA[], const BoxCollider2D* const boxesB[],
                         const Transform* const transformsB[]);

// The same for pairs given lane by lane (lanes past `count` must hold a
// pair too, any of them): per lane the half extents of each box (its
// vertex 2), its transform's position and angle, and a bit per lane set
// when both boxes are in the form SetBox gives.
struct BoxPairLanes {
  float hAx[kBoxPairGroup], hAy[kBoxPairGroup], pAx[kBoxPairGroup], pAy[kBoxPairGroup], angleA[kBoxPairGroup];
  float hBx[kBoxPairGroup], hBy[kBoxPairGroup], pBx[kBoxPairGroup], pBy[kBoxPairGroup], angleB[kBoxPairGroup];
  unsigned formed = 0;
};
unsigned CollideBoxLanes(int count, Manifold* const manifolds[], const BoxPairLanes& lanes);
// Whether the box is in the form SetBox gives (bit for bit, four vertices),
// with its half extents: vertex 2.
bool BoxForm(const BoxCollider2D& box, float& hx, float& hy);

// Helpers of CollidePolygons, exposed for tests.
float FindMaxSeparation(int& edgeIndex, const BoxCollider2D& poly1, const Transform& xf1, const BoxCollider2D& poly2,
                        const Transform& xf2);
int ClipSegmentToLine(Vec2 out[2], const Vec2 in[2], const Vec2& normal, float offset);
