// Traps in the hazards' arena and in "Level5.txt": flame traps on their own
// clock and set off by the player, the piston's crush and shakes, the
// turret's volleys, the contact traps' hits and their count, lava, and the
// homing helper, at time scale 1 and 0.1.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "arena_support.h"
#include "core/camera_state.h"
#include "core/log_window.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/hazards/fire_trap.h"
#include "gameplay/level/hazards/lava.h"
#include "gameplay/level/hazards/piston_behaviour.h"
#include "gameplay/level/hazards/projectile_chase_helper.h"
#include "gameplay/level/hazards/projectile_spawner.h"
#include "gameplay/level/hazards/trap_dmg_behaviour.h"
#include "gameplay/level/hazards/trigger_zone.h"
#include "gameplay/level/platforms/platform_path_follow.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/time_slow.h"
#include "render/sprite_renderer.h"

namespace arena_test {
namespace {

class TrapGame : public ArenaGame {
 protected:
  void OpenArena(float timeScale = 1.0f) {
    Open("HazardArena.txt", timeScale);
    player = PlayerObject();
    controller = Of<PlayerController>(player);
  }
  PlayerHealth* Health() const { return controller->Health(); }
  // Shots of the flame traps so far.
  static size_t Flames() { return FindObjectsByName("TrapFlame").size(); }
  // A flame trap by the player (in view: the renderer steps its frames).
  GameObject* Trap(bool automatic) {
    GameObject* trap = Place("FireTrap", Vec2(-20, -3));
    Of<FireTrap>(trap)->SetParameter("Auto", automatic ? 1.0f : 0.0f);
    return trap;
  }
  GameObject* player = nullptr;
  PlayerController* controller = nullptr;
};

// "InitialDelay" 1 and "TrapInterval" 1: a shot 119 frames after the last (60
// to pass the delay, 60 more for the interval, counted from that frame), on
// a frame that shows 18; at time scale 0.1 the trap's clock is plain time
// but its frames run ten times slower, and it waits for frame 18.
TEST_F(TrapGame, AnAutomaticTrapFiresEveryTwoSecondsNeverBeforeFrameEighteen) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    OpenArena(scale);
    GameObject* trap = Trap(true);
    Teleport(player, Vec2(-24, -3));
    std::vector<int> shots;
    int previousColumn = 0;
    size_t flames = Flames();
    for (int frame = 1; frame <= 60 * 40 && shots.size() < 3; ++frame) {
      RunFrames(1);
      if (Flames() > flames) {
        shots.push_back(frame);
        EXPECT_GE(previousColumn, 18) << frame;
        EXPECT_LE(trap->spriteRenderer->frameColumn, 1);  // back to the cold nozzle
      }
      flames = Flames();
      previousColumn = trap->spriteRenderer->frameColumn;
    }
    ASSERT_EQ(shots.size(), 3u);
    if (scale == 1.0f) {
      // 119 frames, and at most one loop of the ready flames (0.1 s) more.
      EXPECT_GE(shots[0], 119);
      for (size_t i = 1; i < shots.size(); ++i) {
        EXPECT_GE(shots[i] - shots[i - 1], 119);
        EXPECT_LE(shots[i] - shots[i - 1], 119 + 6);
      }
    } else {
      // 18 frames of 0.05 s at a tenth of the pace: about 9 s between shots.
      EXPECT_NEAR((shots[2] - shots[1]) * GameTime.dt, 9.0f, 0.5f);
    }
    // The flame stands 3 units above the upward trap and hurts what it touches.
    GameObject* flame = FindObjectsByName("TrapFlame").back();
    EXPECT_EQ(flame->transform->position, trap->transform->position + Vec2(0, 3));
    EXPECT_TRUE(trap->spriteRenderer->flipY);
    EXPECT_FLOAT_EQ(flame->GetComponent<AttackBox>()->knockback, 10.0f);
    Stop();
  }
}

