// One-way planks, springs, ground tiles, timed blocks, crates and the sinking
// platforms in the platforms' arena, with the shipped player.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "arena_support.h"
#include "core/log_window.h"
#include "gameplay/level/platforms/breakable_box.h"
#include "gameplay/level/platforms/ground_tile.h"
#include "gameplay/level/platforms/one_way_platform_behaviour.h"
#include "gameplay/level/platforms/spring_platform_behaviour.h"
#include "gameplay/level/platforms/temporary_behaviour.h"
#include "gameplay/level/platforms/weighted_behaviour.h"
#include "gameplay/level/platforms/weighted_platform_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

namespace arena_test {
namespace {

constexpr int kSlamKey = 'C';

class BlockGame : public ArenaGame {
 protected:
  void SetUp() override {
    Open("PlatformArena.txt");
    RunFrames(1);
    player = PlayerObject();
  }
  // The player dropped from `height` above the object's centre.
  void DropOnto(GameObject* object, float height, int frames) {
    Teleport(player, object->transform->position + Vec2(0, height));
    RunFrames(frames);
  }
  void Slam() { Platform().PressAt(Platform().Frame(), kSlamKey); }
  SkillControllerV2* Skills() const { return Of<SkillControllerV2>(player); }
  GameObject* player = nullptr;
};

// The player jumps up through a one-way plank, lands on it from above, and a
// crate (a tag it does not list) falls straight through.
TEST_F(BlockGame, OneWayPlankLetsThroughFromBelowAndHoldsFromAbove) {
  GameObject* plank = One("OneWayPlatform");
  auto* oneWay = Of<OneWayPlatformBehaviour>(plank);
  const float top = plank->transform->position.y + 0.25f;
  // From below, rising: it stays passable all the way through.
  Teleport(player, plank->transform->position - Vec2(0, 1.5f));
  player->rigidBody->m_GravityScale = 0;
  player->rigidBody->velocity = Vec2(0, 4);
  for (int frame = 0; frame < 40; ++frame) {
    RunFrames(1);
    EXPECT_FALSE(oneWay->isSolid) << frame;
    EXPECT_EQ(plank->collider->m_IsTrigger, 1);
  }
  EXPECT_GT(player->transform->position.y, top + 0.5f);
  // Falling back: solid from the frame after it is seen on top, and stood on.
  player->rigidBody->m_GravityScale = 5;
  RunFrames(90);
  EXPECT_TRUE(oneWay->isSolid);
  EXPECT_EQ(plank->collider->m_IsTrigger, 0);
  EXPECT_NEAR(player->transform->position.y, top + 0.5f, 0.05f);
  // Walking off the end makes it passable again.
  Teleport(player, Vec2(30, 10));
  RunFrames(2);
  EXPECT_FALSE(oneWay->isSolid);

  // An object of another tag falls through.
  GameObject* crate = Place("chunk", plank->transform->position + Vec2(0, 2));
  crate->m_TagString = "CRATE";
  crate->GetComponent<MonoBehaviour>()->started = true;  // no debris logic: just a falling box
  RunFrames(60);
  EXPECT_LT(crate->transform->position.y, plank->transform->position.y - 1.0f);
  EXPECT_FALSE(oneWay->isSolid);
}

// With the defaults and a player of mass 1 the launch adds 1500 x 1/60 = 25
// upward, 0.5 s of scaled time after the landing (5 real seconds at 0.1).
TEST_F(BlockGame, SpringLaunchesHalfAScaledSecondAfterTheLanding) {
  GameObject* spring = One("SpringPlatform");
  auto* s = Of<SpringPlatformBehaviour>(spring);
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    GameTime.timeScale = scale;
    Teleport(player, spring->transform->position + Vec2(0, 1.05f));
    int landed = -1, launched = -1;
    float rise = 0.0f;
    for (int frame = 0; frame < 1000 && launched < 0; ++frame) {
      const float vy = player->rigidBody->velocity.y;
      RunFrames(1);
      if (landed < 0 && s->Param("IsPlayerOn") == 1.0f) landed = frame;
      if (player->rigidBody->velocity.y > vy + 20.0f) {
        launched = frame;
        rise = player->rigidBody->velocity.y - vy;
      }
    }
    ASSERT_GT(landed, -1);
    // The countdown runs on the steps after the landing while the contact lasts.
    int steps = 0;
    for (float left = 0.5f; !(left < 0.0f); left -= GameTime.dt * scale) ++steps;
    EXPECT_EQ(launched - landed, steps);
    EXPECT_NEAR(rise, 25.0f, 1.0f);  // the kick, less a step of gravity
    EXPECT_EQ(s->Param("TimeTillSpring"), s->Param("InitTime"));
    EXPECT_EQ(player->spriteRenderer->animationRow, 6);
    RunFrames(10);  // up and away: leaving resets the spring
    EXPECT_EQ(s->Param("IsPlayerOn"), 0.0f);
    Teleport(player, Vec2(-28, -3));
    RunFrames(2);
  }
  GameTime.timeScale = 1.0f;

