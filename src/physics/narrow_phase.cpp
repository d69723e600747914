#include "physics/narrow_phase.h"

#include <cfloat>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

inline int ClipSegment(Vec2 out[2], const Vec2 in[2], const Vec2& normal, float offset) {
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

// The four-vertex forms below do the float operations of the general ones in
// the same order (the results agree to the bit); they only unroll the loops,
// take each sine and cosine once and keep everything in registers.

// `other` moved into `frame`'s frame, as RelativeTransform does it, with the
// rotation's sine and cosine of the frame's angle.
inline Vec2 ShiftInto(const Xf& frame, const Vec2& other) {
  const float dx = other.x - frame.p.x;
  const float dy = other.y - frame.p.y;
  return Vec2(frame.q.c * dx + frame.q.s * dy, frame.q.c * dy - frame.q.s * dx);
}

// FindMaxSeparation of poly1 (its vertices moved by `shift`) against poly2.
inline float MaxSeparation4(int& edgeIndex, const Vec2* vertices1, const Vec2* normals1, const Vec2& shift,
                            const Vec2* vertices2) {
  float separations[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 n = normals1[i];
    const Vec2 v = vertices1[i] + shift;
    float si = FLT_MAX;
    for (int j = 0; j < 4; ++j) {
      const float sij = Dot(n, vertices2[j] - v);
      if (sij < si) si = sij;
    }
    separations[i] = si;
  }
  int best = 0;
  float maxSeparation = -FLT_MAX;
  for (int i = 0; i < 4; ++i) {
    if (separations[i] > maxSeparation) {
      maxSeparation = separations[i];
      best = i;
    }
  }
  edgeIndex = best;
  return maxSeparation;
}

// CollidePolygons for two polygons of four vertices each.
void CollideQuads(Manifold& manifold, const BoxCollider2D& boxA, const Transform& tA, const BoxCollider2D& boxB,
                  const Transform& tB) {
  manifold.pointCount = 0;
  constexpr float totalRadius = 2.0f * kPolygonRadius;
  constexpr float tolerance = 0.1f * 0.005f;

  const Xf xfA = ToXf(tA);
  const Xf xfB = ToXf(tB);
  int edgeA = 0;
  const float separationA =
      MaxSeparation4(edgeA, boxA.vertices, boxA.normals, ShiftInto(xfB, tA.position), boxB.vertices);
  if (separationA > totalRadius) return;
  int edgeB = 0;
  const float separationB =
      MaxSeparation4(edgeB, boxB.vertices, boxB.normals, ShiftInto(xfA, tB.position), boxA.vertices);
  if (separationB > totalRadius) return;

  const bool flip = separationB > separationA + tolerance;
  const BoxCollider2D& poly1 = flip ? boxB : boxA;
  const BoxCollider2D& poly2 = flip ? boxA : boxB;
  const Xf& xf1 = flip ? xfB : xfA;
  const Xf& xf2 = flip ? xfA : xfB;
  const int edge1 = flip ? edgeB : edgeA;
  manifold.type = flip ? Manifold::kFaceB : Manifold::kFaceA;

  // The incident edge: poly2's edge whose normal points most against the
  // reference normal.
  const Vec2 normal1 = MulT(xf2.q, Mul(xf1.q, poly1.normals[edge1]));
  int index = 0;
  float least = FLT_MAX;
  for (int i = 0; i < 4; ++i) {
    const float dot = Dot(normal1, poly2.normals[i]);
    if (dot < least) {
      least = dot;
      index = i;
    }
  }
  Vec2 incident[2];
  incident[0] = Mul(xf2, poly2.vertices[index]);
  incident[1] = Mul(xf2, poly2.vertices[(index + 1) & 3]);

  const Vec2 lv1 = poly1.vertices[edge1];
  const Vec2 lv2 = poly1.vertices[(edge1 + 1) & 3];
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
  if (ClipSegment(clip1, incident, -tangent, sideOffset1) < 2) return;
  if (ClipSegment(clip2, clip1, tangent, sideOffset2) < 2) return;

  manifold.localNormal = localNormal;
  manifold.localPoint = planePoint;
  int count = 0;
  for (int i = 0; i < 2; ++i) {
    const float separation = Dot(normal, clip2[i]) - frontOffset;
    if (separation <= totalRadius) manifold.points[count++].localPoint = MulT(xf2, clip2[i]);
  }
  manifold.pointCount = count;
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
  return ClipSegment(out, in, normal, offset);
}

void CollidePolygons(Manifold& manifold, const BoxCollider2D& boxA, const Transform& tA, const BoxCollider2D& boxB,
                     const Transform& tB) {
  if (boxA.vertexCount == 4 && boxB.vertexCount == 4) {
    CollideQuads(manifold, boxA, tA, boxB, tB);
  } else {
    CollidePolygonsReference(manifold, boxA, tA, boxB, tB);
  }
}

void CollidePolygonsReference(Manifold& manifold, const BoxCollider2D& boxA, const Transform& tA,
                              const BoxCollider2D& boxB, const Transform& tB) {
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

// ---------------------------------------------------------------------------
// Box pairs side by side, one pair per lane of SSE registers (a value of
// the group takes kBoxPairGroup / 4 registers): every step is done for all
// pairs at once, without a branch, and the chains of dependent operations of
// the pairs run together.
//
// A lane is taken when both boxes are in the form SetBox gives (vertices
// (-hx,-hy), (hx,-hy), (hx,hy), (-hx,hy) with (hx, hy) = vertex 2, normals
// (0,-1), (1,0), (0,1), (-1,0), bit for bit), both transforms have angle
// zero (either sign) and every position and half extent lies within 2^100.
// Then, for CollidePolygons:
// - The separations only ever meet comparisons, so only their values as
//   numbers count. Each normal has one component 0 and the other +-1, every
//   term is finite, so edge i's separation of vertex j is one rounded
//   difference (the 0 term adds a zero, the +-1 term is exact), and since
//   rounding is monotonic the least over the other box's vertices is the
//   difference with its extreme coordinate: one subtraction per edge.
// - The incident edge's normal is the reference normal turned by a sine of
//   zero and a cosine of 1, so as a number it is that normal; its dot
//   products with the other box's normals are 1, 0, -1, 0 and the least is
//   always the opposite edge, (edge + 2) mod 4.
// - Everything that reaches the manifold (incident points, tangent,
//   offsets, clipping, the points in the incident box's frame) is computed
//   with the same float operations in the same order as CollidePolygons,
//   lane by lane; SSE arithmetic is the same IEEE arithmetic as the scalar
//   code's.
// Lanes that fail a condition are left to CollidePolygons.
#if defined(__SSE2__)
namespace {
constexpr int kQuads = kBoxPairGroup / 4;
static_assert(kBoxPairGroup % 4 == 0, "whole SSE registers");

struct F {  // a float per lane, or a mask of all-ones lanes
  __m128 q[kQuads];
};
struct I {  // an integer per lane
  __m128i q[kQuads];
};

template <typename Op>
inline F Each(Op op) {
  F r;
  for (int h = 0; h < kQuads; ++h) r.q[h] = op(h);
  return r;
}
template <typename Op>
inline I EachI(Op op) {
  I r;
  for (int h = 0; h < kQuads; ++h) r.q[h] = op(h);
  return r;
}

inline F Splat(float v) {
  return Each([&](int) { return _mm_set1_ps(v); });
}
inline F Add(F a, F b) {
  return Each([&](int h) { return _mm_add_ps(a.q[h], b.q[h]); });
}
inline F Sub(F a, F b) {
  return Each([&](int h) { return _mm_sub_ps(a.q[h], b.q[h]); });
}
inline F Mul(F a, F b) {
  return Each([&](int h) { return _mm_mul_ps(a.q[h], b.q[h]); });
}
inline F Div(F a, F b) {
  return Each([&](int h) { return _mm_div_ps(a.q[h], b.q[h]); });
}
inline F Sqrt(F a) {
  return Each([&](int h) { return _mm_sqrt_ps(a.q[h]); });
}
inline F And(F a, F b) {
  return Each([&](int h) { return _mm_and_ps(a.q[h], b.q[h]); });
}
inline F Or(F a, F b) {
  return Each([&](int h) { return _mm_or_ps(a.q[h], b.q[h]); });
}
inline F Xor(F a, F b) {
  return Each([&](int h) { return _mm_xor_ps(a.q[h], b.q[h]); });
}
inline F AndNot(F a, F b) {  // b without a
  return Each([&](int h) { return _mm_andnot_ps(a.q[h], b.q[h]); });
}
inline F Max(F a, F b) {
  return Each([&](int h) { return _mm_max_ps(a.q[h], b.q[h]); });
}
inline F Less(F a, F b) {
  return Each([&](int h) { return _mm_cmplt_ps(a.q[h], b.q[h]); });
}
inline F LessEq(F a, F b) {
  return Each([&](int h) { return _mm_cmple_ps(a.q[h], b.q[h]); });
}
inline F Greater(F a, F b) {
  return Each([&](int h) { return _mm_cmpgt_ps(a.q[h], b.q[h]); });
}
inline F Equal(F a, F b) {
  return Each([&](int h) { return _mm_cmpeq_ps(a.q[h], b.q[h]); });
}
inline F Sel(F mask, F a, F b) { return Or(And(mask, a), AndNot(mask, b)); }
inline F SignBit() { return Splat(-0.0f); }
inline F Neg(F a) { return Xor(a, SignBit()); }
inline F Abs(F a) { return AndNot(SignBit(), a); }
// a.x * b.x + a.y * b.y, as Dot does it.
inline F Dot2(F ax, F ay, F bx, F by) { return Add(Mul(ax, bx), Mul(ay, by)); }
inline unsigned Bits(F mask) {
  unsigned bits = 0;
  for (int h = 0; h < kQuads; ++h) bits |= static_cast<unsigned>(_mm_movemask_ps(mask.q[h])) << (4 * h);
  return bits;
}
// a and b exchanged in the lanes of the mask.
inline void Swap(F mask, F& a, F& b) {
  const F d = And(Xor(a, b), mask);
  a = Xor(a, d);
  b = Xor(b, d);
}
inline I SelI(F mask, I a, I b) {
  return EachI([&](int h) {
    const __m128i m = _mm_castps_si128(mask.q[h]);
    return _mm_or_si128(_mm_and_si128(m, a.q[h]), _mm_andnot_si128(m, b.q[h]));
  });
}
// The sign bits of the x and y of vertex k in the box form: x is negative
// for vertices 0 and 3, y for vertices 0 and 1. The vertex after k has the
// signs (not y, x); the opposite vertex k + 2 has both flipped.
inline void CornerSigns(I k, F& signX, F& signY) {
  for (int h = 0; h < kQuads; ++h) {
    const __m128i two = _mm_set1_epi32(2);
    const __m128i zero = _mm_setzero_si128();
    const __m128i x = _mm_and_si128(_mm_add_epi32(k.q[h], _mm_set1_epi32(1)), two);
    const __m128i y = _mm_and_si128(k.q[h], two);
    signX.q[h] = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(x, zero)), _mm_set1_ps(-0.0f));
    signY.q[h] = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(y, zero)), _mm_set1_ps(-0.0f));
  }
}

