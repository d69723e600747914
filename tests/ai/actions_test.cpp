// The enemy actions frame by frame: the turret's and the laser spawner's
// shots, the spike's cycle, the hunts, the hurt check, retreat, wander and
// death, at both time scales where time matters.
#include <set>

#include "ai/basic_actions.h"
#include "ai_support.h"
#include "render/sprite_renderer.h"

namespace ai_test {
namespace {

class Actions : public EnemyAtScale {
 protected:
  // Frames (counted from the first update) on which new objects named
  // `prefab` appeared, over `frames` frames.
  std::vector<int> SpawnFrames(const std::string& prefab, int frames) {
    std::set<uint64_t> seen;
    std::vector<int> at;
    for (int n = 1; n <= frames; ++n) {
      RunFrames(1);
      for (GameObject* o : Named(prefab)) {
        if (seen.insert(o->Uid()).second) at.push_back(n);
      }
    }
    return at;
  }
};

// "FrequencyDelay" 2 with the player in sight: the first shot on frame 123
// (1203), then every 243 (2403): the wait, one frame to look, the attack
// state's 2 s, the switch back.
TEST_P(Actions, TheTurretShootsAfterItsDelayAndEveryAttackAndWaitAfter) {
  Player(Vec2(-5, 0));
  health->noDamage = true;
  GameObject* turret = Enemy("EnemyTurret", Vec2(0, 0));
  Intel(turret)->SetParameter("FrequencyDelay", 2);
  const std::vector<int> shots = SpawnFrames("AITurretProjectileHitBox", Scaled(640, 6100));
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(shots[0], Scaled(123, 1203));
  EXPECT_EQ(shots[1], Scaled(366, 3606));
  EXPECT_EQ(shots[2] - shots[1], Scaled(243, 2403));
}

// "StartOffset" 3: the first laser on frame 181 at either scale (the offset
// is unscaled), then every 300 frames (3000 at a tenth).
TEST_P(Actions, TheLaserSpawnerFiresAfterItsOffsetAndEveryFiveSeconds) {
  Player(Vec2(-40, 0));
  GameObject* spawner = Enemy("EnemyAIStaticLaserSpawner", Vec2(0, 0));
  Intel(spawner)->SetParameter("StartOffset", 3);
  const std::vector<int> shots = SpawnFrames("AiStaticLaserSpawnerHitBox", Scaled(800, 6300));
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(shots[0], 181);
  EXPECT_EQ(shots[1] - shots[0], Scaled(300, 3000));
  EXPECT_EQ(shots[2] - shots[1], Scaled(300, 3000));
}

// Direction (0, 1), "frontSpeed" 2, "WhileMoveMaxTimer" 0.5: 29 frames up,
// 0.967 in all, at either scale; then the hold, the pull back to the start
// and the next push.
TEST_P(Actions, TheSpikePushesOutHoldsAndPullsBackAtFullSpeedInSlowMotion) {
  Player(Vec2(-40, 0));
  GameObject* spike = Enemy("EnemyRepeatableSpike", Vec2(0, 0));
  AIIntel* intel = Intel(spike);
  for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
           {"VectorDirY", 1}, {"frontSpeed", 2}, {"WhileMoveMaxTimer", 0.5f}, {"EndMoveMaxTimer", 0.5f},
           {"backSpeed", 4}, {"StartMoveMaxTimer", 0.25f}}) {
    intel->SetParameter(name, value);
  }
  int risingFrames = 0;
  float top = 0.0f, last = 0.0f;
  int backAt = -1;
  for (int n = 1; n <= 200; ++n) {
    RunFrames(1);
    const float y = spike->transform->position.y;
    if (y > last && n < 80) ++risingFrames;
    if (n < 80) top = std::max(top, y);
    if (backAt < 0 && n > 40 && y < 0.1f) backAt = n;
    last = y;
  }
  EXPECT_EQ(risingFrames, 29);
  EXPECT_NEAR(top, 29 * 2.0f / 60.0f, 1e-4f);
  EXPECT_GT(backAt, 0);  // back within 0.1 of its start, and out again
  EXPECT_GT(top, 0.9f);
  EXPECT_EQ(spike->transform->position.x, 0.0f);
}

