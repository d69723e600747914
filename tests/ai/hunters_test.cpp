// The path hunters frame by frame: the chase and its hand-overs to the path,
// the path walk (a node behind dropped, the straight flight, no graph, the
// walker's jumps), and the charger (its charge, stuns, the catch that does
// not kill), at both time scales where the clocks mix.
#include "ai/hunter_actions.h"
#include "ai_support.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"
#include "scene/path_graph.h"

namespace ai_test {
namespace {

class Hunters : public EnemyGame {
 protected:
  void TearDown() override {
    PathGraph().clear();
    NotePathGraphChanged();
    EnemyGame::TearDown();
  }
  // The enemy after its first frame (the player out of its sight), then put
  // into `state`, to begin it anew on the next frame with the player at `player`.
  AIIntel* Into(GameObject* enemy, const std::string& state, Vec2 player) {
    hero->transform->position = Vec2(enemy->transform->position.x + 300, -300);
    RunFrames(1);
    AIIntel* intel = Intel(enemy);
    intel->currentState = state;
    intel->states.at(state)->restart = true;
    hero->transform->position = player;
    hero->SyncBounds();
    return intel;
  }
  // Ground under the chargers (top at y = -0.5), so no ledge is ahead of them.
  void Ground() { Terrain(Vec2(0, -1), Vec2(200, 1)); }
  static void Link(Vec2 a, Vec2 b) {
    PathGraph()[a].insert(b);
    PathGraph()[b].insert(a);
    NotePathGraphChanged();
  }
};

class HuntersAtScale : public Hunters, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    Hunters::SetUp();
    GameTime.timeScale = GetParam();
  }
  int Scaled(int at1, int at01) const { return GetParam() == 1.0f ? at1 : at01; }
};

// A player more than 2 above hands over at once; exactly 2 above takes one
// step toward its x first (the line then counts as above).
TEST_P(HuntersAtScale, TheHunterHandsOverToThePathWhenThePlayerIsAbove) {
  for (const float above : {2.5f, 2.0f}) {
    SCOPED_TRACE(above);
    ClearScene();
    Player(Vec2(-40, 0));
    GameObject* hunter = Enemy("EnemyHunter", Vec2(0, 0));
    AIIntel* intel = Into(hunter, "AI_HUNT", Vec2(3, above));
    RunFrames(1);
    EXPECT_EQ(intel->currentState, "AI_PATHFIND");
    EXPECT_EQ(hunter->transform->position.x, above > 2.0f ? 0.0f : 2.5f * kFrameSeconds);
  }
}

// With the player level and in clear line the chase runs until its 3 s of
// game time are past: update 181, or 1800 in slow motion, while its step of
// 2.5 per second of plain time keeps its pace.
TEST_P(HuntersAtScale, TheHunterChasesForThreeSecondsOfGameTimeAtAStepThatDoesNotSlow) {
  Player(Vec2(-40, 0));
  GameObject* hunter = Enemy("EnemyHunter", Vec2(0, 0));
  AIIntel* intel = Into(hunter, "AI_HUNT", Vec2(500, 0));
  Vec2 expected(0, 0);
  const int handOver = FrameWhen(2000, [&] {
    if (intel->currentState == "AI_HUNT") MoveTowardsX(expected, 500.0f, 2.5f * kFrameSeconds);
    return intel->currentState != "AI_HUNT";
  });
  EXPECT_EQ(handOver, Scaled(181, 1800));
  EXPECT_EQ(intel->currentState, "AI_PATHFIND");
  EXPECT_NEAR(hunter->transform->position.x, 2.5f * kFrameSeconds * (handOver - 1), 1e-3f);
}

// Two nodes with the first behind the hunter: it goes straight for the
// second (a wall just beyond it hides the player), then hunts again.
TEST_F(Hunters, ThePathWalkDropsAFirstNodeBehindTheHunter) {
  Player(Vec2(-40, 0));
  Terrain(Vec2(11.2f, 0), Vec2(0.6f, 3));
  GameObject* hunter = Enemy("EnemyHunter", Vec2(0, 0));
  Link(Vec2(-2, 0), Vec2(10, 0));
  AIIntel* intel = Into(hunter, "AI_PATHFIND", Vec2(12, 0));
  float leftmost = 0.0f;
  const int done = FrameWhen(300, [&] {
    leftmost = std::min(leftmost, hunter->transform->position.x);
    return intel->currentState != "AI_PATHFIND";
  });
  ASSERT_GT(done, 0);
  EXPECT_EQ(intel->currentState, "AI_HUNT");
  EXPECT_NEAR(hunter->transform->position.x, 10.0f, 0.1f);
  EXPECT_EQ(leftmost, 0.0f);
}

