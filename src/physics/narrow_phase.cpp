#include "physics/narrow_phase.h"

#include <cfloat>

#include "core/transform.h"
#include "physics/collider.h"

namespace {
// The narrow phase hands the stored Transform angle to the sine and cosine
// as it is, the same way RelativeTransform does, so the rotations below and
// the relative translation agree with each other.
Xf ToXf(const Transform& t) { return Xf(t.position, t.angle); }

void FindIncidentEdge(Vec2 out[2], const BoxCollider2D& poly1, const Xf& xf1, int edge1, const BoxCollider2D& poly2,
                      const Xf& xf2) {
  const Vec2 normal1 = MulT(xf2.q, Mul(xf1.q, poly1.normals[edge1]));
  int index = 0;
  float least = FLT_MAX;
  for (int i = 0; i < poly2.vertexCount; ++i) {
    const float dot = Dot(normal1, poly2.normals[i]);
    if (dot < least) {
      least = dot;
      index = i;
    }
  }
  const int next = index + 1 < poly2.vertexCount ? index + 1 : 0;
  out[0] = Mul(xf2, poly2.vertices[index]);
  out[1] = Mul(xf2, poly2.vertices[next]);
}
}  // namespace

void CollideCircles(Manifold& manifold, const CircleCollider2D& circleA, const Transform& xfA,
                    const CircleCollider2D& circleB, const Transform& xfB) {
  manifold.pointCount = 0;
  const float rA = std::fabs(xfA.scale.x) * circleA.m_Radius;
  const float rB = std::fabs(xfB.scale.x) * circleB.m_Radius;
  const float r = rA + rB;
  const Vec2 d = xfB.position - xfA.position;
  if (d.LengthSquared() > r * r) return;
  manifold.type = Manifold::kCircles;
  manifold.localNormal = Vec2();
  manifold.localPoint = xfA.position;
  manifold.points[0].localPoint = xfB.position;
  manifold.pointCount = 1;
}

void CollidePolygonAndCircle(Manifold& manifold, const BoxCollider2D& box, const Transform& xfA,
                             const CircleCollider2D& circle, const Transform& xfB) {
  manifold.pointCount = 0;
  const Vec2 c = xfB.position - xfA.position;
  const double radius = static_cast<double>(std::fabs(xfB.scale.x) * circle.m_Radius) + 0.001;

  int normalIndex = 0;
  float separation = -FLT_MAX;
  for (int i = 0; i < box.vertexCount; ++i) {
    const float s = Dot(box.normals[i], c - box.vertices[i]);
    if (s > radius) return;
    if (s > separation) {
      separation = s;
      normalIndex = i;
    }
  }
  const Vec2 v1 = box.vertices[normalIndex];
  const Vec2 v2 = box.vertices[normalIndex + 1 < box.vertexCount ? normalIndex + 1 : 0];
  const double radiusSq = radius * radius;

  if (separation < FLT_EPSILON) {
    manifold.type = Manifold::kFaceA;
    manifold.localNormal = box.normals[normalIndex];
    manifold.localPoint = (v1 + v2) * 0.5f + xfA.position;
  } else {
    const float u1 = Dot(c - v1, v2 - v1);
    const float u2 = Dot(c - v2, v1 - v2);
    if (u1 <= 0.0f) {
      if ((c - v1).LengthSquared() > radiusSq) return;
      manifold.type = Manifold::kFaceA;
      manifold.localNormal = Normalised(c - v1);
      manifold.localPoint = v1 + xfA.position;
    } else if (u2 <= 0.0f) {
      if ((c - v2).LengthSquared() > radiusSq) return;
      manifold.type = Manifold::kFaceA;
      manifold.localNormal = Normalised(c - v2);
      manifold.localPoint = v2 + xfA.position;
    } else {
      const Vec2 faceCentre = (v1 + v2) * 0.5f;
      if (Dot(c - faceCentre, box.normals[normalIndex]) > radius) return;
      manifold.type = Manifold::kFaceA;
      manifold.localNormal = box.normals[normalIndex];
      manifold.localPoint = faceCentre + xfA.position;
    }
  }
  manifold.points[0].localPoint = xfB.position;
  manifold.pointCount = 1;
}

float FindMaxSeparation(int& edgeIndex, const BoxCollider2D& poly1, const Transform& xf1, const BoxCollider2D& poly2,
                        const Transform& xf2) {
  // poly1 moved into poly2's frame; the relative rotation is taken as zero.
  const Vec2 shift = RelativeTransform(xf2, xf1).position;
  int best = 0;
  float maxSeparation = -FLT_MAX;
  for (int i = 0; i < poly1.vertexCount; ++i) {
    const Vec2 n = poly1.normals[i];
    const Vec2 v = poly1.vertices[i] + shift;
    float si = FLT_MAX;
    for (int j = 0; j < poly2.vertexCount; ++j) {
      const float sij = Dot(n, poly2.vertices[j] - v);
      if (sij < si) si = sij;
    }
    if (si > maxSeparation) {
      maxSeparation = si;
      best = i;
    }
  }
  edgeIndex = best;
  return maxSeparation;
}