// Set off by the player: armed on entering its zone, it fires once the
// activate delay has passed and its frames have run up to 19; it keeps
// firing while the player stays. With "DetectPlayer" 0 it never fires.
TEST_F(TrapGame, ATriggeredTrapFiresAtFrameNineteenOnlyForThePlayer) {
  OpenArena();
  GameObject* trap = Trap(false);
  GameObject* deaf = Place("FireTrap", Vec2(-12, -3));
  Of<FireTrap>(deaf)->SetParameter("Auto", 0);
  RunFrames(1);
  auto* deafZone = Of<TriggerZone>(Of<FireTrap>(deaf)->triggerObject.Get());
  deafZone->SetParameter("DetectPlayer", 0);
  deafZone->Start();
  RunFrames(60);
  EXPECT_EQ(Flames(), 0u);
  EXPECT_EQ(trap->spriteRenderer->frameColumn, 0);  // at rest
  // In: armed, the frames run, and the shot comes with frame 19.
  Teleport(player, Vec2(-20, -3));
  int shotAt = -1, previousColumn = 0;
  for (int frame = 1; frame <= 120 && shotAt < 0; ++frame) {
    RunFrames(1);
    if (Flames() > 0) {
      shotAt = frame;
      EXPECT_GE(previousColumn, 19);
    }
    previousColumn = trap->spriteRenderer->frameColumn;
  }
  EXPECT_GT(shotAt * GameTime.dt, 0.5f);  // not before the activate delay
  const int hpBefore = Health()->health;
  RunFrames(5);
  EXPECT_LT(Health()->health, hpBefore);  // the flame hit the player standing in it
  // Standing in the deaf trap's zone fires nothing there.
  Teleport(player, Vec2(-12, -3));
  const size_t flames = Flames();
  RunFrames(90);
  EXPECT_EQ(Flames(), flames);
}

TEST_F(TrapGame, WithoutItsZoneATriggeredTrapNeverArms) {
  std::filesystem::remove(data.Path("Resources/Prefabs/Trigger.PREFAB"));
  OpenArena();
  GameObject* trap = Trap(false);
  LogWindow::Instance().Clear();
  Teleport(player, Vec2(-20, -3));
  RunFrames(120);
  EXPECT_FALSE(Of<FireTrap>(trap)->armed);
  EXPECT_EQ(Flames(), 0u);
  // Said once by each of the three traps, not every frame.
  const std::string log = LogWindow::Instance().Text();
  size_t said = 0;
  for (size_t at = log.find("no prefab \"Trigger\""); at != std::string::npos; at = log.find("no prefab \"Trigger\"", at + 1)) {
    ++said;
  }
  EXPECT_EQ(said, FindObjectsByName("FireTrap").size()) << log;
}

// Under the piston on the floor the player is crushed: a 0.18 shake, death,
// and one count however many frames the rays hit; in the air under it
// nothing happens; with `noDamage` only the shake. At the end of a smash
// with the player near, a 0.16 shake.
TEST_F(TrapGame, PistonCrushesOnlyAGroundedPlayerAndCountsOnce) {
  const struct {
    bool grounded;
    bool noDamage;
  } cases[] = {{true, false}, {false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "grounded " << c.grounded << " noDamage " << c.noDamage);
    OpenArena();
    GameObject* piston = One("Piston");
    // In the air: a short stroke that stops just over a hovering player.
    if (!c.grounded) Of<PistonBehaviour>(piston)->SetParameter("DistanceToSmash", 1.5f);
    RunFrames(1);
    DdaCounters.PistonDeaths = 0;
    Health()->noDamage = c.noDamage;
    Teleport(player, Vec2(piston->transform->position.x, c.grounded ? -3.0f : -1.8f));
    if (!c.grounded) player->rigidBody->m_GravityScale = 0;
    float strongest = 0.0f;
    bool endShake = false, died = false;
    for (int frame = 0; frame < 90; ++frame) {
      RunFrames(1);
      died = died || Health()->isDead;
      if (CameraShake.magnitude == 0.16f) endShake = true;
      strongest = std::max(strongest, CameraShake.magnitude);
      CameraShake.magnitude = 0.0f;
    }
    const bool crushed = c.grounded;
    EXPECT_EQ(strongest == 0.18f, crushed);
    EXPECT_EQ(DdaCounters.PistonDeaths, crushed && !c.noDamage ? 1u : 0u);
    EXPECT_EQ(died, crushed && !c.noDamage);
    EXPECT_TRUE(endShake);  // the player stood within 5 units of the smash's end
    Stop();
  }
}