// A brute 5 from the player (attack range 2, hunt time 5, sight time 6)
// stands still facing the player and gives up on the hunt's 300th frame
// (3000th): it sees away from the player and the player stays out of reach.
TEST_P(Actions, ABruteHuntingFromAfarStandsStillAndGivesUpAfterFiveSeconds) {
  Player(Vec2(-5, 0));
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  AIIntel* intel = Intel(brute);
  RunFrames(1);
  intel->ChangeState("AI_HUNT");  // the hunt begins on the next frame
  const int ended = FrameWhen(Scaled(400, 3100), [&] { return intel->currentState != "AI_HUNT"; });
  EXPECT_EQ(ended, Scaled(300, 3000));
  EXPECT_EQ(intel->currentState, "AI_IDLE");
  EXPECT_EQ(brute->transform->position, Vec2(0, 0));
  EXPECT_EQ(intel->facingSign, -1.0f);
  EXPECT_TRUE(Named("AiBasicMeleeHitBox").empty());
}

INSTANTIATE_TEST_SUITE_P(TimeScales, Actions, ::testing::Values(1.0f, 0.1f));

// A ranger in range goes to prepare on its first hunt frame; its hurt state
// leads back to the hunt, or to the retreat at 1 hit point; the retreat
// runs 15 beyond the player and stops at a wall.
TEST_F(EnemyGame, TheRangerPreparesInRangeAndRetreatsWhenLow) {
  Player(Vec2(-5, 0));
  health->noDamage = true;
  Terrain(Vec2(0, -1), Vec2(60, 1));  // a floor to retreat on
  GameObject* ranger = Enemy("EnemyRanger", Vec2(0, 0));
  AIIntel* intel = Intel(ranger);
  RunFrames(1);
  intel->ChangeState("AI_HUNT");
  RunFrames(1);
  EXPECT_EQ(intel->currentState, "AI_PREPARE");

  for (const int hitPoints : {2, 1}) {
    intel->hitPoints = hitPoints;
    intel->currentState = "AI_IDLE";
    intel->ChangeState("AI_HURT");
    intel->states.at("AI_HURT")->duration = 0.1f;
    ASSERT_GT(FrameWhen(20, [&] { return intel->currentState != "AI_HURT"; }), 0);
    EXPECT_EQ(intel->currentState, hitPoints == 1 ? "AI_RETREAT" : "AI_HUNT") << hitPoints;
  }
  // Retreating from a player on its left: to x = -5 + 15, 8 units a second.
  const float x0 = ranger->transform->position.x;
  RunFrames(1);
  EXPECT_FLOAT_EQ(intel->moveTarget.x, 10.0f);
  EXPECT_NEAR(ranger->transform->position.x - x0, 8.0f / 60.0f, 1e-4f);
  // Its probes look the other way, toward the player: a wall there ends it.
  ASSERT_EQ(intel->lookDirection, Vec2(-1, 0));
  Terrain(Vec2(ranger->transform->position.x - 0.9f, 0), Vec2(0.2f, 3));
  const float x1 = ranger->transform->position.x;
  RunFrames(1);
  EXPECT_NE(intel->currentState, "AI_RETREAT");
  EXPECT_EQ(ranger->transform->position.x, x1);
}

TEST_F(EnemyGame, IdleWaitsForSightWithoutExitAndWanderPicksWithinHalfItsRange) {
  Player(Vec2(-40, 0));
  GameObject* waiting = Enemy("EnemyMeleeBasic", Vec2(0, 0));
  Intel(waiting)->SetParameter("EnableExitToMove", 0);
  RunFrames(300);
  EXPECT_EQ(Intel(waiting)->currentState, "AI_IDLE");

  auto& move = dynamic_cast<AIMove&>(*Intel(waiting)->states.at("AI_MOVE"));
  int least = 99, most = -99;
  for (int i = 0; i < 400; ++i) {
    move.PickTarget(*Intel(waiting));
    const int offset = static_cast<int>(Intel(waiting)->moveTarget.x - waiting->transform->position.x);
    least = std::min(least, offset);
    most = std::max(most, offset);
    // The enemy faces the side it will walk to (an offset of 0 turns nothing).
    if (offset != 0) EXPECT_EQ(Intel(waiting)->facingSign, offset > 0 ? 1.0f : -1.0f);
  }
  EXPECT_EQ(least, -15);
  EXPECT_EQ(most, 14);
}

