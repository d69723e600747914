/*
 * Checks the ray tests against single boxes and circles, then the tag searches over the objects of
 * a scene. Expected distances follow from shapes placed at round coordinates. The distance is
 * passed by reference and works both ways: it goes in as the longest reach and comes out as the
 * hit distance, or unchanged on a miss. A test therefore sets it again after a hit, before the
 * next cast.
 */
#include <gtest/gtest.h>

#include "physics/raycast.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

class RayCasts : public PhysicsWorldFixture {
 protected:
  // A box spanning min .. max (no body needed for a ray).
  GameObject* BoxSpanning(const std::string& name, Vec2 min, Vec2 max, const std::string& tag, bool trigger = false) {
    // A body type of -1 makes MakeObject skip the rigid body; it still syncs the bounds after
    // placing the collider.
    return MakeObject(name, (min + max) * 0.5f, -1, 0.0f, Box(max.x - min.x, max.y - min.y, trigger), tag);
  }
};

TEST_F(RayCasts, BoxTestHitsFromOutsideAndMissesFromInsideOrTooShort) {
  GameObject* box = BoxSpanning("Box", Vec2(-1, 0), Vec2(1, 1), "TERRAIN");
  // `out` is the distance expected afterwards; for a miss it equals `distance`.
  struct Case {
    const char* name;
    Vec2 origin, direction;
    float distance;
    bool hit;
    float out;
  } cases[] = {
      {"down onto the top", {0, 2}, {0, -1}, 5.0f, true, 1.0f},
      {"down, too short", {0, 2}, {0, -1}, 0.9f, false, 0.9f},
      {"from inside", {0, 0.5f}, {0, -1}, 5.0f, false, 5.0f},
      {"diagonal onto the corner side", {-2, 2}, {1, -1}, 5.0f, true, 1.0f},
      {"pointing away", {0, 2}, {0, 1}, 5.0f, false, 5.0f},
  };
  for (const Case& c : cases) {
    float d = c.distance;
    EXPECT_EQ(RayHitsBox(*box, c.origin, c.direction, d), c.hit) << c.name;
    EXPECT_FLOAT_EQ(d, c.out) << c.name;
  }
  GameObject* side = BoxSpanning("Side", Vec2(2, -1), Vec2(3, 1), "TERRAIN");
  // Its lower edge is at y = 1, so a ray along y = 0 passes beneath it.
  GameObject* high = BoxSpanning("High", Vec2(2, 1), Vec2(3, 2), "TERRAIN");
  float d = 10.0f;
  EXPECT_TRUE(RayHitsBox(*side, Vec2(0, 0), Vec2(1, 0), d));
  EXPECT_FLOAT_EQ(d, 2.0f);
  d = 10.0f;
  EXPECT_FALSE(RayHitsBox(*high, Vec2(0, 0), Vec2(1, 0), d));
}

TEST_F(RayCasts, CircleTestUsesTheTransformAndTheUnscaledRadius) {
  GameObject* ball = MakeObject("Ball", Vec2(3, 0), -1, 0.0f, Circle(1.0f), "ENEMY");
  ball->transform->scale = Vec2(4, 4);  // not applied by the ray test
  float d = 10.0f;
  EXPECT_TRUE(RayHitsCircle(Vec2(0, 0), Vec2(1, 0), d, *ball));
  // Centre 3 less radius 1 gives 2; a radius scaled to 4 would already contain the origin.
  EXPECT_FLOAT_EQ(d, 2.0f);
  d = 1.5f;
  EXPECT_FALSE(RayHitsCircle(Vec2(0, 0), Vec2(1, 0), d, *ball));
  EXPECT_FLOAT_EQ(d, 1.5f);
  d = 10.0f;
  // Starting inside a circle is a hit at distance 0, whereas starting inside a box is a miss.
  EXPECT_TRUE(RayHitsCircle(Vec2(3.2f, 0), Vec2(1, 0), d, *ball));
  EXPECT_FLOAT_EQ(d, 0.0f);
  GameObject* box = BoxSpanning("Box", Vec2(-1, 0), Vec2(1, 1), "TERRAIN");
  d = 10.0f;
  // The ray would meet this box, but the object has no circle collider.
  EXPECT_FALSE(RayHitsCircle(Vec2(0, 2), Vec2(0, -1), d, *box));
}

