// The special movers frame by frame: the ghost's wake-up and flight, the
// ring walker's patrol, discharge, ring and pause, and the shielded charger's
// wait, wind-up, rush, turns and breaks, at both time scales where time matters.
#include "ai/mover_actions.h"
#include "ai_support.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

namespace ai_test {
namespace {

class Movers : public EnemyGame {
 protected:
  // Runs a frame; true when the player got a hit in it (the hit is taken away).
  bool FrameHits() {
    RunFrames(1);
    const bool hit = controller->hitPending;
    controller->hitPending = false;
    return hit;
  }
  // A trigger strip of `tag` the enemy walks into.
  GameObject* Hazard(const std::string& tag, Vec2 at) {
    GameObject* o = Terrain(at, Vec2(1, 1), true);
    o->m_TagString = tag;
    return o;
  }
};

class MoversAtScale : public Movers, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    Movers::SetUp();
    GameTime.timeScale = GetParam();
  }
  int Scaled(int at1, int at01) const { return GetParam() == 1.0f ? at1 : at01; }
};

// Asleep with the player 8.5 away; at 7.9 it wakes (that frame it does not
// move), then flies straight at the player at 3 per second of game time and,
// 1 unit short, hits it and dies.
TEST_P(MoversAtScale, TheGhostWakesWithinEightAndFliesAtThePlayerToHitItOneShort) {
  Player(Vec2(8.5f, 0));
  GameObject* boo = Enemy("EnemyBoo", Vec2(0, 0));
  AIIntel* intel = Intel(boo);
  RunFrames(30);
  EXPECT_EQ(boo->transform->position, Vec2(0, 0));
  hero->transform->position = Vec2(7.9f, 0);
  RunFrames(1);
  EXPECT_EQ(boo->transform->position, Vec2(0, 0));
  RunFrames(1);
  EXPECT_FLOAT_EQ(boo->transform->position.x, 3.0f * kFrameSeconds * GetParam());
  int hitAt = -1;
  for (int n = 2; n < Scaled(400, 4000) && hitAt < 0; ++n) {
    if (FrameHits()) hitAt = n;
  }
  ASSERT_GT(hitAt, 0);
  EXPECT_EQ(intel->currentState, "AI_DEATH");
  const float gap = 7.9f - boo->transform->position.x;
  EXPECT_LT(gap, 1.0f + 3.0f * kFrameSeconds * GetParam());
  EXPECT_GT(gap, 1.0f - 1e-3f);
  EXPECT_NEAR(hitAt * 3.0f * kFrameSeconds * GetParam(), 6.9f, 3.0f * kFrameSeconds * GetParam() * 2);
}

// With the player 1.9 away the walker stops and glows red, fading back over
// its 1 s wind-up; then the ring grows, hitting the player 1.5 away once,
// when its reach (2t + 0.5) / 2 passes it; nothing is hit in the 2 s pause
// that follows, and the walker walks again.
TEST_P(MoversAtScale, TheRingWalkerDischargesWithinTwoAndItsRingHitsOnceThenPauses) {
  Player(Vec2(-40, 0));
  GameObject* goomba = Enemy("EnemyGoomba", Vec2(0, 0));
  AIIntel* intel = Intel(goomba);
  RunFrames(1);
  hero->transform->position = goomba->transform->position + Vec2(1.9f, 0);
  RunFrames(1);
  const float x = goomba->transform->position.x;
  EXPECT_EQ(goomba->spriteRenderer->colour[1], 0.0f);
  const int attack = FrameWhen(Scaled(100, 1000), [&] { return intel->currentState == "AI_ATTACK"; });
  EXPECT_EQ(attack, Scaled(61, 601));
  EXPECT_EQ(goomba->transform->position.x, x);
  EXPECT_GT(goomba->spriteRenderer->colour[1], 0.98f);

  hero->transform->position = goomba->transform->position + Vec2(1.5f, 0);
  const auto& ring = dynamic_cast<const AIGoombaLoadAttack&>(*intel->states.at("AI_ATTACK"));
  std::vector<float> hitAges;
  int pauseFrames = 0;
  for (int n = 0; n < Scaled(400, 4000) && intel->currentState == "AI_ATTACK"; ++n) {
    const float age = ring.elapsed;
    const bool pausing = age >= 2.0f;
    if (FrameHits()) hitAges.push_back(age);
    if (pausing) ++pauseFrames;
  }
  ASSERT_EQ(hitAges.size(), 1u);
  EXPECT_GT((2.0f * hitAges[0] + 0.5f) / 2.0f, 1.5f);
  EXPECT_LT((2.0f * (hitAges[0] - kFrameSeconds * GetParam()) + 0.5f) / 2.0f, 1.5f);
  EXPECT_EQ(intel->currentState, "AI_IDLE");
  EXPECT_NEAR(pauseFrames, Scaled(120, 1200), 2);
}