// Death leaves "VFXENEMYDEATH" once, fades the sprite over its second and
// deactivates the object; hit boxes change nothing meanwhile.
TEST_F(EnemyGame, DeathLeavesItsEffectOnceFadesAndGoes) {
  Player(Vec2(-40, 0));
  GameObject* brute = Enemy("EnemyMeleeBasic", Vec2(3, 0));
  const ObjectHandle handle(brute);
  RunFrames(1);
  Intel(brute)->TakeDamage(2);
  RunFrames(1);
  ASSERT_EQ(Named("VFXENEMYDEATH").size(), 1u);
  EXPECT_EQ(Named("VFXENEMYDEATH").front()->transform->position, Vec2(3, 0));
  const float early = brute->spriteRenderer->colour[3];
  EXPECT_LT(early, 1.0f);
  GameObject* box = Bare("Box", "HITBOXTOENEMY", Vec2(3, 0));
  Intel(brute)->states.at("AI_DEATH")->OnTriggerStay(*Intel(brute), box);
  EXPECT_EQ(Intel(brute)->hitPoints, 0);
  RunFrames(30);
  EXPECT_LT(brute->spriteRenderer->colour[3], early);
  RunFrames(31);
  EXPECT_FALSE(handle);
}

// A spike homed at a checkpoint while out starts its next cycles from where
// it first stood, so it does not creep out respawn after respawn; a player
// entering it gets one pending hit per entry.
TEST_F(EnemyGame, ASpikeReturnsToItsFirstStartOnRespawnAndHitsOncePerEntry) {
  Player(Vec2(-40, 0));
  GameObject* checkpoint = Bare("CheckPoint", "CheckPoint", Vec2(-30, 0));
  GameObject* spike = Enemy("EnemyRepeatableSpike", Vec2(0, 0));
  AIIntel* intel = Intel(spike);
  for (const auto& [name, value] : std::vector<std::pair<std::string, float>>{
           {"VectorDirY", 1}, {"frontSpeed", 2}, {"WhileMoveMaxTimer", 0.5f}, {"EndMoveMaxTimer", 5}}) {
    intel->SetParameter(name, value);
  }
  RunFrames(40);
  ASSERT_GT(spike->transform->position.y, 0.9f);
  controller->lastCheckpoint = ObjectHandle(checkpoint);  // home becomes the pushed-out place
  RunFrames(1);
  health->isDead = true;
  RunFrames(3);
  health->isDead = false;
  RunFrames(40);
  EXPECT_NEAR(spike->transform->position.y, 29 * 2.0f / 60.0f, 1e-4f);  // pushed out from 0 again

  // The player walks into the spike: a pending hit on entry, not again while inside.
  hero->transform->position = Vec2(-3, spike->transform->position.y);
  Add(hero, "Rigidbody2D", {"m_BodyType: 1", "m_Mass: 1", "m_GravityScale: 0"});
  RunFrames(2);
  controller->hitPending = false;
  health->noDamage = true;
  int entries = 0;
  for (int step = 0; step < 3; ++step) {
    hero->transform->position = spike->transform->position;
    RunFrames(2);  // the contact is found in one step and entered in the next
    if (controller->hitPending) ++entries;
    controller->hitPending = false;
    RunFrames(5);
    EXPECT_FALSE(controller->hitPending);
    hero->transform->position = Vec2(-3, spike->transform->position.y);
    RunFrames(2);
  }
  EXPECT_EQ(entries, 3);
}

}  // namespace
}  // namespace ai_test