TEST_F(RayCasts, TerrainTriggersAreInvisibleOtherTriggersAreHit) {
  BoxSpanning("Ghost", Vec2(1, -1), Vec2(2, 1), "TERRAIN", true);
  GameObject* playerTrigger = BoxSpanning("PlayerZone", Vec2(3, -1), Vec2(4, 1), "PLAYER", true);
  float d = 10.0f;
  EXPECT_EQ(RaycastFirstWithTag(Vec2(0, 0), Vec2(1, 0), d, "TERRAIN"), nullptr);
  EXPECT_FLOAT_EQ(d, 10.0f);
  // The miss left d at 10, so this search still has its full reach.
  EXPECT_EQ(RaycastNearestWithTag(Vec2(0, 0), Vec2(1, 0), d, "PLAYER"), playerTrigger);
  EXPECT_FLOAT_EQ(d, 3.0f);
}

TEST_F(RayCasts, FirstTakesListOrderNearestTakesDistance) {
  GameObject* far = BoxSpanning("Far", Vec2(8, -1), Vec2(9, 1), "TERRAIN");
  GameObject* near = BoxSpanning("Near", Vec2(2, -1), Vec2(3, 1), "TERRAIN");
  BoxSpanning("Other", Vec2(1, -1), Vec2(1.5f, 1), "ENEMY");
  float d = 20.0f;
  // Far was made first, so it wins at 8 although Near lies at 2.
  EXPECT_EQ(RaycastFirstWithTag(Vec2(0, 0), Vec2(1, 0), d, "TERRAIN"), far);
  EXPECT_FLOAT_EQ(d, 8.0f);
  d = 20.0f;
  EXPECT_EQ(RaycastNearestWithTag(Vec2(0, 0), Vec2(1, 0), d, "TERRAIN"), near);
  EXPECT_FLOAT_EQ(d, 2.0f);
  d = 1.0f;
  EXPECT_EQ(RaycastNearestWithTag(Vec2(0, 0), Vec2(1, 0), d, "TERRAIN"), nullptr);
}

TEST_F(RayCasts, NearestWithTagsPicksPlayerOrWallOrNothing) {
  GameObject* wall = BoxSpanning("Wall", Vec2(5, -2), Vec2(6, 2), "TERRAIN");
  GameObject* player = BoxSpanning("Player", Vec2(3, -0.5f), Vec2(4, 0.5f), "PLAYER");
  const std::vector<std::string> tags = {"PLAYER", "TERRAIN"};
  float d = 10.0f;
  EXPECT_EQ(RaycastNearestWithTags(Vec2(0, 0), Vec2(1, 0), d, tags), player);
  EXPECT_FLOAT_EQ(d, 3.0f);
  player->transform->position = Vec2(7.5f, 0);
  // Moving the transform alone doesn't move the bounds; once synced, the player spans 7 to 8,
  // behind the wall at 5.
  player->SyncBounds();
  d = 10.0f;
  EXPECT_EQ(RaycastNearestWithTags(Vec2(0, 0), Vec2(1, 0), d, tags), wall);
  EXPECT_FLOAT_EQ(d, 5.0f);
  d = 2.0f;
  EXPECT_EQ(RaycastNearestWithTags(Vec2(0, 0), Vec2(1, 0), d, tags), nullptr);
}

TEST_F(RayCasts, NonFiniteDirectionsMiss) {
  GameObject* box = BoxSpanning("Box", Vec2(-1, 0), Vec2(1, 1), "TERRAIN");
  GameObject* ball = MakeObject("Ball", Vec2(3, 0), -1, 0.0f, Circle(1.0f), "ENEMY");
  float d = 10.0f;
  EXPECT_FALSE(RayHitsBox(*box, Vec2(0, 2), Vec2(NAN, -1), d));
  EXPECT_FALSE(RayHitsCircle(Vec2(0, 0), Vec2(NAN, 0), d, *ball));
  // One check covers both calls, since they share d.
  EXPECT_FLOAT_EQ(d, 10.0f);
}

}  // namespace
}  // namespace physics_test