// Time slow starting mid-stroke multiplies the piston's velocity by the slow
// factor once, ending it divides once; a factor of 0 leaves it alone.
TEST_F(TrapGame, TimeSlowScalesThePistonOnceEachWay) {
  for (float factor : {0.1f, 0.0f}) {
    SCOPED_TRACE(factor);
    OpenArena();
    GameObject* controllerObject = Place("GameController", Vec2(0, 0));
    auto* slow = Of<SkillController>(controllerObject);
    slow->slowScale = factor;
    GameObject* piston = One("Piston");
    RunFrames(3);  // smashing: between its ends
    ASSERT_FLOAT_EQ(piston->rigidBody->velocity.y, -8.0f);
    ASSERT_LT(piston->transform->position.y, 2.0f);
    slow->slowMotionActive = true;
    RunFrames(1);
    const float slowed = factor == 0.0f ? -8.0f : -0.8f;
    EXPECT_FLOAT_EQ(piston->rigidBody->velocity.y, slowed);
    RunFrames(1);
    EXPECT_FLOAT_EQ(piston->rigidBody->velocity.y, slowed);  // once, not every frame
    slow->slowMotionActive = false;
    RunFrames(1);
    EXPECT_NEAR(piston->rigidBody->velocity.y, -8.0f, 1e-5f);
    Stop();
  }
}

// A volley on the first frame past "TimeInterval" (2 scaled seconds); four
// directions from straight down a quarter turn apart; 0 or a negative count
// fires nothing; one direction writes "MultiCount" 1 back.
TEST_F(TrapGame, TurretVolleys) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    OpenArena(scale);
    One("Turret")->m_IsActive = 0;  // only the turrets of this test fire
    const struct {
      float multi, count;
      size_t shots;
    } turrets[] = {{1, 4, 4}, {1, 0, 0}, {1, -3, 0}, {0, 7, 1}};
    std::vector<GameObject*> placed;
    for (size_t i = 0; i < 4; ++i) {
      GameObject* t = Place("Turret", Vec2(-24.0f + 4.0f * i, 6));
      auto* spawner = Of<ProjectileSpawner>(t);
      spawner->SetParameter("BoolMultiDir", turrets[i].multi);
      spawner->SetParameter("MultiCount", turrets[i].count);
      spawner->SetParameter("MultiCountAngleOffset", 0);
      placed.push_back(t);
    }
    const int volleyAt = FramesPast(2.0f, Step());
    RunFrames(volleyAt - 1);
    EXPECT_TRUE(FindObjectsByName("AITurretProjectileHitBox").empty());
    RunFrames(1);
    const auto shots = FindObjectsByName("AITurretProjectileHitBox");
    EXPECT_EQ(shots.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
      std::vector<GameObject*> mine;
      for (GameObject* s : shots) {
        // Each shot has had its push and one step since it was made.
        if ((s->transform->position - placed[i]->transform->position).Length() < 0.2f) mine.push_back(s);
      }
      EXPECT_EQ(mine.size(), turrets[i].shots) << i;
    }
    EXPECT_EQ(Of<ProjectileSpawner>(placed[3])->Param("MultiCount"), 1.0f);
    // The four: down, right, up, left (3.142 for pi), each turned to its way.
    const Vec2 ways[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const auto& directions = Of<ProjectileSpawner>(placed[0])->directions;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(directions[k].x, ways[k].x, 1e-3f) << k;
      EXPECT_NEAR(directions[k].y, ways[k].y, 1e-3f) << k;
    }
    // Each shot is sent along its way at 500 and turned to it: down -270,
    // right 0, up -90, left -180 degrees (to within the 3.142 of the spread).
    std::vector<float> angles;
    for (GameObject* s : shots) {
      const auto* box = dynamic_cast<MovingAttackBox*>(s->GetComponent<AttackBox>());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->speed, 500.0f);
      if ((s->transform->position - placed[0]->transform->position).Length() < 0.2f) {
        angles.push_back(s->transform->angle);
      }
    }
    ASSERT_EQ(angles.size(), 4u);
    const float expected[4] = {-270, 0, -90, -180};
    for (int k = 0; k < 4; ++k) {
      const float off = std::fmod(angles[k] - expected[k] + 720.0f, 360.0f);
      EXPECT_LT(std::min(off, 360.0f - off), 0.1f) << angles[k];
    }
    Stop();
  }
}