// One node and a clear line: a straight flight to 1.5 above the player at
// 13.5 per second of plain time, ending in the hunt within 0.1 of that point,
// or planning anew after 3 s when it does not get there.
TEST_P(HuntersAtScale, AOneNodePathIsAStraightFlightToAboveThePlayer) {
  Player(Vec2(-40, 0));
  GameObject* hunter = Enemy("EnemyHunter", Vec2(8, 0));
  Link(Vec2(10, 0), Vec2(300, 0));
  AIIntel* intel = Into(hunter, "AI_PATHFIND", Vec2(12, 0));
  RunFrames(1);
  const Vec2 target(12, 1.5f);
  EXPECT_NEAR((target - hunter->transform->position).Length(), (target - Vec2(8, 0)).Length() - 13.5f * kFrameSeconds,
              1e-4f);
  EXPECT_GT(FrameWhen(60, [&] { return intel->currentState == "AI_HUNT"; }), 0);
  EXPECT_LT((target - hunter->transform->position).Length(), 0.1f + 13.5f * kFrameSeconds);

  hunter->transform->position = Vec2(8, 0);
  intel->currentState = "AI_PATHFIND";
  intel->states.at("AI_PATHFIND")->restart = true;
  hero->transform->position = Vec2(100, 0);  // 90 away: more than 3 s of flight
  hero->SyncBounds();
  EXPECT_EQ(FrameWhen(400, [&] { return intel->currentState != "AI_PATHFIND"; }), -1);
  // It begins over every 3 s of plain time (181 frames), planning again.
  EXPECT_GT(hunter->transform->position.x, 8.0f + 13.5f * 2.9f);
}

TEST_F(Hunters, WithoutAGraphThePathWalkHuntsAgainAtOnce) {
  Player(Vec2(-40, 0));
  GameObject* hunter = Enemy("EnemyHunter", Vec2(0, 0));
  AIIntel* intel = Into(hunter, "AI_PATHFIND", Vec2(12, 0));
  RunFrames(1);
  EXPECT_EQ(intel->currentState, "AI_HUNT");
  EXPECT_EQ(hunter->transform->position, Vec2(0, 0));
}

// The walker's height toward its next node: a jump only while not rising, a
// damped rise only toward a lower node, and a fall left alone.
TEST_F(Hunters, TheWalkerJumpsOnlyWhileNotRisingAndDampsOnlyARise) {
  Player(Vec2(-40, 0));
  GameObject* hunter = Place("EnemyHunter", Vec2(0, 0));
  RunFrames(1);
  auto& walk = dynamic_cast<AIPathFollow&>(*Intel(hunter)->states.at("AI_PATHFIND"));
  walk.walkSpeed = 9.0f;
  const struct {
    float nodeY, vy, expected;
  } cases[] = {
      {1.0f, 0.0f, 500.0f * kFrameSeconds}, {1.0f, -2.0f, -2.0f + 500.0f * kFrameSeconds}, {1.0f, 3.0f, 3.0f},
      {-1.0f, 3.0f, 3.0f * 0.9f},          {-1.0f, -3.0f, -3.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.nodeY << " " << c.vy);
    hunter->transform->position = Vec2(0, 0);
    hunter->rigidBody->velocity = Vec2(0, c.vy);
    walk.path = {Vec2(5, c.nodeY)};
    walk.WalkPath(*Intel(hunter));
    EXPECT_FLOAT_EQ(hunter->rigidBody->velocity.y, c.expected);
    EXPECT_EQ(hunter->transform->position.x, 9.0f * kFrameSeconds);
  }
}