// The walking speed's sign does not matter; with "AllowLedgeFall" 1 the
// walker walks off a ledge, with 0 it turns there.
TEST_F(Movers, TheRingWalkerWalksAlikeEitherSpeedSignAndTurnsAtLedgesOnlyWhenTold) {
  for (const float speed : {3.0f, -3.0f}) {
    ClearScene();
    Player(Vec2(-40, 0));
    GameObject* goomba = Enemy("EnemyGoomba", Vec2(0, 0));
    Intel(goomba)->SetParameter("StartSpeedLeftRight", speed);
    RunFrames(2);
    EXPECT_FLOAT_EQ(goomba->transform->position.x, 2 * 3.0f * kFrameSeconds) << speed;
  }
  for (const float fall : {1.0f, 0.0f}) {
    SCOPED_TRACE(fall);
    ClearScene();
    Player(Vec2(-40, 0));
    Terrain(Vec2(0, -1), Vec2(4, 1));  // a ledge from x = -2 to 2, top at -0.5
    GameObject* goomba = Enemy("EnemyGoomba", Vec2(0, -0.1f));
    Intel(goomba)->SetParameter("AllowLedgeFall", fall);
    float furthest = 0.0f;
    for (int n = 0; n < 120; ++n) {
      RunFrames(1);
      furthest = std::max(furthest, goomba->transform->position.x);
    }
    if (fall == 1.0f) {
      EXPECT_GT(furthest, 3.0f);
    } else {
      EXPECT_LT(furthest, 1.5f);  // turned one unit before the edge
      EXPECT_LT(goomba->transform->position.x, furthest);
    }
  }
}

// Lava ends the walker while it walks; during its ring it does not, while
// spikes end it in either state.
TEST_F(Movers, LavaKillsTheRingWalkerOnlyWhileItWalks) {
  const struct {
    const char* tag;
    bool ringing;
    bool dies;
  } cases[] = {{"Lava", false, true}, {"Lava", true, false}, {"SPIKE", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tag << " " << c.ringing);
    ClearScene();
    Player(Vec2(-40, 0));
    GameObject* goomba = Enemy("EnemyGoomba", Vec2(0, 0));
    AIIntel* intel = Intel(goomba);
    RunFrames(1);
    if (c.ringing) {
      intel->currentState = "AI_ATTACK";
      intel->states.at("AI_ATTACK")->restart = true;
      RunFrames(1);
    }
    Hazard(c.tag, goomba->transform->position + Vec2(0.2f, 0));
    RunFrames(2);
    EXPECT_EQ(intel->currentState == "AI_DEATH", c.dies);
  }
}

