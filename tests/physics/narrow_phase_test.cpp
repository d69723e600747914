#include <gtest/gtest.h>

#include "core/transform.h"
#include "physics/collider.h"
#include "physics/narrow_phase.h"

namespace {

Transform At(float x, float y, float scale = 1.0f) {
  Transform t;
  t.position = Vec2(x, y);
  t.scale = Vec2(scale, scale);
  return t;
}

BoxCollider2D UnitBox(const Transform& t) {
  BoxCollider2D box;
  box.Deserialize("m_Size", "m_Size: {x: 1, y: 1}");
  box.UpdateBounds(t);
  return box;
}

CircleCollider2D CircleOf(float r, const Transform& t) {
  CircleCollider2D c;
  c.m_Radius = r;
  c.UpdateBounds(t);
  return c;
}

struct Case {
  const char* name;
  Vec2 a, b;
  int points;
  int type;
};

TEST(CollideCircles, TouchingAtTheRadiusSumGivesOnePoint) {
  const Case cases[] = {
      {"touching", {0, 0}, {1, 0}, 1, Manifold::kCircles},
      {"apart", {0, 0}, {1.01f, 0}, 0, 0},
      {"overlapping", {0, 0}, {0, 0.5f}, 1, Manifold::kCircles},
  };
  for (const Case& c : cases) {
    const Transform ta = At(c.a.x, c.a.y), tb = At(c.b.x, c.b.y);
    const CircleCollider2D ca = CircleOf(0.5f, ta), cb = CircleOf(0.5f, tb);
    Manifold m;
    m.pointCount = 2;
    CollideCircles(m, ca, ta, cb, tb);
    EXPECT_EQ(m.pointCount, c.points) << c.name;
    if (c.points) {
      EXPECT_EQ(m.localPoint, c.a) << c.name;
      EXPECT_EQ(m.points[0].localPoint, c.b) << c.name;
    }
  }
}

TEST(CollidePolygonAndCircle, FaceVertexAndMissCases) {
  struct CircleCase {
    const char* name;
    Vec2 centre;
    float radius;
    int points;
    Vec2 normal;
    Vec2 localPoint;
  };
  // Unit box at (10, 0); local points carry the box position.
  const CircleCase cases[] = {
      {"centre inside", {10.1f, 0.2f}, 0.25f, 1, {0, 1}, {10, 0.5f}},
      {"centre on the top face", {10, 0.5f}, 0.25f, 1, {0, 1}, {10, 0.5f}},
      {"above the top face", {10, 0.7f}, 0.25f, 1, {0, 1}, {10, 0.5f}},
      {"too far above", {10, 0.8f}, 0.25f, 0, {}, {}},
      {"off the top-right corner", {10.7f, 0.7f}, 0.3f, 1, Normalised(Vec2(0.2f, 0.2f)), {10.5f, 0.5f}},
      {"beyond the corner reach", {10.8f, 0.8f}, 0.3f, 0, {}, {}},
  };
  const Transform tb = At(10, 0);
  const BoxCollider2D box = UnitBox(tb);
  for (const CircleCase& c : cases) {
    const Transform tc = At(c.centre.x, c.centre.y);
    const CircleCollider2D circle = CircleOf(c.radius, tc);
    Manifold m;
    CollidePolygonAndCircle(m, box, tb, circle, tc);
    EXPECT_EQ(m.pointCount, c.points) << c.name;
    if (!c.points) continue;
    EXPECT_EQ(m.type, Manifold::kFaceA) << c.name;
    EXPECT_NEAR(m.localNormal.x, c.normal.x, 1e-6) << c.name;
    EXPECT_NEAR(m.localNormal.y, c.normal.y, 1e-6) << c.name;
    EXPECT_NEAR(m.localPoint.x, c.localPoint.x, 1e-6) << c.name;
    EXPECT_NEAR(m.localPoint.y, c.localPoint.y, 1e-6) << c.name;
    EXPECT_EQ(m.points[0].localPoint, c.centre) << c.name;
  }
}

TEST(CollidePolygons, GapsAndOverlapsOfTwoUnitBoxes) {
  const Case cases[] = {
      {"overlap by 0.001", {0, 0}, {0, 0.999f}, 2, Manifold::kFaceA},
      {"gap of 0.0015 inside the skins", {0, 0}, {0, 1.0015f}, 2, Manifold::kFaceA},
      {"gap of 0.003", {0, 0}, {0, 1.003f}, 0, 0},
      {"stacked exactly", {0, 0}, {0, 1}, 2, Manifold::kFaceA},
      {"side by side", {0, 0}, {1, 0}, 2, Manifold::kFaceA},
      {"far apart", {0, 0}, {5, 5}, 0, 0},
  };
  for (const Case& c : cases) {
    const Transform ta = At(c.a.x, c.a.y), tb = At(c.b.x, c.b.y);
    const BoxCollider2D ba = UnitBox(ta), bb = UnitBox(tb);
    Manifold m;
    m.points[0].normalImpulse = 0.25f;
    CollidePolygons(m, ba, ta, bb, tb);
    EXPECT_EQ(m.pointCount, c.points) << c.name;
    EXPECT_FLOAT_EQ(m.points[0].normalImpulse, 0.25f) << c.name << ": impulses stay on the point index";
    if (c.points) {
      EXPECT_EQ(m.type, c.type) << c.name;
    }
  }
}

TEST(CollidePolygons, BoxRestingOnAWideFloorUsesTheFloorTopAsReference) {
  Transform tf = At(0, 0);
  BoxCollider2D floor;
  floor.Deserialize("m_Size", "m_Size: {x: 10, y: 1}");
  floor.UpdateBounds(tf);
  const Transform tb = At(2, 0.999f);
  const BoxCollider2D box = UnitBox(tb);
  Manifold m;
  CollidePolygons(m, floor, tf, box, tb);
  ASSERT_EQ(m.pointCount, 2);
  EXPECT_EQ(m.type, Manifold::kFaceA);
  EXPECT_EQ(m.localNormal, Vec2(0, 1));
  EXPECT_EQ(m.localPoint, Vec2(0, 0.5f));
  // The incident points are the box's bottom corners in the box's frame.
  EXPECT_NEAR(m.points[0].localPoint.y, -0.5f, 1e-6);
  EXPECT_NEAR(m.points[1].localPoint.y, -0.5f, 1e-6);

  WorldManifold world;
  world.Initialize(m, Xf(tf.position, 0), kPolygonRadius, Xf(tb.position, 0), kPolygonRadius);
  EXPECT_EQ(world.normal, Vec2(0, 1));
  EXPECT_NEAR(world.separations[0], -0.001f - 0.002f, 1e-5);

  // Axis-aligned boxes have equal face separations both ways, so the
  // reversed pair keeps A (now the box) as reference; its normal points
  // from A to B, down into the floor.
  Manifold r;
  CollidePolygons(r, box, tb, floor, tf);
  ASSERT_EQ(r.pointCount, 2);
  EXPECT_EQ(r.type, Manifold::kFaceA);
  WorldManifold reversed;
  reversed.Initialize(r, Xf(tb.position, 0), kPolygonRadius, Xf(tf.position, 0), kPolygonRadius);
  EXPECT_EQ(reversed.normal, Vec2(0, -1));
  EXPECT_NEAR(reversed.separations[0], -0.003f, 1e-5);
}

TEST(WorldManifold, EmptyManifoldLeavesItUntouched) {
  Manifold m;
  WorldManifold world;
  world.normal = Vec2(7, 8);
  world.separations[0] = 3.0f;
  world.Initialize(m, Xf(), 0.5f, Xf(Vec2(1, 0), 0), 0.5f);
  EXPECT_EQ(world.normal, Vec2(7, 8));
  EXPECT_EQ(world.separations[0], 3.0f);
}

TEST(WorldManifold, CirclesGiveNormalFromAToBAndSeparation) {
  const Transform ta = At(0, 0), tb = At(0.8f, 0);
  const CircleCollider2D ca = CircleOf(0.5f, ta), cb = CircleOf(0.5f, tb);
  Manifold m;
  CollideCircles(m, ca, ta, cb, tb);
  ASSERT_EQ(m.pointCount, 1);
  // The manifold holds world positions; the solver places them with zero
  // transforms in mind (its transforms add the body positions again).
  WorldManifold world;
  world.Initialize(m, Xf(), 0.5f, Xf(), 0.5f);
  EXPECT_EQ(world.normal, Vec2(1, 0));
  EXPECT_NEAR(world.separations[0], -0.2f, 1e-6);
  EXPECT_NEAR(world.points[0].x, 0.4f, 1e-6);
}

TEST(ClipSegmentToLine, KeepsTheInsidePartAndAddsTheCrossing) {
  const Vec2 in[2] = {Vec2(-1, 0), Vec2(1, 0)};
  Vec2 out[2];
  ASSERT_EQ(ClipSegmentToLine(out, in, Vec2(1, 0), 0.5f), 2);
  EXPECT_EQ(out[0], Vec2(-1, 0));
  EXPECT_EQ(out[1], Vec2(0.5f, 0));
  EXPECT_EQ(ClipSegmentToLine(out, in, Vec2(1, 0), -2.0f), 0);
}

}  // namespace