// A bit per lane of the boxes in the form SetBox gives, with their half
// extents (vertex 2) across the lanes.
inline unsigned BoxForms(const BoxCollider2D* const boxes[], F& hx, F& hy) {
  const int32_t sign = static_cast<int32_t>(0x80000000u);
  const int32_t one = 0x3f800000;        // 1.0f
  const int32_t minusOne = one | sign;  // -1.0f
  const __m128i flip01 = _mm_setr_epi32(sign, sign, 0, sign);
  const __m128i flip23 = _mm_setr_epi32(0, 0, sign, 0);
  const __m128i normals01 = _mm_setr_epi32(0, minusOne, one, 0);
  const __m128i normals23 = _mm_setr_epi32(0, one, minusOne, 0);
  unsigned formed = 0;
  __m128 corners[kBoxPairGroup];
  for (int k = 0; k < kBoxPairGroup; ++k) {
    const BoxCollider2D& box = *boxes[k];
    const __m128i v01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&box.vertices[0]));
    const __m128i v23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&box.vertices[2]));
    const __m128i n01 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&box.normals[0]));
    const __m128i n23 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&box.normals[2]));
    const __m128i half = _mm_shuffle_epi32(v23, _MM_SHUFFLE(1, 0, 1, 0));  // hx hy hx hy
    const __m128i same = _mm_and_si128(
        _mm_and_si128(_mm_cmpeq_epi32(v01, _mm_xor_si128(half, flip01)),
                      _mm_cmpeq_epi32(v23, _mm_xor_si128(half, flip23))),
        _mm_and_si128(_mm_cmpeq_epi32(n01, normals01), _mm_cmpeq_epi32(n23, normals23)));
    const bool plain = (_mm_movemask_epi8(same) == 0xffff) & (box.vertexCount == 4);
    formed |= static_cast<unsigned>(plain) << k;
    corners[k] = _mm_castsi128_ps(v23);
  }
  for (int h = 0; h < kQuads; ++h) {
    // (hx0 hy0 hx1 hy1) and (hx2 hy2 hx3 hy3) of the four, then the x and y lanes.
    const __m128* c = corners + 4 * h;
    const __m128 low = _mm_shuffle_ps(c[0], c[1], _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 high = _mm_shuffle_ps(c[2], c[3], _MM_SHUFFLE(1, 0, 1, 0));
    hx.q[h] = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
    hy.q[h] = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
  }
  return formed;
}

