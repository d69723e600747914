// The player in its test arena ("PlayerArena.txt": a floor, a ledge from
// x = 8 to 12 with its top at y = -0.5, a checkpoint, no "GameController"),
// mass 1 and dt = 1/60 s, at time scales 1 and 0.1 (the player runs on plain
// dt, so both give the same frame counts): running and footsteps, jumping,
// drag, the ground probes, hits, death and respawn; then the walk of the 23
// levels with a death in each.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/log_window.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/dda/difficulty_adjusters.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "particles/particle_system.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"
#include "support/game_fixture.h"

namespace {

// Frames until a 32-bit sum of frame steps reaches `seconds` (>=) or passes it (>).
int FramesUntil(float seconds, bool strictly) {
  float t = 0.0f;
  int n = 0;
  while (strictly ? !(t > seconds) : !(t >= seconds)) {
    t += kFrameSeconds;
    ++n;
  }
  return n;
}

// Counts its Apply calls; the difficulty adjusters' own effects are theirs to test.
struct CountingAdjuster : DDAComputationObject {
  int applied = 0;
  void Apply() override { ++applied; }
};

class PlayerGame : public testing_support::GameFixture {
 protected:
  void StartIn(const std::string& scene, float timeScale = 1.0f) {
    data.Write("config.txt",
               "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\nStartScene: " + scene + "\n");
    ASSERT_EQ(Start(), 0);
    GameTime.timeScale = timeScale;
    ASSERT_EQ(RunFrames(30), 30);  // started and settled on the floor
    ASSERT_NE(Player(), nullptr);
    ASSERT_NE(Health(), nullptr);
    ASSERT_EQ(GameTime.dt, kFrameSeconds);
    ASSERT_FLOAT_EQ(Body()->m_Mass, 1.0f);
    // Each clip gets its own volume, so the voice tells which clip played.
    const auto& clips = PlayerObject()->audioSource->clips;
    ASSERT_EQ(clips.size(), 15u);
    for (size_t i = 0; i < clips.size(); ++i) clips[i]->volume = static_cast<float>(i + 1) / 64.0f;
    lastVoice_ = PlayerObject()->audioSource->lastEffectChannel;
  }
  static GameObject* PlayerObject() { return FindWithTag("PLAYER"); }
  static PlayerController* Player() { return GetComponentOf<PlayerController>(PlayerObject()); }
  static PlayerHealth* Health() { return Player() ? Player()->Health() : nullptr; }
  static RigidBody2D* Body() { return PlayerObject()->rigidBody; }
  static Transform& At() { return *PlayerObject()->transform; }

  // Puts the player somewhere at rest.
  static void Teleport(Vec2 at) {
    At().position = at;
    Body()->velocity = Vec2(0.0f, 0.0f);
    PlayerObject()->SyncBounds();
  }
  void Hold(const char* key) { Platform().KeyDownAt(Platform().Frame(), Input::CodeOf(key)); }
  void Release(const char* key) { Platform().KeyUpAt(Platform().Frame(), Input::CodeOf(key)); }
  void Press(const char* key) { Platform().PressAt(Platform().Frame(), Input::CodeOf(key)); }

  // The clip the player started in the last frame, or -1.
  int ClipStarted() {
    const audio::VoiceHandle voice = PlayerObject()->audioSource->lastEffectChannel;
    if (voice == lastVoice_ || voice.IsNull()) return -1;
    lastVoice_ = voice;
    float volume = 0.0f;
    if (!SoundSystemInstance->Mixer().GetVolume(voice, volume)) return -2;
    return static_cast<int>(std::lround(volume * 64.0f)) - 1;
  }
  // Runs n frames, returning (frame, clip) for every clip started.
  std::vector<std::pair<int, int>> RunAndListen(int n) {
    std::vector<std::pair<int, int>> heard;
    for (int i = 1; i <= n; ++i) {
      RunFrames(1);
      const int clip = ClipStarted();
      if (clip != -1) heard.emplace_back(i, clip);
    }
    return heard;
  }
  // Frames until the dead player is alive again (at most `limit`).
  int FramesUntilRespawn(int limit) {
    for (int n = 1; n <= limit; ++n) {
      RunFrames(1);
      if (!Health()->isDead) return n;
    }
    return -1;
  }