// The charger closes in at 4 per second; 4 past where it began it turns red
// and charges along its facing at 8 per second of game time, wherever the
// player goes; a wall ahead stuns it, pushed back off the wall, untinted.
TEST_P(HuntersAtScale, TheChargerTurnsRedFourFromItsStartThenChargesUntilAWallStunsIt) {
  Player(Vec2(-40, 0));
  health->noDamage = true;
  Ground();
  Terrain(Vec2(-30, 0), Vec2(1, 4));
  GameObject* charger = Enemy("EnemyHunterV2", Vec2(0, 0));
  AIIntel* intel = Into(charger, "AI_HUNT", Vec2(-28, 0));
  const auto& hunt = dynamic_cast<const AIHunterHuntV2&>(*intel->states.at("AI_HUNT"));
  const int red = FrameWhen(200, [&] { return hunt.charging; });
  ASSERT_GT(red, 0);
  EXPECT_GT(-charger->transform->position.x, 4.0f);
  EXPECT_LT(-charger->transform->position.x, 4.0f + 2 * 4.0f * kFrameSeconds);  // that frame steps once more
  EXPECT_EQ(charger->spriteRenderer->colour[1], 0.0f);
  EXPECT_EQ(charger->spriteRenderer->colour[2], 0.0f);
  hero->transform->position = Vec2(40, 0);  // the charge goes on the other way from the player
  hero->SyncBounds();
  float x = charger->transform->position.x;
  RunFrames(1);
  EXPECT_NEAR(x - charger->transform->position.x, 8.0f * kFrameSeconds * GetParam(), 1e-6f);
  const int stunned = FrameWhen(Scaled(400, 4000), [&] { return intel->currentState == "AI_STUN"; });
  ASSERT_GT(stunned, 0);
  EXPECT_LT(charger->transform->position.x, -28.0f);
  EXPECT_GT(charger->rigidBody->velocity.x, 0.0f);
  EXPECT_EQ(charger->spriteRenderer->colour[1], 1.0f);
}

// Two chargers touching: each is stunned and pushed toward the other's side.
TEST_F(Hunters, TwoChargersTouchingAreBothStunned) {
  Player(Vec2(-40, 0));
  health->noDamage = true;
  Ground();
  GameObject* left = Enemy("EnemyHunterV2", Vec2(-0.3f, 0));
  GameObject* right = Enemy("EnemyHunterV2", Vec2(5, 0));
  for (GameObject* c : {left, right}) {
    c->m_Layer = 0;  // enemies on their own layer never touch
    c->collider->m_IsTrigger = 1;
  }
  Into(left, "AI_HUNT", Vec2(-40, 0));
  Intel(right)->currentState = "AI_HUNT";
  Intel(right)->states.at("AI_HUNT")->restart = true;
  right->transform->position = Vec2(0.3f, 0);
  right->SyncBounds();
  EXPECT_GT(FrameWhen(5, [&] { return Intel(left)->currentState == "AI_STUN" && Intel(right)->currentState == "AI_STUN"; }),
            0);
  EXPECT_GT(left->rigidBody->velocity.x, 0.0f);
  EXPECT_LT(right->rigidBody->velocity.x, 0.0f);
}

// "DontKill" 1: at the player it plays the catch's clip once and stays in
// its hunt, the player alive; "DontKill" 0 kills and goes home to idle (the
// hunt's end stops the catch's clip in the frame it starts).
TEST_F(Hunters, TheChargersCatchKillsUnlessDontKillHoldsIt) {
  for (const float dontKill : {1.0f, 0.0f}) {
    SCOPED_TRACE(dontKill);
    ClearScene();
    heard_.clear();
    Player(Vec2(-40, 0));
    Ground();
    GameObject* charger = Enemy("EnemyHunterV2", Vec2(0, 0));
    MarkClips(charger);
    Intel(charger)->SetParameter("DontKill", dontKill);
    AIIntel* intel = Into(charger, "AI_HUNT", Vec2(-1, 0));
    std::vector<int> clips;
    for (int n = 0; n < 60; ++n) {
      RunFrames(1);
      const int clip = ClipStarted(charger);
      if (clip >= 0) clips.push_back(clip);
      if (intel->currentState != "AI_HUNT") break;
    }
    if (dontKill == 1.0f) {
      ASSERT_FALSE(clips.empty());
      EXPECT_EQ(clips.back(), 0);
      EXPECT_EQ(std::count(clips.begin(), clips.end(), 0), 1);
      EXPECT_EQ(intel->currentState, "AI_HUNT");
      EXPECT_FALSE(health->isDead);
      EXPECT_NEAR(charger->transform->position.x, -1.0f, 0.1f);
    } else {
      EXPECT_TRUE(health->isDead);
      EXPECT_EQ(charger->transform->position, intel->homePosition);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TimeScales, HuntersAtScale, ::testing::Values(1.0f, 0.1f));

}  // namespace
}  // namespace ai_test