// The transforms' positions and angles across the lanes.
inline void TransformLanes(const Transform* const t[], F& x, F& y, F& angle) {
  for (int h = 0; h < kQuads; ++h) {
    const Transform* const* q = t + 4 * h;
    const __m128 low = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&q[0]->position)),
                                    reinterpret_cast<const __m64*>(&q[1]->position));
    const __m128 high = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&q[2]->position)),
                                     reinterpret_cast<const __m64*>(&q[3]->position));
    x.q[h] = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
    y.q[h] = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
    angle.q[h] = _mm_setr_ps(q[0]->angle, q[1]->angle, q[2]->angle, q[3]->angle);
  }
}

// The first of four edges' greatest separations, as FindMaxSeparation picks
// it (a later edge wins only when strictly greater); s0 exceeds -FLT_MAX.
// The greatest value is only compared afterwards, so which of two equal
// zeros it is does not matter.
inline F FirstMax(F s0, F s1, F s2, F s3, I& edge) {
  const F best = Max(Max(s0, s1), Max(s2, s3));
  // Not at edge 0, not at 0 or 1, not at 0, 1 or 2: the edge is their count.
  const F past0 = AndNot(Equal(s0, best), SignBit());
  const F past1 = AndNot(Equal(s1, best), past0);
  const F past2 = AndNot(Equal(s2, best), past1);
  edge = EachI([&](int h) {
    const __m128i a = _mm_srli_epi32(_mm_castps_si128(past0.q[h]), 31);
    const __m128i b = _mm_srli_epi32(_mm_castps_si128(past1.q[h]), 31);
    const __m128i c = _mm_srli_epi32(_mm_castps_si128(past2.q[h]), 31);
    return _mm_add_epi32(_mm_add_epi32(a, b), c);
  });
  return best;
}