// The contact traps' latch: of two vulnerable hits in a row the first counts
// (saw blade, else ball, else the tag "SPIKE") and the second only clears the
// latch; hits while invulnerable change nothing. Every hit raises the hit.
TEST_F(TrapGame, ContactTrapLatch) {
  OpenArena();
  RunFrames(1);
  GameObject* saw = One("SawBlade");
  GameObject* ball = One("MovingBall");
  GameObject* spike = Place("Fireball", Vec2(0, 10));
  spike->m_TagString = "SPIKE";
  GameObject* spikedSaw = Place("SawBlade", Vec2(0, 12));
  spikedSaw->m_TagString = "SPIKE";
  GameObject* plain = Place("Fireball", Vec2(0, 14));
  struct Hit {
    GameObject* trap;
    bool invulnerable;
  };
  const struct {
    std::vector<Hit> hits;
    uint32_t saw, ball, spike;
    uint8_t latch;
  } cases[] = {
      {{{saw, false}}, 1, 0, 0, 1},
      {{{saw, false}, {ball, false}}, 1, 0, 0, 0},
      {{{saw, false}, {ball, false}, {ball, false}}, 1, 1, 0, 1},
      {{{spike, true}, {spike, false}}, 0, 0, 1, 1},
      {{{spike, false}, {saw, true}, {ball, false}}, 0, 0, 1, 0},
      {{{spikedSaw, false}}, 1, 0, 0, 1},
      {{{plain, false}, {saw, false}}, 0, 0, 0, 0},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    TrapHitLatch = 0;
    DdaCounters = DdaCountersRecord{};
    for (const Hit& hit : cases[i].hits) {
      controller->isInvulnerable = hit.invulnerable;
      controller->hitPending = false;
      Of<TrapDmgBehaviour>(hit.trap)->OnTriggerEnter(player);
      EXPECT_TRUE(controller->hitPending);
    }
    EXPECT_EQ(DdaCounters.SawbladeDamage, cases[i].saw);
    EXPECT_EQ(DdaCounters.BallDamage, cases[i].ball);
    EXPECT_EQ(DdaCounters.SpikeDamage, cases[i].spike);
    EXPECT_EQ(TrapHitLatch, cases[i].latch);
  }
  controller->isInvulnerable = false;
  // Something that is not the player is not hit.
  controller->hitPending = false;
  Of<TrapDmgBehaviour>(saw)->OnTriggerEnter(ball);
  Of<TrapDmgBehaviour>(saw)->OnCollisionEnter(ball);
  EXPECT_FALSE(controller->hitPending);
}

// "Level5.txt": the saw blade runs along the floor and the ball drops and
// rises, each on its route; standing in their way costs a point and is
// counted.
TEST_F(TrapGame, Level5BladeAndBallMoveAndHurt) {
  ASSERT_EQ(StartIn("Level5.txt"), 0);
  player = PlayerObject();
  controller = Of<PlayerController>(player);
  GameObject* saw = One("SawBlade");
  GameObject* ball = One("MovingBall");
  RunFrames(1);
  ASSERT_EQ(Of<PlatformPathFollow>(saw)->nodes.size(), 2u);
  ASSERT_EQ(Of<PlatformPathFollow>(ball)->nodes.size(), 2u);
  float sawMin = 100, sawMax = -100, ballMin = 100, ballMax = -100;
  for (int frame = 0; frame < 60 * 3; ++frame) {
    RunFrames(1);
    sawMin = std::min(sawMin, saw->transform->position.x);
    sawMax = std::max(sawMax, saw->transform->position.x);
    ballMin = std::min(ballMin, ball->transform->position.y);
    ballMax = std::max(ballMax, ball->transform->position.y);
  }
  EXPECT_LT(sawMin, -7.5f);  // the first blade's route runs from -8 to 2
  EXPECT_GT(sawMax, 1.5f);
  EXPECT_LT(ballMin, -2.0f);
  EXPECT_GT(ballMax, 2.5f);
  DdaCounters = DdaCountersRecord{};
  TrapHitLatch = 0;
  for (GameObject* hazard : {saw, ball}) {
    SCOPED_TRACE(hazard->m_Name);
    const int before = Health()->health;
    Teleport(player, Vec2(hazard->transform->position.x, -3));
    for (int guard = 0; Health()->health == before && guard < 120; ++guard) RunFrames(1);
    EXPECT_EQ(Health()->health, before - 1);
    Teleport(player, Vec2(-16, -3));  // out of the way, past the invulnerable window
    RunFrames(70);
  }
  EXPECT_EQ(DdaCounters.SawbladeDamage, 1u);
  EXPECT_EQ(DdaCounters.BallDamage, 0u);  // the second hit in a row only clears the latch
}

