// The boss-room scripts: the first stage's room shutting on entry with one
// boss and staying shut, the win banner per entry, the laser drone over the
// miniboss, the third stage's switches and their sprays, and the barriers
// that open once the boss is beaten.
#include "ai/ai_support.h"
#include "core/globals.h"
#include "core/input.h"
#include "gameplay/enemy_damage.h"
#include "gameplay/level/boss/boss_handler.h"
#include "gameplay/level/boss/boss_room_barrier_behaviour.h"
#include "gameplay/level/boss/miniboss2_switch.h"
#include "gameplay/level/boss/parent.h"
#include "gameplay/level/boss/win_trigger_behaviour.h"
#include "particles/particle_system.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

namespace {

using ai_test::EnemyGame;

class BossRooms : public EnemyGame {
 protected:
  void TearDown() override {
    CurrentSceneFile = "Main_Menu.txt";
    EnemyGame::TearDown();
  }
  template <typename B>
  static B* Of(GameObject* o) {
    return o->GetComponent<B>();
  }
  static bool Sprays(GameObject* spray) { return spray->particleSystem->FindEmitter("ParticleEmitter0")->m_emit_active; }
};

// The shipped room: walking in shuts both blockades (seen and solid) and
// brings one boss 4 above the handler; walking out and in again brings no
// second one, and the room stays shut after the boss is beaten and gone.
TEST_F(BossRooms, TheFirstStagesRoomShutsOnEntryWithOneBossAndStaysShut) {
  Stop();
  ASSERT_EQ(StartIn("BossArena.txt"), 0);
  RunFrames(2);
  const auto blockades = FindObjectsByGameObjectName("Blockade");
  ASSERT_EQ(blockades.size(), 2u);
  for (GameObject* b : blockades) {
    EXPECT_EQ(b->spriteRenderer->colour[3], 0.0f);
    EXPECT_NE(b->collider->m_IsTrigger, 0);
  }
  GameObject* handler = FindObjectsByName("BossTrigger").front();
  auto walk = [&](const char* key, float untilX, bool right) {
    Platform().KeyDownAt(Platform().Frame(), Input::CodeOf(key));
    for (int n = 0; n < 600; ++n) {
      RunFrames(1);
      const float x = FindWithTag("PLAYER")->transform->position.x;
      if (right ? x > untilX : x < untilX) break;
    }
    Platform().KeyUpAt(Platform().Frame(), Input::CodeOf(key));
    RunFrames(1);
  };
  walk("right", -4.0f, true);
  ASSERT_EQ(Named("EnemyBossOne").size(), 1u);
  EXPECT_EQ(Named("EnemyBossOne")[0]->transform->position, handler->transform->position + Vec2(0, 4));
  for (GameObject* b : blockades) {
    EXPECT_EQ(b->spriteRenderer->colour[3], 1.0f);
    EXPECT_EQ(b->collider->m_IsTrigger, 0);
  }
  walk("left", -7.0f, false);
  walk("right", -4.0f, true);
  EXPECT_EQ(Named("EnemyBossOne").size(), 1u);

  FindWithTag("PLAYER")->GetComponent<PlayerController>()->Health()->noDamage = true;
  ASSERT_TRUE(DamageEnemy(*Named("EnemyBossOne")[0], 10));
  EXPECT_EQ(Named("WinPopUp").size(), 1u);  // the first stage's death shows the victory
  EXPECT_GT(FrameWhen(300, [] { return Named("EnemyBossOne").empty(); }), 0);
  RunFrames(2);
  for (GameObject* b : blockades) {
    EXPECT_EQ(b->spriteRenderer->colour[3], 1.0f);
    EXPECT_EQ(b->collider->m_IsTrigger, 0);
  }
}

// Only an alpha of exactly 1 is hidden while the room is open; another is
// kept, and becomes 1 on entry.
TEST_F(BossRooms, ABlockadeOfAnotherAlphaKeepsItWhileTheRoomIsOpen) {
  Player(Vec2(-40, 0));
  GameObject* blockade = Place("Blockade", Vec2(5, 0));
  blockade->spriteRenderer->colour[3] = 0.5f;
  GameObject* handler = Place("BossTrigger", Vec2(0, 0));
  RunFrames(3);
  EXPECT_EQ(blockade->spriteRenderer->colour[3], 0.5f);
  EXPECT_NE(blockade->collider->m_IsTrigger, 0);
  Of<BossHandler>(handler)->OnTriggerEnter(hero);
  EXPECT_EQ(blockade->spriteRenderer->colour[3], 1.0f);
  EXPECT_EQ(blockade->collider->m_IsTrigger, 0);
  Of<BossHandler>(handler)->OnTriggerEnter(blockade);  // nobody but the player closes it
  EXPECT_EQ(Named("EnemyBossOne").size(), 1u);
}

TEST_F(BossRooms, EveryEntryOfThePlayerShowsAnotherWinBanner) {
  Player(Vec2(-40, 0));
  GameObject* trigger = Place("WinTrigger", Vec2(0, 0));
  RunFrames(1);
  Of<WinTriggerBehaviour>(trigger)->OnTriggerEnter(trigger);
  EXPECT_TRUE(Named("WinPopUp").empty());
  Of<WinTriggerBehaviour>(trigger)->OnTriggerEnter(hero);
  Of<WinTriggerBehaviour>(trigger)->OnTriggerEnter(hero);
  EXPECT_EQ(Named("WinPopUp").size(), 2u);
}

// The drone holds still for its first 0.2 s (frames 1 to 11), then hovers
// 1.5 over the miniboss; the frame the boss is dying it goes, with the
// laser warning, though the boss has hit points left.
TEST_F(BossRooms, TheLaserDroneFollowsItsMinibossFromFrameTwelveAndGoesWithIt) {
  CurrentSceneFile = "miniboss1.txt";
  Player(Vec2(-40, 0));
  GameObject* boss = Enemy("EnemyBossOneV2", Vec2(0, 10));
  GameObject* drone = Place("MinibossLazer", Vec2(5, 5));
  GameObject* warning = Place("LazerBeam", Vec2(0.88f, 0.46f));
  for (int frame = 1; frame <= 11; ++frame) {
    RunFrames(1);
    EXPECT_EQ(drone->transform->position, Vec2(5, 5)) << frame;
  }
  RunFrames(1);
  EXPECT_EQ(drone->transform->position, boss->transform->position + Vec2(0, 1.5f));
  RunFrames(5);
  EXPECT_EQ(drone->transform->position, boss->transform->position + Vec2(0, 1.5f));
  Intel(boss)->currentState = "AI_DEATH";
  ASSERT_GT(Intel(boss)->hitPoints, 0);
  const ObjectHandle droneHandle(drone), warningHandle(warning);
  RunFrames(1);
  EXPECT_EQ(droneHandle.Get(), nullptr);
  EXPECT_EQ(warningHandle.Get(), nullptr);
}

// Outside its two scenes, or with its boss gone, the drone has nothing to
// follow: it holds still, or goes.
TEST_F(BossRooms, ALaserDroneWithoutItsBossHoldsStillOrGoes) {
  CurrentSceneFile = "Level5.txt";
  Player(Vec2(-40, 0));
  Enemy("EnemyBossOneV3", Vec2(0, 10));
  GameObject* still = Place("MinibossLazer", Vec2(5, 5));
  RunFrames(20);
  EXPECT_EQ(still->transform->position, Vec2(5, 5));
  EXPECT_EQ(still->m_IsActive, 1);
  EXPECT_TRUE(LogHas("Parent"));

  ClearScene();
  CurrentSceneFile = "minibosslaserball.txt";
  Player(Vec2(-40, 0));
  GameObject* boss = Enemy("EnemyBossOneV3", Vec2(0, 10));
  GameObject* drone = Place("MinibossLazer", Vec2(5, 5));
  RunFrames(13);
  EXPECT_EQ(drone->transform->position.x, boss->transform->position.x);
  const ObjectHandle droneHandle(drone);
  boss->m_IsActive = 0;
  RunFrames(2);
  EXPECT_EQ(droneHandle.Get(), nullptr);
}

// A switch pressed twice costs the third stage one hit point; the sprays run
// from the press for 5 s (300 frames) and stop; the switch shows it is used.
TEST_F(BossRooms, ASwitchCostsTheThirdStageOneHitPointAndRunsTheSpraysFiveSeconds) {
  Player(Vec2(-40, 0));
  GameObject* boss = Enemy("EnemyBossOneV3", Vec2(0, 10));
  GameObject* sprays[] = {Place("WaterSpray", Vec2(-3, 0)), Place("WaterSpray", Vec2(3, 0))};
  GameObject* button = Place("MinibossSwitch", Vec2(0, -3));
  RunFrames(1);
  const int health = Intel(boss)->hitPoints;
  for (GameObject* s : sprays) EXPECT_FALSE(Sprays(s));
  Of<Miniboss2Switch>(button)->OnTriggerEnter(hero);
  Of<Miniboss2Switch>(button)->OnTriggerEnter(hero);
  EXPECT_EQ(Intel(boss)->hitPoints, health - 1);
  EXPECT_EQ(button->spriteRenderer->spriteFile, "switchredon.dds");
  int on = 0;
  while (on < 400 && Sprays(sprays[0]) && Sprays(sprays[1])) {
    RunFrames(1);
    ++on;
  }
  EXPECT_EQ(on, 300);
  RunFrames(10);
  for (GameObject* s : sprays) EXPECT_FALSE(Sprays(s));
  EXPECT_EQ(Intel(boss)->hitPoints, health - 1);
}

// The barrier of the third stage's arena opens (its clip, then it is gone)
// on the update after the last hit point goes to a switch; a boss that is
// gone counts as beaten; a barrier that found no boss stays.
TEST_F(BossRooms, TheBarrierOpensOnceTheBossHasNoHitPointsLeftOrIsGone) {
  CurrentSceneFile = "minibosslaserball.txt";
  Player(Vec2(-40, 0));
  GameObject* boss = Enemy("EnemyBossOneV3", Vec2(0, 10));
  GameObject* barrier = Place("BossBarrier", Vec2(18, -1.5f));
  GameObject* button = Place("MinibossSwitch", Vec2(0, -3));
  MarkClips(barrier);
  RunFrames(1);
  Intel(boss)->hitPoints = 1;
  RunFrames(3);
  EXPECT_EQ(barrier->m_IsActive, 1);
  Of<Miniboss2Switch>(button)->OnTriggerEnter(hero);
  EXPECT_EQ(Intel(boss)->hitPoints, 0);
  ClipStarted(barrier);
  Of<BossRoomBarrierBehaviour>(barrier)->Update();  // its next update
  EXPECT_EQ(barrier->m_IsActive, 0);
  EXPECT_EQ(ClipStarted(barrier), 0);

  CurrentSceneFile = "minibossArena.txt";
  boss = Enemy("EnemyBossOneV4", Vec2(0, 10));
  barrier = Place("BossBarrier", Vec2(18, -1.5f));
  RunFrames(2);
  EXPECT_EQ(barrier->m_IsActive, 1);
  const ObjectHandle second(barrier);
  boss->m_IsActive = 0;
  RunFrames(2);
  EXPECT_EQ(second.Get(), nullptr);

  CurrentSceneFile = "Level5.txt";
  barrier = Place("BossBarrier", Vec2(18, -1.5f));
  Enemy("EnemyBossOneV4", Vec2(0, 10))->GetComponent<AIIntel>()->hitPoints = 0;
  RunFrames(3);
  EXPECT_EQ(barrier->m_IsActive, 1);
}

}  // namespace