int ClipSegmentToLine(Vec2 out[2], const Vec2 in[2], const Vec2& normal, float offset) {
  int count = 0;
  const float d0 = Dot(normal, in[0]) - offset;
  const float d1 = Dot(normal, in[1]) - offset;
  if (d0 <= 0.0f) out[count++] = in[0];
  if (d1 <= 0.0f) out[count++] = in[1];
  if (d0 * d1 < 0.0f) {
    const float interp = d0 / (d0 - d1);
    out[count++] = in[0] + (in[1] - in[0]) * interp;
  }
  return count;
}

void CollidePolygons(Manifold& manifold, const BoxCollider2D& boxA, const Transform& tA, const BoxCollider2D& boxB,
                     const Transform& tB) {
  manifold.pointCount = 0;
  constexpr float totalRadius = 2.0f * kPolygonRadius;
  constexpr float tolerance = 0.1f * 0.005f;

  int edgeA = 0;
  const float separationA = FindMaxSeparation(edgeA, boxA, tA, boxB, tB);
  if (separationA > totalRadius) return;
  int edgeB = 0;
  const float separationB = FindMaxSeparation(edgeB, boxB, tB, boxA, tA);
  if (separationB > totalRadius) return;

  const BoxCollider2D* poly1;
  const BoxCollider2D* poly2;
  Xf xf1, xf2;
  int edge1;
  if (separationB > separationA + tolerance) {
    poly1 = &boxB;
    poly2 = &boxA;
    xf1 = ToXf(tB);
    xf2 = ToXf(tA);
    edge1 = edgeB;
    manifold.type = Manifold::kFaceB;
  } else {
    poly1 = &boxA;
    poly2 = &boxB;
    xf1 = ToXf(tA);
    xf2 = ToXf(tB);
    edge1 = edgeA;
    manifold.type = Manifold::kFaceA;
  }

  Vec2 incident[2];
  FindIncidentEdge(incident, *poly1, xf1, edge1, *poly2, xf2);

  const Vec2 lv1 = poly1->vertices[edge1];
  const Vec2 lv2 = poly1->vertices[edge1 + 1 < poly1->vertexCount ? edge1 + 1 : 0];
  const Vec2 localTangent = Normalised(lv2 - lv1);
  const Vec2 localNormal(localTangent.y, -localTangent.x);
  const Vec2 planePoint = (lv1 + lv2) * 0.5f;
  const Vec2 tangent = Mul(xf1.q, localTangent);
  const Vec2 normal(tangent.y, -tangent.x);
  const Vec2 v11 = Mul(xf1, lv1);
  const Vec2 v12 = Mul(xf1, lv2);

  const float frontOffset = Dot(normal, v11);
  const float sideOffset1 = -Dot(tangent, v11) + totalRadius;
  const float sideOffset2 = Dot(tangent, v12) + totalRadius;

  Vec2 clip1[2];
  Vec2 clip2[2];
  if (ClipSegmentToLine(clip1, incident, -tangent, sideOffset1) < 2) return;
  if (ClipSegmentToLine(clip2, clip1, tangent, sideOffset2) < 2) return;

  manifold.localNormal = localNormal;
  manifold.localPoint = planePoint;
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    const float separation = Dot(normal, clip2[i]) - frontOffset;
    if (separation <= totalRadius) manifold.points[count++].localPoint = MulT(xf2, clip2[i]);
  }
  manifold.pointCount = count;
}

void WorldManifold::Initialize(const Manifold& manifold, const Xf& xfA, float radiusA, const Xf& xfB,
                               float radiusB) {
  if (manifold.pointCount == 0) return;
  switch (manifold.type) {
    case Manifold::kCircles: {
      normal = Vec2(1.0f, 0.0f);
      const Vec2 pA = Mul(xfA, manifold.localPoint);
      const Vec2 pB = Mul(xfB, manifold.points[0].localPoint);
      if ((pB - pA).LengthSquared() > 1.4210855e-14f) normal = Normalised(pB - pA);
      const Vec2 cA = pA + normal * radiusA;
      const Vec2 cB = pB - normal * radiusB;
      points[0] = (cA + cB) * 0.5f;
      separations[0] = Dot(cB - cA, normal);
      break;
    }
    case Manifold::kFaceA: {
      normal = Mul(xfA.q, manifold.localNormal);
      const Vec2 plane = Mul(xfA, manifold.localPoint);
      for (int i = 0; i < manifold.pointCount; ++i) {
        const Vec2 clip = Mul(xfB, manifold.points[i].localPoint);
        const Vec2 cA = clip + normal * (kPolygonRadius - Dot(clip - plane, normal));
        const Vec2 cB = clip - normal * kPolygonRadius;
        points[i] = (cA + cB) * 0.5f;
        separations[i] = Dot(cB - cA, normal);
      }
      break;
    }
    case Manifold::kFaceB: {
      normal = Mul(xfB.q, manifold.localNormal);
      const Vec2 plane = Mul(xfB, manifold.localPoint);
      for (int i = 0; i < manifold.pointCount; ++i) {
        const Vec2 clip = Mul(xfA, manifold.points[i].localPoint);
        const Vec2 cB = clip + normal * (kPolygonRadius - Dot(clip - plane, normal));
        const Vec2 cA = clip - normal * kPolygonRadius;
        points[i] = (cA + cB) * 0.5f;
        separations[i] = Dot(cA - cB, normal);
      }
      normal = -normal;
      break;
    }
    default:
      break;
  }
}