// ClipSegmentToLine on every lane; `two` is set where it keeps two points,
// and only there are the two points out its points (it never keeps three:
// both ends kept, or one end and the crossing).
inline void Clip(F in0x, F in0y, F in1x, F in1y, F nx, F ny, F offset, F& out0x, F& out0y, F& out1x, F& out1y,
                 F& two) {
  const F zero = Splat(0.0f);
  const F d0 = Sub(Dot2(nx, ny, in0x, in0y), offset);
  const F d1 = Sub(Dot2(nx, ny, in1x, in1y), offset);
  const F keep0 = LessEq(d0, zero);
  const F keep1 = LessEq(d1, zero);
  const F both = And(keep0, keep1);
  const F crosses = Less(Mul(d0, d1), zero);
  const F interp = Div(d0, Sub(d0, d1));
  out0x = Sel(keep0, in0x, in1x);
  out0y = Sel(keep0, in0y, in1y);
  out1x = Sel(both, in1x, Add(in0x, Mul(Sub(in1x, in0x), interp)));
  out1y = Sel(both, in1y, Add(in0y, Mul(Sub(in1y, in0y), interp)));
  two = Or(both, And(Or(keep0, keep1), crosses));
}
}  // namespace

bool BoxForm(const BoxCollider2D& box, float& hx, float& hy) {
  hx = box.vertices[2].x;
  hy = box.vertices[2].y;
  const BoxCollider2D* one[kBoxPairGroup] = {&box, &box, &box, &box};
  F x, y;
  return (BoxForms(one, x, y) & 1u) != 0;
}