  // Stepping off after 0.3 s: no launch, and the next landing waits the whole 0.5 s.
  Teleport(player, spring->transform->position + Vec2(0, 1.05f));
  RunFrames(18);
  EXPECT_LT(s->Param("TimeTillSpring"), 0.3f);
  Teleport(player, Vec2(-28, -3));
  RunFrames(2);
  EXPECT_EQ(s->Param("TimeTillSpring"), 0.5f);
  EXPECT_EQ(s->Param("IsPlayerOn"), 0.0f);
}

// A ground slam onto the spring holds the countdown until the slam is over.
TEST_F(BlockGame, ASlamOnTheSpringHoldsTheCountdown) {
  GameObject* spring = One("SpringPlatform");
  auto* s = Of<SpringPlatformBehaviour>(spring);
  Teleport(player, spring->transform->position + Vec2(0, 3));
  Slam();
  int landed = -1, launched = -1, heldFrames = 0;
  for (int frame = 0; frame < 200 && launched < 0; ++frame) {
    const float vy = player->rigidBody->velocity.y;
    RunFrames(1);
    if (landed < 0 && s->Param("IsPlayerOn") == 1.0f) landed = frame;
    if (landed >= 0 && Skills()->isSlamming) {
      ++heldFrames;
      EXPECT_EQ(s->Param("TimeTillSpring"), 0.5f);
    }
    if (vy < 5.0f && player->rigidBody->velocity.y > 15.0f) launched = frame;
  }
  ASSERT_GT(landed, -1);
  EXPECT_GT(heldFrames, 3);
  int steps = 0;
  for (float left = 0.5f; !(left < 0.0f); left -= GameTime.dt) ++steps;
  EXPECT_GE(launched - landed, steps + heldFrames - 1);
}

TEST_F(BlockGame, GroundTileShowsItsClampedFrameAndHoldsIt) {
  const struct {
    float x, y;
    int column, row;
  } cases[] = {{2.7f, 1, 2, 1}, {-0.5f, 3.9f, 0, 3}, {7, -2, 3, 0}, {std::numeric_limits<float>::quiet_NaN(), 2, 0, 2}};
  std::vector<GameObject*> tiles;
  for (const auto& c : cases) {
    GameObject* tile = Place("GroundTile", Vec2(0, 10));
    Of<GroundTile>(tile)->SetParameter("x", c.x);
    Of<GroundTile>(tile)->SetParameter("y", c.y);
    tiles.push_back(tile);
  }
  RunFrames(1);
  for (size_t i = 0; i < tiles.size(); ++i) {
    SpriteRenderer& sprite = *tiles[i]->spriteRenderer;
    EXPECT_EQ(sprite.spriteFile, "platformspritesheet.dds");
    EXPECT_EQ(sprite.columns, 4.0f);
    EXPECT_EQ(sprite.rows, 4.0f);
    EXPECT_EQ(sprite.frameColumn, cases[i].column) << i;
    EXPECT_EQ(sprite.rowOffset, cases[i].row) << i;
  }
  // Something else writes the renderer: after 0.1 s the tile holds its frame every frame.
  tiles[0]->spriteRenderer->frameColumn = 0;
  RunFrames(FramesPast(0.1f, GameTime.dt) + 1);
  EXPECT_EQ(tiles[0]->spriteRenderer->frameColumn, 2);
  tiles[0]->spriteRenderer->frameColumn = 0;
  RunFrames(1);
  EXPECT_EQ(tiles[0]->spriteRenderer->frameColumn, 2);
}

// "TimeTillDisappear" 4, "FlashingFrequency" 0.2: plain for 2 s, then grey
// every other 0.2 s, gone after 4 s; the stays after that last 5 s, then 4.5 s
// for good ("DelayTime" 0 -> 1 -> 0.5), at time scale 1 and 0.1.
TEST_F(BlockGame, TimedBlockFlashesInTheSecondHalfAndItsStaysLastFourFiveAndFourAndAHalf) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    GameTime.timeScale = scale;
    GameObject* block = Place("TemporaryBlock", Vec2(0, 12));
    auto* b = Of<TemporaryBehaviour>(block);
    b->SetParameter("TimeTillDisappear", 4);
    b->SetParameter("FlashingFrequency", 0.2f);
    b->SetParameter("TimeTillRespawn", 1);
    const float step = Step();
    std::vector<int> stays;
    int firstGrey = -1, shownSince = 0;
    std::vector<int> greyRuns;  // lengths of the grey spells of the first stay
    bool wasGone = false, wasGrey = false;
    for (int frame = 1; stays.size() < 3 && frame < 20000; ++frame) {
      RunFrames(1);
      const bool gone = block->spriteRenderer->colour[3] == 0.0f;
      const bool grey = block->spriteRenderer->colour[0] == 0.8f;
      if (firstGrey < 0 && grey) firstGrey = frame;
      if (stays.empty() && grey) {
        if (!wasGrey) greyRuns.push_back(0);
        ++greyRuns.back();
      }
      wasGrey = grey;
      if (gone && !wasGone) {
        stays.push_back(frame - shownSince);
        EXPECT_EQ(block->collider->m_IsTrigger, 1);
      }
      if (!gone && wasGone) {
        shownSince = frame;  // back, solid; its stay counts from the next update
        EXPECT_EQ(block->collider->m_IsTrigger, 0);
        EXPECT_EQ(block->spriteRenderer->colour[3], 1.0f);
      }
      wasGone = gone;
    }
    // Plain for the first half, then grey for 0.2 s in every 0.4 s.
    EXPECT_GE(firstGrey, FramesPast(2.0f, step) - 1);
    EXPECT_LT(firstGrey * step, 2.4f);
    ASSERT_GE(greyRuns.size(), 4u);
    // The first spell may start inside a cycle and the last end with the block.
    for (size_t i = 1; i + 1 < greyRuns.size(); ++i) EXPECT_NEAR(greyRuns[i] * step, 0.2f, 2 * step);
    EXPECT_EQ(stays, (std::vector<int>{FramesPast(4, step), FramesPast(5, step), FramesPast(4.5f, step)}));
    block->m_IsActive = 0;
    RunFrames(1);
  }
  GameTime.timeScale = 1.0f;
}

