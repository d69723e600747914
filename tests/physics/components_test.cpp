/*
 * Checks the rigid body and the two collider shapes as components that are read from text lines,
 * written back and copied. Feed drives the reader one line at a time, so a test controls which
 * keys arrive and in what order. The body tests look at the inverse mass derived from type and
 * mass, and the bounds tests at the world-space shape that UpdateBounds computes from the read
 * fields and a Transform. The writer tests compare the exact text, then read it into a fresh
 * object.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/read_context.h"
#include "core/tokeniser.h"
#include "core/transform.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"

namespace {

// Deserialize gets both the key and the full line. The lines go in as listed, which the tests on
// key order depend on.
void Feed(Component& c, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) c.Deserialize(ParseKey(line), line);
}

// The lines to read and the two masses expected after them; the name is printed when a case fails.
struct BodyCase {
  const char* name;
  std::vector<std::string> lines;
  float mass;
  float inverseMass;
};

// Only type 0 gets a real inverse, 1 / 2 = 0.5; types 1 and 2 get 0, so that no impulse scaled by
// it can move them. For type 0 a mass of zero or less becomes 0.0001, which keeps the inverse
// finite at 10000. Each key must bring both values up to date, since either may come last.
TEST(RigidBody2DReader, MassAndInverseMassFollowTypeAndMassInEitherOrder) {
  const BodyCase cases[] = {
      {"dynamic then mass", {"m_BodyType: 0", "m_Mass: 2"}, 2.0f, 0.5f},
      {"mass then dynamic", {"m_Mass: 2", "m_BodyType: 0"}, 2.0f, 0.5f},
      {"static with mass", {"m_BodyType: 2", "m_Mass: 2"}, 2.0f, 0.0f},
      {"kinematic with mass", {"m_Mass: 3", "m_BodyType: 1"}, 3.0f, 0.0f},
      {"zero mass is raised", {"m_BodyType: 0", "m_Mass: 0"}, 0.0001f, 10000.0f},
      {"negative mass is raised", {"m_Mass: -5", "m_BodyType: 0"}, 0.0001f, 10000.0f},
      {"dynamic without a mass line", {"m_BodyType: 0"}, 1.0f, 1.0f},
      {"static without a mass line", {"m_BodyType: 2"}, 0.0f, 0.0f},
      {"no type and no mass", {"m_GravityScale: 1"}, 0.0f, 0.0f},
  };
  for (const BodyCase& c : cases) {
    RigidBody2D body;
    Feed(body, c.lines);
    EXPECT_FLOAT_EQ(body.m_Mass, c.mass) << c.name;
    EXPECT_FLOAT_EQ(body.inverseMass, c.inverseMass) << c.name;
  }
}

TEST(RigidBody2DReader, NonNumericLineIsReportedWithFileAndLineAndKeepsTheValue) {
  RigidBody2D body;
  Feed(body, {"m_BodyType: 0", "m_Mass: 4"});
  testing::internal::CaptureStdout();
  {
    // Names the file and line for messages printed while the scope lives, so the bad lines must be
    // read inside these braces.
    ReadScope scope("Level1.txt");
    scope.SetLine(12);
    Feed(body, {"m_Mass: heavy", "m_BodyType: x", "m_GravityScale: ?"});
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Level1.txt, line 12"), std::string::npos) << out;
  EXPECT_NE(out.find("m_Mass"), std::string::npos) << out;
  EXPECT_FLOAT_EQ(body.m_Mass, 4.0f);
  // Still 1 / 4: a line that cannot be read must not disturb the derived value either.
  EXPECT_FLOAT_EQ(body.inverseMass, 0.25f);
  EXPECT_EQ(body.m_BodyType, 0);
}

TEST(RigidBody2DWriter, WritesItsBlockAndReadsBackWithoutVelocity) {
  RigidBody2D body;
  Feed(body, {"m_GameObject: 99", "m_ObjectHideFlags: 3", "m_BodyType: 1", "m_Mass: 2.5", "m_GravityScale: 0.5",
              "m_CollisionDetection: 1"});
  // Set to something other than zero, so that the text and the reread body would show it if
  // velocity were saved.
  body.velocity = Vec2(3, 4);
  std::ostringstream out;
  body.Serialize(out);
  EXPECT_EQ(out.str(),
            "---\nRigidbody2D:\nm_ObjectHideFlags: 3\nm_BodyType: 1\nm_Mass: 2.5\nm_GravityScale: 0.5\n");
  RigidBody2D back;
  std::istringstream in(out.str());
  // Unlike a scene reader, this passes in the separator and header lines too, and they must change
  // nothing.
  for (std::string line; std::getline(in, line);) back.Deserialize(ParseKey(line), line);
  EXPECT_EQ(back.m_ObjectHideFlags, 3);
  EXPECT_EQ(back.m_BodyType, 1);
  EXPECT_FLOAT_EQ(back.m_Mass, 2.5f);
  EXPECT_FLOAT_EQ(back.m_GravityScale, 0.5f);
  EXPECT_EQ(back.velocity, Vec2());
}

TEST(ColliderBounds, ScaledBoxUsesAbsoluteScaleForExtentsAndVertices) {
  BoxCollider2D box;
  Feed(box, {"m_Size: {x: 2, y: 1}"});
  Transform t;
  t.position = Vec2(0, 0);
  t.scale = Vec2(-3, 1);
  // A size of 2 by 1 scaled by (-3, 1) gives 6 by 1, so the half extents are 3 and 0.5. Using the
  // signed scale would swap left and right and turn the order of the corners round.
  box.UpdateBounds(t);
  EXPECT_EQ(box.halfExtents, Vec2(3, 0.5f));
  // Corners run anticlockwise from the lower left, and normal i belongs to the edge from corner i
  // to the next one.
  EXPECT_EQ(box.vertices[0], Vec2(-3, -0.5f));
  EXPECT_EQ(box.vertices[1], Vec2(3, -0.5f));
  EXPECT_EQ(box.vertices[2], Vec2(3, 0.5f));
  EXPECT_EQ(box.vertices[3], Vec2(-3, 0.5f));
  EXPECT_EQ(box.normals[0], Vec2(0, -1));
  EXPECT_EQ(box.normals[1], Vec2(1, 0));
  EXPECT_EQ(box.normals[2], Vec2(0, 1));
  EXPECT_EQ(box.normals[3], Vec2(-1, 0));
  EXPECT_EQ(box.size, Vec2(6, 1));
}

TEST(ColliderBounds, CircleWithOffsetAndUnequalScale) {
  CircleCollider2D circle;
  Feed(circle, {"m_Radius: 1", "m_Offset: {x: 0, y: 2}"});
  Transform t;
  t.position = Vec2(5, 5);
  t.scale = Vec2(2, 1);
  // The offset is scaled before it is added: the centre is (5 + 0 * 2, 5 + 2 * 1) = (5, 7). The
  // half extents scale per axis, 1 * 2 and 1 * 1, so the bounds run from (3, 6) to (7, 8).
  circle.UpdateBounds(t);
  EXPECT_EQ(circle.centre, Vec2(5, 7));
  EXPECT_EQ(circle.halfExtents, Vec2(2, 1));
  EXPECT_EQ(circle.max, Vec2(7, 8));
  EXPECT_EQ(circle.min, Vec2(3, 6));
}

TEST(ColliderWriter, BothShapesRoundTripTheirKeys) {
  BoxCollider2D box;
  // m_GameObject is read but not written back, and the tiny size must come out as a plain decimal.
  Feed(box, {"m_GameObject: 7", "m_ObjectHideFlags: 1", "m_Enabled: 1", "m_IsTrigger: 1",
             "m_Offset: {x: 0.25, y: -1.5}", "m_Size: {x: 2, y: 0.00001}"});
  std::ostringstream boxOut;
  box.Serialize(boxOut);
  EXPECT_EQ(boxOut.str(),
            "---\nBoxCollider2D:\nm_ObjectHideFlags: 1\nm_Enabled: 1\nm_IsTrigger: 1\n"
            "m_Offset: {x: 0.25, y: -1.5}\nm_Size: {x: 2, y: 0.00001}\n");
  BoxCollider2D boxBack;
  std::istringstream boxIn(boxOut.str());
  for (std::string line; std::getline(boxIn, line);) boxBack.Deserialize(ParseKey(line), line);
  EXPECT_EQ(boxBack.m_Offset, box.m_Offset);
  EXPECT_EQ(boxBack.m_Size, box.m_Size);
  EXPECT_EQ(boxBack.m_IsTrigger, 1);
  EXPECT_EQ(boxBack.m_Enabled, 1);
  EXPECT_EQ(boxBack.m_ObjectHideFlags, 1);

  CircleCollider2D circle;
  Feed(circle, {"m_IsTrigger: 0", "m_Enabled: 1", "m_Offset: {x: 1, y: 2}", "m_Radius: 0.75"});
  std::ostringstream circleOut;
  circle.Serialize(circleOut);
  EXPECT_EQ(circleOut.str(),
            "---\nCircleCollider2D:\nm_ObjectHideFlags: 0\nm_Enabled: 1\nm_IsTrigger: 0\n"
            "m_Offset: {x: 1, y: 2}\nm_Radius: 0.75\n");
  CircleCollider2D circleBack;
  std::istringstream circleIn(circleOut.str());
  for (std::string line; std::getline(circleIn, line);) circleBack.Deserialize(ParseKey(line), line);
  EXPECT_FLOAT_EQ(circleBack.m_Radius, 0.75f);
  EXPECT_EQ(circleBack.m_Offset, Vec2(1, 2));
}

TEST(ColliderCopyMode, AssignsOnlyIntoTheSameShape) {
  BoxCollider2D source, target;
  Feed(source, {"m_Size: {x: 4, y: 2}", "m_IsTrigger: 1"});
  CircleCollider2D circle;
  EXPECT_TRUE(source.AssignTo(target));
  EXPECT_EQ(target.m_Size, Vec2(4, 2));
  EXPECT_EQ(target.m_IsTrigger, 1);
  // A different shape is refused before anything is copied: the trigger flag, which both shapes
  // have, stays 0 in the circle although the source has 1.
  EXPECT_FALSE(source.AssignTo(circle));
  EXPECT_EQ(circle.m_IsTrigger, 0);
}

}  // namespace