unsigned CollideBoxPairs(int count, Manifold* const manifolds[], const BoxCollider2D* const boxesA[],
                         const Transform* const transformsA[], const BoxCollider2D* const boxesB[],
                         const Transform* const transformsB[]) {
  if (count <= 0) return 0;
  if (count > kBoxPairGroup) count = kBoxPairGroup;
  // Lanes past `count` repeat the first pair.
  const BoxCollider2D* a[kBoxPairGroup];
  const BoxCollider2D* b[kBoxPairGroup];
  const Transform* ta[kBoxPairGroup];
  const Transform* tb[kBoxPairGroup];
  for (int k = 0; k < kBoxPairGroup; ++k) {
    const int i = k < count ? k : 0;
    a[k] = boxesA[i];
    b[k] = boxesB[i];
    ta[k] = transformsA[i];
    tb[k] = transformsB[i];
  }
  BoxPairLanes lanes;
  F hAx, hAy, hBx, hBy;
  lanes.formed = BoxForms(a, hAx, hAy) & BoxForms(b, hBx, hBy);
  F pAx, pAy, sA, pBx, pBy, sB;
  TransformLanes(ta, pAx, pAy, sA);
  TransformLanes(tb, pBx, pBy, sB);
  for (int h = 0; h < kQuads; ++h) {
    _mm_storeu_ps(lanes.hAx + 4 * h, hAx.q[h]);
    _mm_storeu_ps(lanes.hAy + 4 * h, hAy.q[h]);
    _mm_storeu_ps(lanes.hBx + 4 * h, hBx.q[h]);
    _mm_storeu_ps(lanes.hBy + 4 * h, hBy.q[h]);
    _mm_storeu_ps(lanes.pAx + 4 * h, pAx.q[h]);
    _mm_storeu_ps(lanes.pAy + 4 * h, pAy.q[h]);
    _mm_storeu_ps(lanes.pBx + 4 * h, pBx.q[h]);
    _mm_storeu_ps(lanes.pBy + 4 * h, pBy.q[h]);
    _mm_storeu_ps(lanes.angleA + 4 * h, sA.q[h]);
    _mm_storeu_ps(lanes.angleB + 4 * h, sB.q[h]);
  }
  return CollideBoxLanes(count, manifolds, lanes);
}