// A hit by the player's attack runs the crate through frames 0 to 3 and
// leaves it on frame 4 for good, greyed and passable; an enemy's attack
// neither breaks it nor removes a destructable box.
TEST_F(BlockGame, CrateBreaksThroughItsFramesAndTheBoxGoesOnlyForThePlayersAttack) {
  // By the player, in view: the renderer steps the frames of what it draws.
  GameObject* crate = Place("BreakableBox", Vec2(-23, -3));
  const ObjectHandle box(Place("Destructable", Vec2(-21, -3)));
  RunFrames(1);
  EXPECT_EQ(crate->spriteRenderer->spriteFile, "breakboxspritesheet.dds");
  EXPECT_EQ(crate->spriteRenderer->columns, 5.0f);
  for (GameObject* target : {crate, box.Get()}) Place("AITurretProjectileHitBox", target->transform->position);
  RunFrames(10);
  EXPECT_FALSE(Of<BreakableBox>(crate)->isBreaking);
  EXPECT_TRUE(box);
  std::vector<int> frames;
  for (GameObject* target : {crate, box.Get()}) Place("PlayerHitBox", target->transform->position);
  for (int frame = 0; frame < 90; ++frame) {
    RunFrames(1);
    if (frames.empty() || frames.back() != crate->spriteRenderer->frameColumn) {
      frames.push_back(crate->spriteRenderer->frameColumn);
    }
  }
  EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(crate->collider->m_IsTrigger, 1);
  EXPECT_EQ(crate->spriteRenderer->colour[0], 0.8f);
  EXPECT_FALSE(crate->spriteRenderer->animate);
  EXPECT_FALSE(box);
  // A second hit changes nothing.
  Place("PlayerHitBox", crate->transform->position);
  RunFrames(20);
  EXPECT_EQ(crate->spriteRenderer->frameColumn, 4);
}

class WeightedGame : public BlockGame {
 protected:
  // A sinking platform of `mass` at `at` with the given parameters.
  template <typename B>
  GameObject* Sinker(const std::string& prefab, Vec2 at, float mass,
                       std::vector<std::pair<std::string, float>> params) {
    GameObject* o = Place(prefab, at);
    o->rigidBody->SetMass(mass);
    for (const auto& [key, value] : params) Of<B>(o)->SetParameter(key, value);
    return o;
  }
};

