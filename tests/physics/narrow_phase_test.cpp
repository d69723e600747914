/*
 * Checks the contacts found between circles and boxes, first on small tables of hand-worked cases,
 * then by sweeping random box pairs. A case sets up its transforms, builds each collider for its
 * transform through UpdateBounds, and hands both to the collide call, so a collider must be paired
 * with the transform it was built from. Some manifolds go on through WorldManifold to check the
 * world normal and separation. The sweeps take CollidePolygonsReference as the yardstick and
 * compare whole manifolds byte by byte, which also shows which fields a path left alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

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

// Size goes in through the text reader, then UpdateBounds fits the box to t. The result holds good
// for that transform only, so callers pass the same one to the collide call.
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

// Vectors a and b are the two centres. The box table compares type only on rows that expect
// points, so its misses carry 0 as filler.
struct Case {
  const char* name;
  Vec2 a, b;
  int points;
  int type;
};

// Both radii are 0.5, so the sum is 1: a centre distance of exactly 1 still counts as touching,
// while 1.01 gives nothing.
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
    // Starts from a count that no row expects, so the call has to write the count itself on a miss
    // as well as on a hit.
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
    // Rows that miss leave normal and localPoint empty in the table, so there is nothing to
    // compare.
    if (!c.points) continue;
    EXPECT_EQ(m.type, Manifold::kFaceA) << c.name;
    EXPECT_NEAR(m.localNormal.x, c.normal.x, 1e-6) << c.name;
    EXPECT_NEAR(m.localNormal.y, c.normal.y, 1e-6) << c.name;
    EXPECT_NEAR(m.localPoint.x, c.localPoint.x, 1e-6) << c.name;
    EXPECT_NEAR(m.localPoint.y, c.localPoint.y, 1e-6) << c.name;
    EXPECT_EQ(m.points[0].localPoint, c.centre) << c.name;
  }
}

// The skins of the two boxes add up to 0.002. A gap of 0.0015 therefore still gives two points,
// and a gap of 0.003 gives none.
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
    // Set before the call and expected back on every row, misses included, so CollidePolygons must
    // not clear or move the impulses while it rewrites the geometry.
    m.points[0].normalImpulse = 0.25f;
    CollidePolygons(m, ba, ta, bb, tb);
    EXPECT_EQ(m.pointCount, c.points) << c.name;
    EXPECT_FLOAT_EQ(m.points[0].normalImpulse, 0.25f) << c.name << ": impulses stay on the point index";
    if (c.points) {
      EXPECT_EQ(m.type, c.type) << c.name;
    }
  }
}

// The floor top is at 0.5 and the box bottom at 0.999 - 0.5 = 0.499, an overlap of 0.001.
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
  // The overlap of 0.001 and the two skins, 0.002 together, add up to a separation of -0.003.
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

// Relies on a default Manifold having no points: Initialize must then return before writing
// anything, so the odd values set here have to survive.
TEST(WorldManifold, EmptyManifoldLeavesItUntouched) {
  Manifold m;
  WorldManifold world;
  world.normal = Vec2(7, 8);
  world.separations[0] = 3.0f;
  world.Initialize(m, Xf(), 0.5f, Xf(Vec2(1, 0), 0), 0.5f);
  EXPECT_EQ(world.normal, Vec2(7, 8));
  EXPECT_EQ(world.separations[0], 3.0f);
}

// The centres are 0.8 apart and the radii sum to 1, giving a separation of -0.2. A's surface is at
// x 0.5 and B's at 0.3, and the contact point is midway, at 0.4.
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

// A point is inside when its dot product with the normal is at most the offset. With offset 0.5, x
// = -1 stays and x = 1 is replaced by the crossing at 0.5; with offset -2 both ends are outside
// and nothing is left.
TEST(ClipSegmentToLine, KeepsTheInsidePartAndAddsTheCrossing) {
  const Vec2 in[2] = {Vec2(-1, 0), Vec2(1, 0)};
  Vec2 out[2];
  ASSERT_EQ(ClipSegmentToLine(out, in, Vec2(1, 0), 0.5f), 2);
  EXPECT_EQ(out[0], Vec2(-1, 0));
  EXPECT_EQ(out[1], Vec2(0.5f, 0));
  EXPECT_EQ(ClipSegmentToLine(out, in, Vec2(1, 0), -2.0f), 0);
}

// --- The four-vertex and grouped box paths against the general form ---

struct BoxPair {
  // Each box is built from the transform beside it, so changing a transform afterwards leaves its
  // box out of date. The text in what names the layout for failure messages.
  BoxCollider2D a, b;
  Transform ta, tb;
  std::string what;
};

BoxCollider2D SizedBox(float w, float h, const Transform& t) {
  BoxCollider2D box;
  box.m_Size = Vec2(w, h);
  box.UpdateBounds(t);  // vertices and normals as the frame leaves them
  return box;
}

// Boxes from a thousandth to ten thousand units, placed to touch edge to
// edge, overlap or miss by a skin, sit corner to corner, coincide or lie far
// apart, around the origin or far from it; mostly unturned (angle 0 or -0),
// sometimes turned; now and then a zero or negative size or scale.
BoxPair RandomBoxPair(std::mt19937& random) {
  // All draws come from the caller's one engine, so adding, removing or reordering a draw changes
  // every later pair, and with them the counts the sweeps put bounds on.
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  // The exponent runs from -3 to 4. Both boxes share the magnitude, so they stay close enough in
  // size to interact.
  const float magnitude = std::pow(10.0f, static_cast<float>(pick(8) - 3));
  auto size = [&] {
    switch (pick(12)) {
      case 0:
        return 0.0f;
      case 1:
        return -magnitude * (0.1f + 4.0f * unit(random));
      default:
        return magnitude * (0.1f + 4.0f * unit(random));
    }
  };
  auto scale = [&] {
    switch (pick(6)) {
      case 0:
        return -1.0f;
      case 1:
        return 0.5f + unit(random);
      default:
        return 1.0f;
    }
  };
  // The negative zero compares equal to 0 and still counts as unturned, while 1e-6 is tiny but
  // counts as turned.
  auto angle = [&] {
    switch (pick(10)) {
      case 0:
        return -0.0f;
      case 1:
        return (unit(random) - 0.5f) * 8.0f;
      case 2:
        return 1e-6f;
      default:
        return 0.0f;
    }
  };
  BoxPair p;
  p.ta.scale = Vec2(scale(), scale());
  p.tb.scale = Vec2(scale(), scale());
  p.ta.angle = angle();
  p.tb.angle = angle();
  const float wa = size(), ha = size(), wb = size(), hb = size();
  switch (pick(4)) {
    case 0:
      p.ta.position = Vec2(0.0f, 0.0f);
      break;
    case 1:
      p.ta.position = Vec2(-0.0f, -0.0f);
      break;
    case 2:
      p.ta.position = Vec2(magnitude * (unit(random) - 0.5f) * 20.0f, magnitude * (unit(random) - 0.5f) * 20.0f);
      break;
    default:
      // Near 9876 neighbouring floats are about 0.001 apart, so the smallest boxes and skins are
      // rounded hard here.
      p.ta.position = Vec2(1234.5f + unit(random), -9876.0f + unit(random));
      break;
  }
  // A is built first because reach needs its half extents. B cannot be built until its position is
  // known, so its half extents are worked out from size and scale, with fabs because either may be
  // negative: size 2 at scale -1 gives 1. B's angle is not counted, so the layouts are only
  // approximate when it is turned.
  p.a = SizedBox(wa, ha, p.ta);
  const Vec2 reach((std::fabs(p.a.halfExtents.x) + std::fabs(wb * p.tb.scale.x) / 2.0f),
                   (std::fabs(p.a.halfExtents.y) + std::fabs(hb * p.tb.scale.y) / 2.0f));
  // Positive values are gaps and negative ones overlaps. They gather around exact touching and
  // around the summed skins of 0.002, where the outcome flips.
  const float skins[] = {0.0f, 0.001f, -0.001f, 0.002f, -0.002f, 0.0025f, 1e-7f, -1e-7f};
  const float skin = skins[pick(8)];
  const float along = (unit(random) - 0.5f) * 2.0f * reach.x;
  const float side = pick(2) ? 1.0f : -1.0f;
  Vec2 offset;
  switch (pick(7)) {
    case 0:  // stacked, a skin's width from touching
      offset = Vec2(along, side * (reach.y + skin));
      p.what = "stacked";
      break;
    case 1:  // side by side
      offset = Vec2(side * (reach.x + skin), (unit(random) - 0.5f) * 2.0f * reach.y);
      p.what = "side by side";
      break;
    case 2:  // corner to corner
      offset = Vec2(side * (reach.x + skin), (pick(2) ? 1.0f : -1.0f) * (reach.y + skin));
      p.what = "corner to corner";
      break;
    case 3:  // overlapping
      offset = Vec2(along * unit(random), (unit(random) - 0.5f) * reach.y);
      p.what = "overlapping";
      break;
    case 4:  // same place
      offset = Vec2(0.0f, 0.0f);
      p.what = "same place";
      break;
    case 5:  // far apart
      offset = Vec2(side * reach.x * 3.0f + magnitude, reach.y * 2.0f);
      p.what = "apart";
      break;
    default:  // centred above, edges flush
      offset = Vec2(0.0f, side * reach.y);
      p.what = "flush";
      break;
  }
  p.tb.position = p.ta.position + offset;
  p.b = SizedBox(wb, hb, p.tb);
  return p;
}

// A manifold whose every byte is set, so that fields a path leaves alone
// show up as unchanged.
Manifold Scribbled(unsigned char pattern) {
  Manifold m;
  // The fill covers any padding too. Two manifolds can only compare equal in SameBits if both
  // started from the same pattern.
  std::memset(static_cast<void*>(&m), pattern, sizeof m);
  return m;
}

// Stricter than comparing floats: 0 and -0 differ, and a NaN equals itself when its bits match.
bool SameBits(const Manifold& x, const Manifold& y) { return std::memcmp(&x, &y, sizeof x) == 0; }

// The pair of figures before "at" is the x and y of vertices[2], not the size that was drawn. Text
// beyond the buffer is cut off.
std::string Describe(const BoxPair& p) {
  char text[256];
  std::snprintf(text, sizeof text, "%s: A %gx%g at (%g, %g) angle %g, B %gx%g at (%g, %g) angle %g", p.what.c_str(),
                p.a.vertices[2].x, p.a.vertices[2].y, p.ta.position.x, p.ta.position.y, p.ta.angle,
                p.b.vertices[2].x, p.b.vertices[2].y, p.tb.position.x, p.tb.position.y, p.tb.angle);
  return text;
}

// What the grouped path must take on: boxes as their bounds update left
// them, unturned, coordinates within 2^100.
bool Plain(const BoxPair& p) {
  // A NaN fails every comparison below and so is never plain, while an angle of -0 passes.
  // Vertices, normals and vertex counts are not examined, so this answer suits only boxes straight
  // from SizedBox.
  const float limit = 0x1p100f;
  auto within = [&](const Vec2& v) { return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit; };
  return p.ta.angle == 0.0f && p.tb.angle == 0.0f && within(p.ta.position) && within(p.tb.position) &&
         within(p.a.vertices[2]) && within(p.b.vertices[2]);
}

TEST(CollidePolygons, FourVertexPathMatchesTheGeneralFormBitForBit) {
  std::mt19937 random(20240611);
  int touching = 0;
  for (int i = 0; i < 200000; ++i) {
    const BoxPair p = RandomBoxPair(random);
    // The pattern is the low byte of i, so the leftovers in unwritten fields vary from case to
    // case; the copy below gives both paths the same start.
    Manifold general = Scribbled(static_cast<unsigned char>(i));
    Manifold quads = general;
    CollidePolygonsReference(general, p.a, p.ta, p.b, p.tb);
    CollidePolygons(quads, p.a, p.ta, p.b, p.tb);
    ASSERT_TRUE(SameBits(general, quads)) << "case " << i << ", " << Describe(p);
    touching += general.pointCount > 0;
  }
  // The sweep covers both outcomes in earnest.
  EXPECT_GT(touching, 50000);
  EXPECT_LT(touching, 150000);
}

TEST(CollideBoxPairs, GroupsMatchTheGeneralFormBitForBit) {
  std::mt19937 random(777);
  int taken = 0;
  for (int round = 0; round < 60000; ++round) {
    // Ranges from 1 to kBoxPairGroup, so partly filled groups are covered as well as full ones.
    const int count = 1 + static_cast<int>(random() % kBoxPairGroup);
    BoxPair pairs[kBoxPairGroup];
    Manifold grouped[kBoxPairGroup];
    Manifold* manifolds[kBoxPairGroup];
    const BoxCollider2D* boxesA[kBoxPairGroup];
    const BoxCollider2D* boxesB[kBoxPairGroup];
    const Transform* transformsA[kBoxPairGroup];
    const Transform* transformsB[kBoxPairGroup];
    for (int k = 0; k < count; ++k) {
      pairs[k] = RandomBoxPair(random);
      grouped[k] = Scribbled(static_cast<unsigned char>(round + k));
      manifolds[k] = &grouped[k];
      boxesA[k] = &pairs[k].a;
      boxesB[k] = &pairs[k].b;
      transformsA[k] = &pairs[k].ta;
      transformsB[k] = &pairs[k].tb;
    }
    const unsigned done = CollideBoxPairs(count, manifolds, boxesA, transformsA, boxesB, transformsB);
    // Bit k of done reports pair k. With three pairs only the low three bits may be set, so
    // shifting by 3 must leave 0. The shift needs kBoxPairGroup to stay below the bit width of
    // unsigned.
    ASSERT_EQ(done >> count, 0u);
    for (int k = 0; k < count; ++k) {
      const BoxPair& p = pairs[k];
      const bool took = (done >> k) & 1u;
      // Fails both ways: when the group takes a pair it should decline and when it declines one it
      // should take. Changing what the grouped path accepts means changing Plain to match.
      ASSERT_EQ(took, Plain(p)) << "round " << round << " pair " << k << ", " << Describe(p);
      Manifold expected = Scribbled(static_cast<unsigned char>(round + k));
      // For a declined pair expected keeps its scribble, so the group must not have written a
      // single byte to that manifold.
      if (took) CollidePolygonsReference(expected, p.a, p.ta, p.b, p.tb);
      ASSERT_TRUE(SameBits(expected, grouped[k])) << "round " << round << " pair " << k << ", " << Describe(p);
      taken += took;
    }
  }
  // Without this floor the test would also pass if the group and Plain agreed on declining
  // everything.
  EXPECT_GT(taken, 80000);
}

// Each row starts from two unturned unit boxes overlapping by 0.001, which the group would take,
// and spoils one thing, so a refusal can only come from that. The far position of 3e30 lies just
// beyond 2^100, about 1.27e30, and an angle of -1e-30 is small but not zero.
TEST(CollideBoxPairs, LeavesAloneWhatItCannotVouchFor) {
  struct Spoil {
    const char* name;
    void (*apply)(BoxPair&);
  };
  const Spoil spoils[] = {
      {"a vertex moved", [](BoxPair& p) { p.a.vertices[1].x += 0.25f; }},
      {"a normal turned", [](BoxPair& p) { p.b.normals[2] = Vec2(0.6f, 0.8f); }},
      {"a zero of the wrong sign", [](BoxPair& p) { p.a.normals[1].y = -0.0f; }},
      {"three vertices", [](BoxPair& p) { p.b.vertexCount = 3; }},
      {"A turned", [](BoxPair& p) { p.ta.angle = 0.5f; }},
      {"B turned a little", [](BoxPair& p) { p.tb.angle = -1e-30f; }},
      {"a far position", [](BoxPair& p) { p.tb.position.x = 3e30f; }},
      {"a position not a number", [](BoxPair& p) { p.ta.position.y = std::numeric_limits<float>::quiet_NaN(); }},
      {"an angle not a number", [](BoxPair& p) { p.tb.angle = std::numeric_limits<float>::quiet_NaN(); }},
  };
  for (const Spoil& spoil : spoils) {
    BoxPair p;
    p.ta.scale = p.tb.scale = Vec2(1.0f, 1.0f);
    p.tb.position = Vec2(0.25f, 0.999f);
    p.a = SizedBox(1.0f, 1.0f, p.ta);
    p.b = SizedBox(1.0f, 1.0f, p.tb);
    // Has to follow SizedBox, whose bounds update would otherwise set a moved vertex or turned
    // normal right again.
    spoil.apply(p);
    Manifold m = Scribbled(0x5a);
    Manifold* manifolds[1] = {&m};
    const BoxCollider2D* boxesA[1] = {&p.a};
    const BoxCollider2D* boxesB[1] = {&p.b};
    const Transform* transformsA[1] = {&p.ta};
    const Transform* transformsB[1] = {&p.tb};
    EXPECT_EQ(CollideBoxPairs(1, manifolds, boxesA, transformsA, boxesB, transformsB), 0u) << spoil.name;
    EXPECT_TRUE(SameBits(m, Scribbled(0x5a))) << spoil.name;
    // The general form still decides such pairs, and the four-vertex path
    // agrees with it wherever it takes them.
    if (p.a.vertexCount == 4 && p.b.vertexCount == 4 && std::isfinite(p.ta.position.y) && std::isfinite(p.tb.angle)) {
      // Reached by six of the nine rows; the one with three vertices and the two with NaN are held
      // back by the condition.
      Manifold general = Scribbled(0x33), quads = Scribbled(0x33);
      CollidePolygonsReference(general, p.a, p.ta, p.b, p.tb);
      CollidePolygons(quads, p.a, p.ta, p.b, p.tb);
      EXPECT_TRUE(SameBits(general, quads)) << spoil.name;
    }
  }
}

}  // namespace