// A ring cut short by the player's death leaves no age behind: the next
// ring starts from nothing.
TEST_F(Movers, ARingCutShortStartsTheNextOneFromNothing) {
  Player(Vec2(-40, 0));
  GameObject* goomba = Enemy("EnemyGoomba", Vec2(0, 0));
  AIIntel* intel = Intel(goomba);
  RunFrames(1);
  intel->currentState = "AI_ATTACK";
  intel->states.at("AI_ATTACK")->restart = true;
  RunFrames(60);
  const auto& ring = dynamic_cast<const AIGoombaLoadAttack&>(*intel->states.at("AI_ATTACK"));
  EXPECT_GT(ring.elapsed, 0.9f);
  health->isDead = true;
  RunFrames(1);
  health->isDead = false;
  EXPECT_EQ(intel->currentState, "AI_IDLE");
  intel->currentState = "AI_ATTACK";  // as a discharge brings it there
  RunFrames(1);
  EXPECT_FLOAT_EQ(ring.elapsed, kFrameSeconds);
}

// Terrain between it and the player keeps the charger waiting; in clear
// view it winds up 1 s, rushes at 5 per second of plain time, turns at a
// wall for a wind-up of 2 s, and breaks a breakable block in its way without
// turning; the shield rides with it.
TEST_P(MoversAtScale, TheShieldedChargerWaitsForAClearViewThenRushesFromWallToWall) {
  Player(Vec2(-5, 0));
  health->noDamage = true;
  GameObject* cover = Terrain(Vec2(-2.5f, 0), Vec2(1, 3));
  GameObject* jug = Enemy("EnemyJuggernaut", Vec2(0, 0));
  const auto& rush = dynamic_cast<const AIJuggernaut&>(*Intel(jug)->states.at("AI_IDLE"));
  RunFrames(60);
  EXPECT_FALSE(rush.charging);
  ASSERT_NE(rush.shield.Get(), nullptr);
  EXPECT_EQ(rush.shield->transform->position, jug->transform->position);

  cover->m_IsActive = 0;
  hero->transform->position = Vec2(-5, 4);  // out of its view until the cover is swept away
  hero->SyncBounds();
  RunFrames(1);
  EXPECT_FALSE(rush.charging);
  Terrain(Vec2(-14, 0), Vec2(1, 3));
  GameObject* block = Place("BreakingWall", Vec2(-8, 0));
  block->transform->scale = Vec2(1, 1);
  block->GetComponent<BreakingBehaviour>()->SetParameter("WillRespawn", 0);
  block->SyncBounds();
  hero->transform->position = Vec2(-5, 0);
  hero->SyncBounds();
  EXPECT_EQ(FrameWhen(5, [&] { return rush.charging; }), 1);
  hero->transform->position = Vec2(40, 40);
  hero->SyncBounds();
  const int moves = FrameWhen(200, [&] { return jug->transform->position.x < 0.0f; });
  EXPECT_EQ(moves, 61);  // the wind-up is plain time at either scale
  float x = jug->transform->position.x;
  RunFrames(1);
  EXPECT_FLOAT_EQ(x - jug->transform->position.x, 5.0f * kFrameSeconds);
  const int turned = FrameWhen(300, [&] { return Intel(jug)->lookDirection.x > 0.0f; });
  ASSERT_GT(turned, 0);
  EXPECT_TRUE(block->GetComponent<BreakingBehaviour>()->Param("IsBroken") != 0.0f);
  EXPECT_LT(jug->transform->position.x, -12.0f);
  x = jug->transform->position.x;
  EXPECT_EQ(FrameWhen(300, [&] { return jug->transform->position.x > x; }), 121);
}

// The objects the states hold go with their enemy at any time scale.
TEST_P(MoversAtScale, TheShieldGoesWithItsCharger) {
  Player(Vec2(-40, 0));
  GameObject* jug = Enemy("EnemyJuggernaut", Vec2(0, 0));
  RunFrames(1);
  ASSERT_EQ(Named("JugShield").size(), 1u);
  jug->m_IsActive = 0;
  RunFrames(2);
  EXPECT_TRUE(Named("JugShield").empty());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, MoversAtScale, ::testing::Values(1.0f, 0.1f));

}  // namespace
}  // namespace ai_test