// A push replaces the velocity: force / mass x dt. The default push of a
// platform of mass 1 is (0, -0.0005); "Moving down" is said when it starts
// sinking, not at every step.
TEST_F(WeightedGame, SinkingPushesAndTheMessageComeOnce) {
  GameObject* o = Sinker<WeightedBehaviour>("WeightedPlatform", Vec2(-20, 8), 1, {{"StopAtMaxHeight", 0}});
  testing::internal::CaptureStdout();
  DropOnto(o, 0.8f, 30);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(o->rigidBody->velocity.x, 0.0f);
  EXPECT_FLOAT_EQ(o->rigidBody->velocity.y, -0.03f / 1.0f * GameTime.dt);
  EXPECT_NEAR(o->rigidBody->velocity.y, -0.0005f, 1e-7f);
  EXPECT_EQ(out.find("Moving down"), out.rfind("Moving down")) << out;
  EXPECT_NE(out.find("Moving down"), std::string::npos);
}

// "RequirePound": a plain landing does nothing, a slam landing starts the
// sinking, which goes on after the slam; home again, a plain landing is
// ignored again. "StopIfOff" stops it as the player steps off; the move back
// comes "TimeToDrop" (2) unscaled seconds later, also at time scale 0.1.
TEST_F(WeightedGame, PoundOnlyStopOffAndTheTwoSecondWait) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    GameObject* o = Sinker<WeightedBehaviour>("WeightedPlatform", Vec2(-20, 8), 0.0005f,
                                                {{"RequirePound", 1}, {"StopIfOff", 1}, {"StopAtMaxHeight", 0}});
    auto* w = Of<WeightedBehaviour>(o);
    RunFrames(1);
    DropOnto(o, 0.8f, 40);
    EXPECT_EQ(w->Param("HasMoved"), 0.0f);
    EXPECT_EQ(o->transform->position.y, 8.0f);
    Teleport(player, o->transform->position + Vec2(0, 3));
    Slam();
    RunFrames(60);
    EXPECT_FALSE(Skills()->isSlamming);
    EXPECT_EQ(w->Param("HasMoved"), 1.0f);
    EXPECT_LT(o->rigidBody->velocity.y, -0.5f);  // still sinking after the slam
    GameTime.timeScale = scale;
    RunFrames(10);
    // Off: stopped at once; the move back waits 2 s of plain frame time.
    Teleport(player, Vec2(-30, 20));
    player->rigidBody->m_GravityScale = 0;
    RunFrames(2);
    EXPECT_EQ(o->rigidBody->velocity, Vec2(0, 0));
    int waited = 2;
    while (w->Param("IsMovingBack") == 0.0f && waited < 400) {
      RunFrames(1);
      ++waited;
    }
    EXPECT_NEAR(waited, FramesPast(2.0f, GameTime.dt) + 1, 2);
    for (int guard = 0; w->Param("HasMoved") != 0.0f && guard < 20000; ++guard) RunFrames(1);
    EXPECT_EQ(o->transform->position, Vec2(-20, 8));  // home, snapped
    // Home, a plain landing again does nothing.
    GameTime.timeScale = 1.0f;
    player->rigidBody->m_GravityScale = 5;
    DropOnto(o, 0.8f, 40);
    EXPECT_EQ(w->Param("HasMoved"), 0.0f);
    o->m_IsActive = 0;
    RunFrames(1);
  }
}

// The limits: "MaxDistance" 5 of the sinking platform is compared squared (it
// stops past 5 units); 20 of the other is compared as it stands (past
// sqrt(20), about 4.47).
TEST_F(WeightedGame, MaximumTravelFiveAgainstTheRootOfTwenty) {
  GameObject* sinking = Sinker<WeightedBehaviour>("WeightedPlatform", Vec2(-20, 8), 0.0005f,
                                                    {{"StopAtMaxHeight", 1}, {"MaxDistance", 5}});
  GameObject* pushed = Sinker<WeightedPlatformBehaviour>("SinkingPlatform", Vec2(20, 8), 0.0005f, {{"MaxDistance", 20}});
  for (GameObject* o : {sinking, pushed}) {
    DropOnto(o, 0.8f, 1);
    float lowest = 8.0f;
    for (int frame = 0; frame < 60 * 8; ++frame) {
      // The player rides it down: kept on its top.
      Teleport(player, o->transform->position + Vec2(0, 0.74f));
      RunFrames(1);
      lowest = std::min(lowest, o->transform->position.y);
    }
    const float limit = o == sinking ? 5.0f : std::sqrt(20.0f);
    EXPECT_GT(8.0f - lowest, limit) << o->m_Name;
    EXPECT_LT(8.0f - lowest, limit + 0.1f) << o->m_Name;
    EXPECT_EQ(o->rigidBody->velocity, Vec2(0, 0)) << o->m_Name;
    Teleport(player, Vec2(-30, 20));
    player->rigidBody->m_GravityScale = 0;
    RunFrames(2);
    player->rigidBody->m_GravityScale = 5;
  }
}

}  // namespace
}  // namespace arena_test
