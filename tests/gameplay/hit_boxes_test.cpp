// Hit boxes in a running game: lifetimes on unscaled time, impact effects,
// the tag pairs that end a box, persistence, the pushed projectile and the
// growing laser.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/timer.h"
#include "gameplay/hit_boxes.h"
#include "gameplay_support.h"
#include "particles/particle_system.h"
#include "particles/updaters.h"
#include "physics/collider.h"

namespace gameplay_test {
namespace {

class HitBoxes : public GameplayRun {
 protected:
  // Frames until `box` is inactive (it is swept at the end of that frame).
  int FramesToEnd(GameObject* box, int limit) {
    const ObjectHandle handle(box);
    for (int frame = 1; frame <= limit; ++frame) {
      RunFrames(1);
      if (!handle) return frame;
    }
    return -1;
  }
};

TEST_F(HitBoxes, LifetimeRunsOnUnscaledSecondsAndLeavesTheImpactAtTheBox) {
  ASSERT_EQ(Start(), 0);
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    GameTime.timeScale = scale;
    GameObject* box = Place("HitBox", Vec2(3, 2));
    auto* attack = box->GetComponent<AttackBox>();
    ASSERT_NE(attack, nullptr);
    EXPECT_FLOAT_EQ(attack->lifetime, 5.0f);  // the registry's HitBox row
    attack->lifetime = 0.5f;
    // 30 frames of 1/60 s leave 0.5 - 30 x 1/60 in floats; it ends once below 0.
    const int frames = FramesToEnd(box, 100);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 31);
    std::vector<GameObject*> hits = Named("VFXPROJECTILEHIT");
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->transform->position, Vec2(3, 2));
    hits[0]->m_IsActive = 0;
    RunFrames(1);
  }
  GameTime.timeScale = 1.0f;
}

TEST_F(HitBoxes, ThePlayersBoxLeavesItsSparksHalfAUnitBelowOnTheirFloor) {
  ASSERT_EQ(Start(), 0);
  GameObject* box = Place("PlayerHitBox", Vec2(-2, 4));
  box->GetComponent<AttackBox>()->lifetime = 0.05f;
  ASSERT_GT(FramesToEnd(box, 10), 0);
  EXPECT_TRUE(Named("VFXPROJECTILEHIT").empty());
  std::vector<GameObject*> sparks = Named("PlayerHitBoxVFX");
  ASSERT_EQ(sparks.size(), 1u);
  EXPECT_EQ(sparks[0]->transform->position, Vec2(-2, 3.5f));
  ASSERT_NE(sparks[0]->particleSystem, nullptr);
  auto floor = std::dynamic_pointer_cast<particles::updaters::FloorUpdater>(
      sparks[0]->particleSystem->FindUpdater("FloorUpdater"));
  ASSERT_TRUE(floor);
  EXPECT_FLOAT_EQ(floor->m_floorY, 3.5f);
}

TEST_F(HitBoxes, ABoxEndsOnTerrainOrOnTheSideItsTagIsAimedAt) {
  ASSERT_EQ(Start(), 0);
  struct Case {
    const char* boxTag;
    const char* otherTag;
    bool ends;
  } cases[] = {
      {"HITBOXTOPLAYER", "PLAYER", true},  {"HITBOXTOPLAYER", "ENEMY", false},
      {"HITBOXTOENEMY", "ENEMY", true},    {"HITBOXTOENEMY", "PLAYER", false},
      {"HITBOXTOPLAYER", "TERRAIN", true}, {"VFX", "PLAYER", false},
      {"VFX", "ENEMY", false},             {"VFX", "TERRAIN", true},
  };
  std::vector<std::pair<AttackBox*, ObjectHandle>> boxes;
  float x = 0;
  for (const Case& c : cases) {
    GameObject* box = Place("HitBox", Vec2(x, 0));
    box->m_TagString = c.boxTag;
    GameObject* other = Bare("Other", c.otherTag, Vec2(x + 0.3f, 0));
    Solid(other, 2, false);
    boxes.push_back({box->GetComponent<AttackBox>(), ObjectHandle(box)});
    x += 10;
  }
  RunFrames(3);  // contact, stay, then the update that expires an ended box
  for (size_t i = 0; i < boxes.size(); ++i) {
    SCOPED_TRACE(testing::Message() << cases[i].boxTag << " on " << cases[i].otherTag);
    EXPECT_EQ(!boxes[i].second, cases[i].ends);
    if (cases[i].ends) continue;
    EXPECT_FALSE(boxes[i].first->hit);
    EXPECT_GT(boxes[i].first->lifetime, 4.9f);
  }
}