  audio::VoiceHandle lastVoice_;
};

class PlayerArena : public PlayerGame, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override { StartIn("PlayerArena.txt", GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(TimeScales, PlayerArena, ::testing::Values(1.0f, 0.1f));

// Holding right: the first step sounds at once, then every 0.5 s of summed
// frame time (clips 9, 8, 9); in the air nothing steps. Turning left sets
// the facing at once and turns the sprite one frame later.
TEST_P(PlayerArena, RunningStepsOnTheGroundOnlyAndTurnsOnTheSecondFrame) {
  Hold("right");
  const int step = FramesUntil(0.5f, true);
  const auto heard = RunAndListen(2 * step + 1);
  const std::vector<std::pair<int, int>> expected = {{1, 9}, {1 + step, 8}, {1 + 2 * step, 9}};
  EXPECT_EQ(heard, expected);
  EXPECT_EQ(step, 30);
  EXPECT_EQ(PlayerObject()->spriteRenderer->animationRow, 2);  // the run row
  EXPECT_NEAR(std::fabs(Body()->velocity.x), 5.0f, 2.0f);      // drag holds it near the limit

  // High in the air, still holding right: no steps until it lands.
  Teleport(Vec2(-10.0f, 8.0f));
  RunFrames(1);
  ClipStarted();
  bool airborne = true;
  for (int i = 0; i < 40 && airborne; ++i) {
    RunFrames(1);
    airborne = !Player()->isGrounded;
    if (airborne) {
      EXPECT_EQ(ClipStarted(), -1) << "frame " << i;
      EXPECT_TRUE(PlayerObject()->spriteRenderer->animationRow == 7 || Body()->velocity.y >= 0.0f);
    }
  }
  Release("right");
  RunFrames(1);
  Hold("left");
  RunFrames(1);
  EXPECT_EQ(Player()->facing, -1);
  EXPECT_GT(At().scale.x, 0.0f);  // still drawn facing right
  RunFrames(1);
  EXPECT_LT(At().scale.x, 0.0f);
}

// A ground jump adds 1000 x dt to vy; holding the key does not jump again;
// the landing after it plays clip 12; falling off without a jump lands quietly.
TEST_P(PlayerArena, JumpLandingAndDrag) {
  Body()->m_GravityScale = 0.0f;
  ClipStarted();
  Hold("space");
  RunFrames(1);
  EXPECT_FLOAT_EQ(Body()->velocity.y, 1000.0f * kFrameSeconds);
  EXPECT_EQ(ClipStarted(), 6);
  EXPECT_TRUE(Player()->isJumping);
  EXPECT_EQ(PlayerObject()->GetComponent<SkillControllerV2>()->jumpCount, 1);
  EXPECT_EQ(PlayerObject()->spriteRenderer->animationRow, 6);
  RunFrames(20);
  EXPECT_FLOAT_EQ(Body()->velocity.y, 1000.0f * kFrameSeconds);  // no second jump while held
  Release("space");
  Body()->m_GravityScale = 5.0f;
  const auto landing = RunAndListen(120);
  ASSERT_EQ(landing.size(), 1u);
  EXPECT_EQ(landing[0].second, 12);
  EXPECT_EQ(PlayerObject()->GetComponent<SkillControllerV2>()->jumpCount, 0);

  // Off a ledge without a jump: no landing sound.
  Teleport(Vec2(-10.0f, 2.0f));
  EXPECT_TRUE(RunAndListen(90).empty());
  EXPECT_TRUE(Player()->isGrounded);

  // Drag in mid-air while rising (no friction then): 6 loses 6 x 20 / 60 = 2;
  // 5 is within the limit and keeps.
  for (const float vx : {6.0f, 5.0f}) {
    SCOPED_TRACE(vx);
    Teleport(Vec2(-10.0f, 8.0f));
    Body()->m_GravityScale = 0.0f;
    Body()->velocity = Vec2(vx, 1.0f);
    Player()->isJumping = true;
    RunFrames(1);
    EXPECT_NEAR(Body()->velocity.x, vx > 5.0f ? 4.0f : 5.0f, 1e-5);
  }
}

// Friction (50) and drag (20) each take coefficient x dt of the speed in a
// frame. Once a long frame makes that share 1 or more the speed stops at 0
// instead of turning round; shorter frames, 60 a second among them, damp as
// they always have.
TEST_P(PlayerArena, LongFramesStopTheSpeedInsteadOfReversingIt) {
  enum Term { kFriction, kDragX, kDragY };
  const struct Case {
    Term term;
    float dt;
    float speed;
  } cases[] = {
      {kFriction, kFrameSeconds, 3.0f}, {kFriction, 0.019f, 3.0f}, {kFriction, 1.0f / 40, 3.0f},
      {kFriction, 0.25f, -3.0f},        {kDragX, kFrameSeconds, 8.0f}, {kDragX, 0.03f, -8.0f},
      {kDragX, 0.06f, 8.0f},            {kDragY, kFrameSeconds, -80.0f}, {kDragY, 0.06f, -80.0f},
      {kDragY, 0.5f, 90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "term " << c.term << " dt " << c.dt << " speed " << c.speed);
    Teleport(Vec2(-10.0f, 8.0f));
    Body()->m_GravityScale = 0.0f;
    const float coefficient = c.term == kFriction ? 50.0f : 20.0f;
    float expected = c.speed - c.speed * coefficient / 1.0f * c.dt;
    if (coefficient * c.dt >= 1.0f) expected = 0.0f;
    switch (c.term) {
      case kFriction:  // in the air, neither rising nor falling: friction only
        Body()->velocity = Vec2(c.speed, 0.0f);
        break;
      case kDragX:  // rising in a jump: drag only
        Body()->velocity = Vec2(c.speed, 1.0f);
        Player()->isJumping = true;
        break;
      case kDragY:
        Body()->velocity = Vec2(0.0f, c.speed);
        break;
    }
    GameTime.dt = c.dt;  // the frame about to run took this long
    RunFrames(1);
    const float got = c.term == kDragY ? Body()->velocity.y : Body()->velocity.x;
    EXPECT_FLOAT_EQ(got, expected);
    if (expected == 0.0f) EXPECT_EQ(got, 0.0f);
    EXPECT_FALSE(got * c.speed < 0.0f);
  }
}

// The ledge's top is y = -0.5 from x = 8 to 12; the player (1 x 1) stands at
// y = 0. Overhanging by less than half its width it stays on the centre
// probe; with only the facing-side probe over the ledge, that probe sits
// 0.05 inside the collider's edge (the other side's probe does not).
TEST_P(PlayerArena, GroundProbesFindTheLedgeEdges) {
  Body()->m_GravityScale = 0.0f;
  struct Case {
    float x;
    int facing;
    bool grounded;
  } cases[] = {
      {11.95f, 1, true},   // right edge overhung by 0.45: the centre probe
      {12.6f, 1, false},   // past it
      {7.57f, 1, true},    // left edge: only the inset right probe at 8.02
      {7.52f, 1, false},   // the inset probe at 7.97 misses
      {7.52f, -1, true},   // facing left the right probe is at the edge, 8.02
      {12.43f, -1, true},  // facing left the inset left probe at 11.98
      {12.48f, -1, false}, // ... at 12.03 misses
      {12.48f, 1, true},   // while facing right the left probe at the edge, 11.98
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Player()->facing = c.facing;
    Teleport(Vec2(c.x, 0.0f));
    RunFrames(1);
    EXPECT_EQ(Player()->isGrounded, c.grounded);
    EXPECT_FLOAT_EQ(Player()->probeLength, 0.7f);
  }
}

// Three hits kill (HUD 2, 1, 0, red from 1); the window closes on the 61st
// update after a hit and drops what came meanwhile; a box at equal x pushes
// left; during a slam boxes do nothing.
TEST_P(PlayerArena, HitsWindowAndKnockback) {
  PlayerController& p = *Player();
  PlayerHealth& h = *Health();
  const int window = FramesUntil(1.0f, false);
  EXPECT_EQ(window, 61);
  const int frames[] = {2, 1, 0};
  for (int expected : frames) {
    p.hitPending = true;
    RunFrames(1);
    EXPECT_EQ(h.health, expected);
    EXPECT_EQ(h.HudSprite()->frameColumn, expected);
    EXPECT_EQ(h.HudSprite()->colour[1] == 0.0f, expected <= 1);
    EXPECT_TRUE(p.isInvulnerable);
    if (expected == 0) break;
    RunFrames(30);
    p.hitPending = true;  // inside the window: dropped when it closes
    RunFrames(window - 31);
    EXPECT_TRUE(p.isInvulnerable);
    RunFrames(1);
    EXPECT_FALSE(p.isInvulnerable);
    EXPECT_FALSE(p.hitPending);
    EXPECT_EQ(h.health, expected);
  }
  EXPECT_TRUE(h.isDead);

  GameObject* box = FactoryInstance->Instantiate("AiBasicMeleeHitBox");
  box->m_TagString = "HITBOXTOPLAYER";
  box->transform->position = At().position;
  box->GetComponent<AttackBox>()->knockback = 600.0f;
  Body()->velocity = Vec2(0.0f, 0.0f);
  p.hitPending = false;
  p.OnTriggerEnter(box);
  EXPECT_TRUE(p.hitPending);
  EXPECT_FLOAT_EQ(Body()->velocity.x, -600.0f * kFrameSeconds);
  box->transform->position.x = At().position.x - 1.0f;
  p.OnTriggerEnter(box);
  EXPECT_FLOAT_EQ(Body()->velocity.x, 0.0f);
  p.hitPending = false;
  PlayerObject()->GetComponent<SkillControllerV2>()->isSlamming = true;
  p.OnTriggerEnter(box);
  EXPECT_FALSE(p.hitPending);
  EXPECT_FLOAT_EQ(Body()->velocity.x, 0.0f);
}

// Death: the body stops and fades, the death sheet and one "Exploder" show,
// and on the 49th frame the player is back at the last checkpoint with full
// health; each death counts once, every fifth runs the adjusters once.
TEST_P(PlayerArena, DeathRespawnsAtTheLastCheckpointOnThe49thFrame) {
  auto counter = std::make_shared<CountingAdjuster>();
  DdaObjectList.push_back(counter);
  GameObject* checkpoint = FindWithTag("CheckPoint");
  ASSERT_NE(checkpoint, nullptr);
  Teleport(checkpoint->transform->position);
  RunFrames(2);
  ASSERT_EQ(Player()->lastCheckpoint.Get(), checkpoint);
  const uint32_t before = DdaCounters.TotalDeaths;
  EXPECT_EQ(FramesUntil(0.8f, false), 49);
  for (int death = 1; death <= 10; ++death) {
    SCOPED_TRACE(death);
    Teleport(Vec2(5.0f, -3.0f));
    RunFrames(1);
    Health()->isDead = true;
    RunFrames(1);
    EXPECT_EQ(Body()->m_BodyType, RigidBody2D::kKinematic);
    EXPECT_TRUE(Player()->inputLocked);
    EXPECT_EQ(PlayerObject()->spriteRenderer->columns, 3.0f);
    const std::string sheet = PlayerObject()->spriteRenderer->spriteFile;
    EXPECT_TRUE(sheet == "Death.dds" || sheet == "DeathAlt1.dds") << sheet;
    EXPECT_NE(Player()->exploder.Get(), nullptr);
    EXPECT_EQ(FindObjectsByName("Exploder").size(), 1u);
    EXPECT_EQ(FramesUntilRespawn(60), 48);  // the 49th frame of the death
    // Put there in the frame's update; the physics step then let it fall a little.
    EXPECT_EQ(At().position.x, checkpoint->transform->position.x);
    EXPECT_NEAR(At().position.y, checkpoint->transform->position.y, 0.05f);
    EXPECT_EQ(Health()->health, Health()->maxHealth);
    EXPECT_EQ(Body()->m_BodyType, RigidBody2D::kDynamic);
    EXPECT_FALSE(Player()->inputLocked);
    EXPECT_EQ(PlayerObject()->spriteRenderer->spriteFile, "knightspritesheet.dds");
    EXPECT_FLOAT_EQ(PlayerObject()->spriteRenderer->colour[3], 1.0f);
    EXPECT_EQ(DdaCounters.TotalDeaths, before + death);
    EXPECT_EQ(counter->applied, death / 5);
  }
  // The last effect ends and lingers a second, then goes.
  RunFrames(200);
  EXPECT_TRUE(FindObjectsByName("Exploder").empty());
  EXPECT_TRUE(Player()->exploder.Empty());
  DdaObjectList.pop_back();
}

// Without an active checkpoint the player stays dead, faded out at alpha 0,
// the death counted once and the lack reported once.
TEST_P(PlayerArena, ADeathWithoutCheckpointCountsOnce) {
  FindWithTag("CheckPoint")->m_IsActive = 0;
  RunFrames(1);
  LogWindow::Instance().Clear();
  const uint32_t before = DdaCounters.TotalDeaths;
  Health()->isDead = true;
  RunFrames(49 * 4);
  EXPECT_TRUE(Health()->isDead);
  EXPECT_EQ(DdaCounters.TotalDeaths, before + 1);
  EXPECT_EQ(DdaCounters.LevelDeaths, before + 1);
  EXPECT_FLOAT_EQ(PlayerObject()->spriteRenderer->colour[3], 0.0f);
  const std::string& log = LogWindow::Instance().Text();
  EXPECT_NE(log.find("no active \"CheckPoint\""), std::string::npos) << log;
  EXPECT_EQ(log.find("CheckPoint"), log.rfind("CheckPoint"));
}

// Lava counts a death only while the player lives; a powerup at 1 of 3 gives
// 4 of 4 and moves the HUD one row down.
TEST_P(PlayerArena, LavaAndThePowerup) {
  GameObject lava;
  lava.m_TagString = "Lava";
  const uint32_t lavaBefore = DdaCounters.LavaDeaths;
  Player()->OnTriggerEnter(&lava);
  EXPECT_EQ(DdaCounters.LavaDeaths, lavaBefore + 1);
  Health()->isDead = true;
  Player()->OnTriggerEnter(&lava);
  EXPECT_EQ(DdaCounters.LavaDeaths, lavaBefore + 1);
  Health()->isDead = false;

  Health()->health = 1;
  GameObject* powerup = FactoryInstance->Instantiate("MaxHealthPowerup");
  powerup->transform->position = At().position + Vec2(3.0f, 0.0f);
  RunFrames(2);
  ASSERT_EQ(powerup->m_IsActive, 1);
  Teleport(powerup->transform->position);
  RunFrames(2);
  EXPECT_EQ(Health()->maxHealth, 4);
  EXPECT_EQ(Health()->health, 4);
  EXPECT_EQ(Health()->HudSprite()->rowOffset, 1);
  EXPECT_EQ(Health()->HudSprite()->frameColumn, 4);
  EXPECT_TRUE(FindObjectsByName("MaxHealthPowerup").empty());
}

// A powerup that started before any HUD existed finds the HUD on touch.
TEST_F(PlayerGame, APowerupLooksForTheHudAgainOnTouch) {
  StartIn("PlayerArena.txt");
  GameObject* hud = Player()->healthHud.Get();
  hud->m_TagString = "Hidden";
  GameObject* powerup = FactoryInstance->Instantiate("MaxHealthPowerup");
  powerup->transform->position = Vec2(-12.0f, -3.0f);
  RunFrames(2);
  hud->m_TagString = "PlayerHealth";
  Teleport(powerup->transform->position);
  RunFrames(2);
  EXPECT_EQ(Health()->maxHealth, 4);
}

// Dying in the arena reloads it at once and forgets the last checkpoint.
TEST_F(PlayerGame, DyingInTheMinibossArenaReloadsIt) {
  StartIn("minibossArena.txt");
  for (int i = 0; i < 200 && Player()->inputLocked; ++i) RunFrames(1);
  GameObject* checkpoint = FindWithTag("CheckPoint");
  ASSERT_NE(checkpoint, nullptr);
  const ObjectHandle old(checkpoint);
  Player()->lastCheckpoint = old;
  Health()->isDead = true;
  ASSERT_EQ(FramesUntilRespawn(60), 49);
  EXPECT_EQ(CurrentSceneFile, "minibossArena.txt");
  EXPECT_EQ(old.Get(), nullptr);  // the arena's objects were made anew
  EXPECT_NE(FindWithTag("CheckPoint"), nullptr);
  // Forgotten; the new arena's checkpoint, where the player stands, may be entered anew.
  EXPECT_FALSE(Player()->lastCheckpoint == old);
  EXPECT_EQ(FindObjectsByName("Player").size(), 1u);
  EXPECT_EQ(FindObjectsByName("PlayerHealth").size(), 1u);
}

// The 23 levels by their doors, dying once in each and coming back at its
// checkpoint: one HUD throughout, the trail remade in every level.
TEST_F(PlayerGame, TheLevelWalkDiesAndRespawnsInEveryLevel) {
  StartIn("Level0.txt");
  const std::vector<std::string>& levels = SceneManager::LevelSequence();
  ASSERT_EQ(levels.size(), 23u);
  for (size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    ASSERT_EQ(CurrentSceneFile, levels[i]);
    SceneManager* manager = GetComponentOf<SceneManager>(PlayerObject());
    for (int guard = 0; manager->transitioning && guard < 200; ++guard) RunFrames(1);
    RunFrames(2);
    GameObject* trail = Player()->ballTrail.Get();
    ASSERT_NE(trail, nullptr);
    EXPECT_EQ(trail->transform->position, At().position);
    EXPECT_EQ(FindObjectsByName("BallTrail").size(), 1u);
    EXPECT_EQ(FindObjectsByName("PlayerHealth").size(), 1u);
    GameObject* checkpoint = FindWithTag("CheckPoint");
    ASSERT_NE(checkpoint, nullptr);
    // On the checkpoint's own floor (it stands 1 over it, the player 0.5).
    Teleport(checkpoint->transform->position - Vec2(0.0f, 0.5f));
    RunFrames(1);
    for (int hit = 0; hit < 3; ++hit) {
      if (hit > 0) RunFrames(FramesUntil(1.0f, false));  // the window of the hit before
      Player()->hitPending = true;
      RunFrames(1);
    }
    ASSERT_TRUE(Health()->isDead);
    EXPECT_EQ(FramesUntilRespawn(60), 48);
    checkpoint = FindWithTag("CheckPoint");  // the arenas load themselves again
    EXPECT_EQ(At().position.x, checkpoint->transform->position.x);
    EXPECT_NEAR(At().position.y, checkpoint->transform->position.y, 0.05f);
    EXPECT_EQ(Health()->health, Health()->maxHealth);
    if (i + 1 == levels.size()) break;
    GameObject* exit = nullptr;
    for (GameObject* door : FindObjectsByGameObjectName("Door")) {
      if (door->m_TagString == levels[i + 1]) exit = door;
    }
    ASSERT_NE(exit, nullptr);
    Teleport(exit->transform->position);
    for (int n = 0; n < 300 && CurrentSceneFile == levels[i]; ++n) RunFrames(1);
  }
  EXPECT_EQ(FindObjectsByName("PlayerHealth").size(), 1u);
  EXPECT_EQ(FindObjectsByName("TextAdvIndicator").size(), 1u);
}

}  // namespace