unsigned CollideBoxLanes(int count, Manifold* const manifolds[], const BoxPairLanes& lanes) {
  if (count <= 0) return 0;
  if (count > kBoxPairGroup) count = kBoxPairGroup;
  const auto load = [](const float* v) {
    F f;
    for (int h = 0; h < kQuads; ++h) f.q[h] = _mm_loadu_ps(v + 4 * h);
    return f;
  };
  const F hAx = load(lanes.hAx), hAy = load(lanes.hAy), hBx = load(lanes.hBx), hBy = load(lanes.hBy);
  const F pAx = load(lanes.pAx), pAy = load(lanes.pAy), pBx = load(lanes.pBx), pBy = load(lanes.pBy);
  const F sA = load(lanes.angleA), sB = load(lanes.angleB);
  const unsigned formed = lanes.formed & ((1u << count) - 1);

  // Angle zero, and nothing large enough (or not a number) to overflow.
  const F zero = Splat(0.0f);
  const F limit = Splat(0x1p100f);
  F fits = And(Equal(sA, zero), Equal(sB, zero));
  fits = And(fits, And(LessEq(Abs(pAx), limit), LessEq(Abs(pAy), limit)));
  fits = And(fits, And(LessEq(Abs(pBx), limit), LessEq(Abs(pBy), limit)));
  fits = And(fits, And(LessEq(Abs(hAx), limit), LessEq(Abs(hAy), limit)));
  fits = And(fits, And(LessEq(Abs(hBx), limit), LessEq(Abs(hBy), limit)));
  const unsigned done = formed & Bits(fits);
  if (done == 0) return 0;

  constexpr float totalRadius = 2.0f * kPolygonRadius;
  constexpr float tolerance = 0.1f * 0.005f;
  const F radius = Splat(totalRadius);

  // Each box moved into the other's frame, as RelativeTransform does it
  // (cosine 1, the sine the angle).
  const F dxAB = Sub(pAx, pBx);
  const F dyAB = Sub(pAy, pBy);
  const F shiftABx = Add(dxAB, Mul(sB, dyAB));
  const F shiftABy = Sub(dyAB, Mul(sB, dxAB));
  const F dxBA = Sub(pBx, pAx);
  const F dyBA = Sub(pBy, pAy);
  const F shiftBAx = Add(dxBA, Mul(sA, dyBA));
  const F shiftBAy = Sub(dyBA, Mul(sA, dxBA));

  // Edge i of one box against the other box's farthest coordinate.
  I edgeA;
  const F separationA = FirstMax(Sub(Add(Neg(hAy), shiftABy), Abs(hBy)), Sub(Neg(Abs(hBx)), Add(hAx, shiftABx)),
                                 Sub(Neg(Abs(hBy)), Add(hAy, shiftABy)), Sub(Add(Neg(hAx), shiftABx), Abs(hBx)), edgeA);
  I edgeB;
  const F separationB = FirstMax(Sub(Add(Neg(hBy), shiftBAy), Abs(hAy)), Sub(Neg(Abs(hAx)), Add(hBx, shiftBAx)),
                                 Sub(Neg(Abs(hAy)), Add(hBy, shiftBAy)), Sub(Add(Neg(hBx), shiftBAx), Abs(hAx)), edgeB);
  const F apart = Or(Greater(separationA, radius), Greater(separationB, radius));
  const F flip = Greater(separationB, Add(separationA, Splat(tolerance)));

  // Reference box 1 and incident box 2: A and B, swapped where flipped.
  F h1x = hAx, h2x = hBx, h1y = hAy, h2y = hBy, p1x = pAx, p2x = pBx, p1y = pAy, p2y = pBy, s1 = sA, s2 = sB;
  Swap(flip, h1x, h2x);
  Swap(flip, h1y, h2y);
  Swap(flip, p1x, p2x);
  Swap(flip, p1y, p2y);
  Swap(flip, s1, s2);
  const I edge1 = SelI(flip, edgeB, edgeA);
  F signX, signY;
  CornerSigns(edge1, signX, signY);

  // The incident edge: box 2's vertices edge1 + 2 and edge1 + 3 placed in
  // its transform.
  const F w0x = Neg(Xor(h2x, signX)), w0y = Neg(Xor(h2y, signY));
  const F w1x = Xor(h2x, signY), w1y = Neg(Xor(h2y, signX));
  const F in0x = Add(Sub(w0x, Mul(s2, w0y)), p2x);
  const F in0y = Add(Add(Mul(s2, w0x), w0y), p2y);
  const F in1x = Add(Sub(w1x, Mul(s2, w1y)), p2x);
  const F in1y = Add(Add(Mul(s2, w1x), w1y), p2y);

  // The reference edge from vertex edge1 to edge1 + 1.
  const F lv1x = Xor(h1x, signX), lv1y = Xor(h1y, signY);
  const F lv2x = Neg(Xor(h1x, signY)), lv2y = Xor(h1y, signX);
  const F ex = Sub(lv2x, lv1x);
  const F ey = Sub(lv2y, lv1y);
  const F length = Sqrt(Add(Mul(ex, ex), Mul(ey, ey)));
  const F shortEdge = Less(length, Splat(1.1920929e-7f));
  const F inverse = Div(Splat(1.0f), length);
  const F ltx = Sel(shortEdge, ex, Mul(ex, inverse));
  const F lty = Sel(shortEdge, ey, Mul(ey, inverse));
  const F half = Splat(0.5f);
  const F planeX = Mul(Add(lv1x, lv2x), half);
  const F planeY = Mul(Add(lv1y, lv2y), half);
  const F tx = Sub(ltx, Mul(s1, lty));
  const F ty = Add(Mul(s1, ltx), lty);
  const F nx = ty;
  const F ny = Neg(tx);
  const F v11x = Add(Sub(lv1x, Mul(s1, lv1y)), p1x);
  const F v11y = Add(Add(Mul(s1, lv1x), lv1y), p1y);
  const F v12x = Add(Sub(lv2x, Mul(s1, lv2y)), p1x);
  const F v12y = Add(Add(Mul(s1, lv2x), lv2y), p1y);
  const F frontOffset = Dot2(nx, ny, v11x, v11y);
  const F sideOffset1 = Add(Neg(Dot2(tx, ty, v11x, v11y)), radius);
  const F sideOffset2 = Add(Dot2(tx, ty, v12x, v12y), radius);

  F c10x, c10y, c11x, c11y, two1;
  Clip(in0x, in0y, in1x, in1y, Neg(tx), Neg(ty), sideOffset1, c10x, c10y, c11x, c11y, two1);
  F c20x, c20y, c21x, c21y, two2;
  Clip(c10x, c10y, c11x, c11y, tx, ty, sideOffset2, c20x, c20y, c21x, c21y, two2);

  const F keep0 = LessEq(Sub(Dot2(nx, ny, c20x, c20y), frontOffset), radius);
  const F keep1 = LessEq(Sub(Dot2(nx, ny, c21x, c21y), frontOffset), radius);
  // The clip points in box 2's frame (MulT).
  const F u0x = Sub(c20x, p2x), u0y = Sub(c20y, p2y);
  const F u1x = Sub(c21x, p2x), u1y = Sub(c21y, p2y);
  const F q0x = Add(u0x, Mul(s2, u0y));
  const F q0y = Add(Mul(Neg(s2), u0x), u0y);
  const F q1x = Add(u1x, Mul(s2, u1y));
  const F q1y = Add(Mul(Neg(s2), u1x), u1y);

  const unsigned apartBits = Bits(apart);
  const unsigned flipBits = Bits(flip);
  const unsigned clippedBits = Bits(And(two1, two2));
  const unsigned keep0Bits = Bits(keep0);
  const unsigned keep1Bits = Bits(keep1);

  // Per lane: local normal and plane point (adjacent in the manifold), and
  // the two clip points.
  __m128 faces[kBoxPairGroup];
  __m128 points[kBoxPairGroup];
  const F lnx = lty;
  const F lny = Neg(ltx);
  for (int h = 0; h < kQuads; ++h) {
    __m128 f0 = lnx.q[h], f1 = lny.q[h], f2 = planeX.q[h], f3 = planeY.q[h];
    _MM_TRANSPOSE4_PS(f0, f1, f2, f3);
    faces[4 * h] = f0, faces[4 * h + 1] = f1, faces[4 * h + 2] = f2, faces[4 * h + 3] = f3;
    __m128 p0 = q0x.q[h], p1 = q0y.q[h], p2 = q1x.q[h], p3 = q1y.q[h];
    _MM_TRANSPOSE4_PS(p0, p1, p2, p3);
    points[4 * h] = p0, points[4 * h + 1] = p1, points[4 * h + 2] = p2, points[4 * h + 3] = p3;
  }

  // The manifold as CollidePolygons leaves it.
  for (int k = 0; k < count; ++k) {
    const unsigned bit = 1u << k;
    if (!(done & bit)) continue;
    Manifold& m = *manifolds[k];
    m.pointCount = 0;
    if (apartBits & bit) continue;
    m.type = (flipBits & bit) ? Manifold::kFaceB : Manifold::kFaceA;
    if (!(clippedBits & bit)) continue;
    alignas(16) float face[4];
    _mm_store_ps(face, faces[k]);
    m.localNormal = Vec2(face[0], face[1]);
    m.localPoint = Vec2(face[2], face[3]);
    alignas(16) float clip[4];
    _mm_store_ps(clip, points[k]);
    int kept = 0;
    if (keep0Bits & bit) m.points[kept++].localPoint = Vec2(clip[0], clip[1]);
    if (keep1Bits & bit) m.points[kept++].localPoint = Vec2(clip[2], clip[3]);
    m.pointCount = kept;
  }
  return done;
}
#else
bool BoxForm(const BoxCollider2D& box, float& hx, float& hy) {
  hx = box.vertices[2].x;
  hy = box.vertices[2].y;
  return false;
}
unsigned CollideBoxPairs(int, Manifold* const[], const BoxCollider2D* const[], const Transform* const[],
                         const BoxCollider2D* const[], const Transform* const[]) {
  return 0;
}
unsigned CollideBoxLanes(int, Manifold* const[], const BoxPairLanes&) { return 0; }
#endif