// Lava kills once per entry: anything entering arms it, the player inside an
// armed lava dies and disarms it.
TEST_F(TrapGame, LavaKillsOncePerEntry) {
  OpenArena();
  RunFrames(1);
  GameObject* lavaObject = One("Lava");
  auto* lava = Of<Lava>(lavaObject);
  GameObject* crate = One("Fireball");
  const struct {
    std::vector<std::pair<GameObject*, bool>> events;  // (other, enter or stay)
    int kills;
  } cases[] = {{{{nullptr, false}}, 0},
               {{{nullptr, true}, {nullptr, false}, {nullptr, false}}, 1},
               {{{crate, true}, {nullptr, false}}, 1},
               {{{nullptr, true}, {nullptr, false}, {crate, true}, {nullptr, false}}, 2}};
  for (const auto& c : cases) {
    lava->armed = false;
    int kills = 0;
    for (auto [other, enter] : c.events) {
      GameObject* who = other ? other : player;
      Health()->isDead = false;
      if (enter) {
        lava->OnTriggerEnter(who);
      } else {
        lava->OnTriggerStay(who);
        kills += Health()->isDead ? 1 : 0;
      }
    }
    EXPECT_EQ(kills, c.kills);
  }
  Health()->isDead = false;
  // Walking in for real: dead, and counted as a lava death by the player.
  DdaCounters.LavaDeaths = 0;
  Teleport(player, lavaObject->transform->position + Vec2(0, 0.5f));
  RunFrames(5);
  EXPECT_TRUE(Health()->isDead || Of<PlayerController>(player)->deathTimer > 0.0f);
  EXPECT_EQ(DdaCounters.LavaDeaths, 1u);
}

// The homing helper steps "Speed" x dt x time scale toward the player and
// stops within 0.1; the fireball loops its six frames at 0.1 s.
TEST_F(TrapGame, HomingHelperAndFireballSprite) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    OpenArena(scale);
    GameObject* fireball = One("Fireball");
    FactoryInstance->AddBehaviourToObject(
        std::find(FactoryInstance->liveObjects.begin(), FactoryInstance->liveObjects.end(), fireball) -
            FactoryInstance->liveObjects.begin(),
        "ProjectileChaseHelper");
    auto* chase = Of<ProjectileChaseHelper>(fireball);
    chase->SetParameter("Speed", 3);
    player->rigidBody->m_GravityScale = 0;
    Teleport(player, fireball->transform->position + Vec2(2, 0));
    RunFrames(1);
    const Vec2 start = fireball->transform->position;
    RunFrames(1);
    EXPECT_NEAR((fireball->transform->position - start).Length(), GameTime.dt * 3.0f * scale, 1e-5f);
    RunFrames(static_cast<int>(2.5f / Step()));
    EXPECT_LT((fireball->transform->position - player->transform->position).Length(), 0.1f + 1e-4f);
    EXPECT_EQ(fireball->spriteRenderer->columns, 6.0f);
    EXPECT_EQ(fireball->spriteRenderer->frameCount, 6);
    EXPECT_FLOAT_EQ(fireball->spriteRenderer->frameTime, 0.1f);
    Stop();
  }
}

}  // namespace
}  // namespace arena_test