TEST_F(HitBoxes, APersistentBoxOutlivesItsLifetimeUntilItTouchesTerrain) {
  ASSERT_EQ(Start(), 0);
  GameObject* box = Place("PlayerHitBox", Vec2(0, 0));
  auto* attack = box->GetComponent<AttackBox>();
  attack->persistent = true;
  attack->lifetime = 0.1f;
  RunFrames(60);
  ASSERT_TRUE(ObjectHandle(box));
  EXPECT_FLOAT_EQ(attack->lifetime, 0.1f);

  GameObject* wall = Bare("Wall", "TERRAIN", Vec2(0.5f, 0));
  Solid(wall, 2, false);
  RunFrames(2);  // the touch begins in the first step and stays in the second
  EXPECT_TRUE(attack->hit);
  EXPECT_FALSE(attack->persistent);
  EXPECT_FLOAT_EQ(attack->lifetime, AttackBox::kEndingLifetime);
  EXPECT_EQ(FramesToEnd(box, 3), 1);
  EXPECT_EQ(Named("PlayerHitBoxVFX").size(), 1u);
}

TEST_F(HitBoxes, AMovingBoxIsPushedOnceAtStart) {
  ASSERT_EQ(Start(), 0);
  GameObject* shot = Place("MovingHitBox", Vec2(0, 20));
  auto* moving = shot->GetComponent<MovingAttackBox>();
  ASSERT_NE(moving, nullptr);
  EXPECT_FLOAT_EQ(moving->speed, 500.0f);
  moving->direction = Vec2(-1, 0);
  RunFrames(10);
  // 500 / mass 1 x 1/60 s, once; the body keeps it (no gravity, nothing hit).
  EXPECT_NEAR(shot->rigidBody->velocity.x, -500.0f * kFrameSeconds, 1e-3);
  EXPECT_NEAR(shot->transform->position.x, -10 * 500.0f * kFrameSeconds * kFrameSeconds, 0.02);
  // A copy made from the live shot is pushed again when it starts; its own
  // state starts fresh.
  moving->hit = true;
  std::unique_ptr<MovingAttackBox> copy(moving->Clone());
  EXPECT_FALSE(copy->hit);
  EXPECT_EQ(copy->direction, Vec2(-1, 0));
  EXPECT_FLOAT_EQ(copy->speed, 500.0f);
  EXPECT_TRUE(copy->floatParameters.empty());
}

TEST_F(HitBoxes, TheLaserGrowsToItsLengthThenLivesItsLifetime) {
  ASSERT_EQ(Start(), 0);
  GameObject* beam = Place("AiStaticLaserSpawnerHitBox", Vec2(0, 0));
  auto* laser = beam->GetComponent<StaticLaserRetractable>();
  ASSERT_NE(laser, nullptr);
  // As the static-laser attack sets a beam up.
  laser->length = 3.0f;
  laser->growthRate = 6.0f;
  laser->lifetime = 0.1f;
  laser->direction = Vec2(0, 1);
  beam->transform->scale.x = 0.0f;
  int grownAt = 0;
  const ObjectHandle handle(beam);
  int frame = 0;
  while (handle && frame < 200) {
    RunFrames(1);
    ++frame;
    if (!grownAt && handle && laser->grown) grownAt = frame;
  }
  // 3 / 6 = 0.5 s of growth (30-31 frames), then 0.1 s (6-7 frames).
  EXPECT_GE(grownAt, 30);
  EXPECT_LE(grownAt, 31);
  EXPECT_GE(frame - grownAt, 6);
  EXPECT_LE(frame - grownAt, 7);
  std::vector<GameObject*> hits = Named("VFXPROJECTILEHIT");
  ASSERT_EQ(hits.size(), 1u);
  // The centre moved a third of the growth along the beam.
  EXPECT_NEAR(hits[0]->transform->position.y, grownAt * 6.0f * kFrameSeconds / 3.0f, 1e-4);
  EXPECT_EQ(hits[0]->transform->position.x, 0.0f);
}

TEST_F(HitBoxes, AMissingImpactPrefabStillEndsTheBox) {
  std::filesystem::remove(data.Path("Resources/Prefabs/VFXPROJECTILEHIT.PREFAB"));
  ASSERT_EQ(Start(), 0);
  for (int i = 0; i < 2; ++i) {
    GameObject* box = Place("HitBox", Vec2(0, 0));
    box->GetComponent<AttackBox>()->lifetime = 0.01f;
    EXPECT_EQ(FramesToEnd(box, 5), 1);
  }
  int reported = 0;
  for (const auto& shown : Platform().Boxes()) reported += shown.text.find("VFXPROJECTILEHIT") != std::string::npos;
  EXPECT_EQ(reported, 1);  // told once, not per box
}

}  // namespace
}  // namespace gameplay_test
