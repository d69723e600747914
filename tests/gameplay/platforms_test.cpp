// Breakable, timed, breaking and collapsing platforms in the running game:
// the hero lands on them, pounds them, stands on them, at time scale 1 and
// in slow motion.
#include <gtest/gtest.h>

#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/camera_state.h"
#include "core/log_window.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "gameplay/level/platforms/breaking_behaviour.h"
#include "gameplay/level/platforms/collapsing_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/collider.h"
#include "platform_support.h"
#include "render/sprite_renderer.h"

namespace gameplay_test {
namespace {

class PlatformGame : public LevelObjectGame {
 protected:
  // Drops the hero from 3 units above `platform` and lets it settle.
  void DropOnto(GameObject* hero, GameObject* platform, int frames = 60) {
    Teleport(hero, platform->transform->position + Vec2(0, 3));
    RunFrames(frames);
  }
  // The same drop with a ground slam: "GroundPound" ("c") pressed in the air
  // on the first frame, so the hero hangs, drives down and lands slamming.
  void PoundOnto(GameObject* hero, GameObject* platform, int frames = 60) {
    Teleport(hero, platform->transform->position + Vec2(0, 3));
    Platform().PressAt(Platform().Frame(), 'C');
    RunFrames(frames);
  }
  static int Pounds(const std::string& out) {
    int n = 0;
    for (size_t at = out.find("pound\n"); at != std::string::npos; at = out.find("pound\n", at + 1)) ++n;
    return n;
  }
  static BreakablePlatformBehaviour* Breakable(GameObject* o) { return o->GetComponent<BreakablePlatformBehaviour>(); }
  audio::Mixer& M() { return SoundSystemInstance->Mixer(); }
};

TEST_F(PlatformGame, ThirdPoundBreaksThePlatformWhichComesBackSolidOnlyAtFullTimeScale) {
  const struct {
    float timeScale;
    bool comesBack;
  } cases[] = {{1.0f, true}, {0.1f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    FactoryInstance->DestroyAllObjects();
    GameTime.timeScale = c.timeScale;
    GameObject* platform = Place("BreakablePlatform", Vec2(0, 0));
    const ObjectHandle handle(platform);
    GameObject* hero = Place("Hero", Vec2(0, 3));

    // A plain landing starts the platform but is no pound.
    testing::internal::CaptureStdout();
    DropOnto(hero, platform);
    EXPECT_EQ(Pounds(testing::internal::GetCapturedStdout()), 0);
    EXPECT_EQ(Breakable(platform)->Param("HasStarted"), 1.0f);
    EXPECT_EQ(Breakable(platform)->Param("Health"), 3.0f);
    EXPECT_NEAR(hero->transform->position.y, 1.0f, 0.05f);

    for (int pound = 1; pound <= 3; ++pound) {
      SCOPED_TRACE(pound);
      testing::internal::CaptureStdout();
      PoundOnto(hero, platform);
      EXPECT_EQ(Pounds(testing::internal::GetCapturedStdout()), 1);
      EXPECT_EQ(static_cast<bool>(handle), pound < 3);
      if (pound < 3) {
        EXPECT_EQ(Breakable(platform)->Param("Health"), 3.0f - pound);
      }
    }
    // Gone: the hero fell through where it stood.
    EXPECT_LT(hero->transform->position.y, -2.0f);
    EXPECT_EQ(Count("ChunksSpawn"), c.comesBack ? 1u : 0u);
    if (c.comesBack) {
      EXPECT_EQ(FindObjectsByName("ChunksSpawn")[0]->transform->position, Vec2(0, 0));
    }

    // "TimeToSpawn" 3 s later a fresh platform stands where the old one was,
    // with full health, idle again, and solid: the hero lands on it.
    hero->GetComponent<SkillControllerV2>()->isSlamming = false;
    Teleport(hero, Vec2(30, 30));
    hero->rigidBody->m_GravityScale = 0;
    RunFrames(static_cast<int>(3.0f / (GameTime.dt * c.timeScale)) + 2);
    const auto copies = FindObjectsByName("BreakablePlatform");
    ASSERT_EQ(copies.size(), c.comesBack ? 1u : 0u);
    if (!c.comesBack) continue;
    GameObject* copy = copies[0];
    EXPECT_EQ(copy->transform->position, Vec2(0, 0));
    EXPECT_EQ(copy->collider->m_IsTrigger, 0);
    EXPECT_EQ(Breakable(copy)->Param("Health"), 3.0f);
    EXPECT_EQ(Breakable(copy)->Param("HasStarted"), 0.0f);
    hero->rigidBody->m_GravityScale = 1;
    DropOnto(hero, copy);
    EXPECT_NEAR(hero->transform->position.y, 1.0f, 0.05f);
    EXPECT_EQ(Breakable(copy)->Param("HasStarted"), 1.0f);
  }
  GameTime.timeScale = 1.0f;
}

TEST_F(PlatformGame, LimitedTimePlatformGoesInTheFirstFramePastTwoAndAHalfSecondsOfScaledTime) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    FactoryInstance->DestroyAllObjects();
    GameTime.timeScale = scale;
    GameObject* platform = Place("TimedPlatform", Vec2(0, 0));
    ASSERT_EQ(Breakable(platform)->Param("timeTillDestroy"), 2.0f);
    ASSERT_EQ(Breakable(platform)->Param("DelayTime"), 0.5f);
    const ObjectHandle handle(platform);
    GameObject* hero = Place("Hero", Vec2(0, 2));
    int guard = 0;
    while (Breakable(platform)->Param("HasStarted") == 0.0f && guard++ < 120) RunFrames(1);
    ASSERT_EQ(Breakable(platform)->Param("HasStarted"), 1.0f);

    // The frame the count says: 32-bit sums of dt x time scale.
    const float step = GameTime.dt * scale;
    float elapsed = 0.0f;
    int expected = 0;
    do {
      elapsed += step;
      ++expected;
    } while (!(elapsed - 0.5f > 2.0f));
    EXPECT_NEAR(expected, 2.5f / step, 1.5f);
    int frames = 0;
    while (handle && frames < expected + 5) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_EQ(frames, expected);
    EXPECT_FALSE(handle);
    (void)hero;
  }
  GameTime.timeScale = 1.0f;
}

TEST_F(PlatformGame, SteppingOffPausesTheCountWhenResetWhenExitIsSet) {
  GameObject* platform = Place("TimedPlatform", Vec2(0, 0));
  BreakablePlatformBehaviour* b = Breakable(platform);
  b->SetParameter("ResetWhenExit", 1);
  GameObject* hero = Place("Hero", Vec2(0, 2));
  RunFrames(60);
  ASSERT_EQ(b->Param("HasStarted"), 1.0f);
  const float onFor = b->Param("TimeElapsed");
  EXPECT_GT(onFor, 0.5f);
  // Off the platform: the count holds.
  Teleport(hero, Vec2(0, 40));
  hero->rigidBody->m_GravityScale = 0;
  RunFrames(3);
  EXPECT_EQ(b->Param("HasStarted"), 0.0f);
  const float held = b->Param("TimeElapsed");
  RunFrames(120);
  EXPECT_EQ(b->Param("TimeElapsed"), held);
  EXPECT_LT(held, onFor + 0.1f);
  // On again: it goes once the time on it adds up past 2.5 s, not 2.5 s after this landing.
  hero->rigidBody->m_GravityScale = 1;
  const ObjectHandle handle(platform);
  DropOnto(hero, platform, 1);
  while (b->Param("HasStarted") == 0.0f) RunFrames(1);
  int frames = 0;
  while (handle && frames < 300) {
    RunFrames(1);
    ++frames;
  }
  EXPECT_FALSE(handle);
  EXPECT_NEAR(frames * GameTime.dt, 2.5f - held, 0.05f);
}

TEST_F(PlatformGame, SelfCollapsingCopiesRewriteTheirDelayAndTakeTheirOwnInitialHealth) {
  GameObject* platform = Place("TimedPlatform", Vec2(0, 0));
  BreakablePlatformBehaviour* b = Breakable(platform);
  b->SetParameter("CollapseItself", 1);
  b->SetParameter("HasStarted", 1);
  b->SetParameter("IsDelayed", 1);
  b->SetParameter("DelayTime", 0);
  b->SetParameter("TimeToSpawn", 0.25f);
  b->SetParameter("Health", 5);  // "InitHealth" keeps the constructor's 3
  std::vector<float> delays;
  std::vector<uint64_t> seen{platform->Uid()};
  std::vector<uint64_t> debris;  // each "ChunksSpawn" lives its "Time" (1 s) and goes
  for (int frame = 0; frame < 60 * 14 && delays.size() < 3; ++frame) {
    RunFrames(1);
    for (GameObject* o : FindObjectsByName("ChunksSpawn")) {
      if (std::find(debris.begin(), debris.end(), o->Uid()) == debris.end()) debris.push_back(o->Uid());
    }
    for (GameObject* o : FindObjectsByName("TimedPlatform")) {
      if (std::find(seen.begin(), seen.end(), o->Uid()) != seen.end()) continue;
      seen.push_back(o->Uid());
      delays.push_back(Breakable(o)->Param("DelayTime"));
      EXPECT_EQ(Breakable(o)->Param("Health"), 3.0f);
      EXPECT_EQ(Breakable(o)->Param("HasStarted"), 1.0f);  // counts down without the player
    }
  }
  EXPECT_EQ(delays, (std::vector<float>{1.0f, 0.5f, 0.5f}));
  EXPECT_GE(debris.size(), 3u);
}

TEST_F(PlatformGame, APoundBreaksABreakingBlockQuietlyAndItComesBackWhole) {
  GameObject* block = Place("BreakingWall", Vec2(0, 0));
  block->transform->scale = Vec2(4, 1);
  auto* b = block->GetComponent<BreakingBehaviour>();
  b->SetParameter("Health", 2);  // "InitHealth" stays 1
  GameObject* hero = Place("Hero", Vec2(0, 3));
  CameraShake = CameraShakeRecord{};
  PoundOnto(hero, block);
  EXPECT_EQ(b->Param("IsBroken"), 0.0f);
  EXPECT_EQ(b->Param("Health"), 1.0f);
  PoundOnto(hero, block, 2);
  for (int i = 0; i < 40 && b->Param("IsBroken") == 0.0f; ++i) RunFrames(1);
  ASSERT_EQ(b->Param("IsBroken"), 1.0f);
  EXPECT_EQ(block->collider->m_IsTrigger, 1);
  EXPECT_EQ(block->spriteRenderer->colour[3], 0.0f);
  EXPECT_TRUE(M().IsPlaying(block->audioSource->lastEffectChannel));
  EXPECT_NE(CameraShake.magnitude, 0.5f);  // a pound is no break: only the slam's own landing shakes
  RunFrames(30);
  EXPECT_LT(hero->transform->position.y, -1.0f);  // passable

  // "TimeTillRespawn" 5 s of scaled time after the break it is whole, with its own initial health.
  Teleport(hero, Vec2(30, 30));
  hero->rigidBody->m_GravityScale = 0;
  int frames = 30;
  while (b->Param("IsBroken") != 0.0f && frames < 400) {
    RunFrames(1);
    ++frames;
  }
  EXPECT_NEAR(frames * GameTime.dt, 5.0f, 0.05f);
  EXPECT_EQ(block->collider->m_IsTrigger, 0);
  EXPECT_EQ(block->spriteRenderer->colour[3], 1.0f);
  EXPECT_EQ(b->Param("Health"), 1.0f);
}

TEST_F(PlatformGame, BreakShakesTheCameraOnceAndDoesNothingOnABrokenBlock) {
  GameObject* block = Place("BreakingWall", Vec2(0, 0));
  auto* b = block->GetComponent<BreakingBehaviour>();
  CameraState.x = 3;
  CameraState.y = -2;
  CameraShake = CameraShakeRecord{};
  const int voices = M().PlayingVoices();
  b->Break();
  b->Break();  // twice in one frame breaks once
  EXPECT_EQ(b->Param("IsBroken"), 1.0f);
  EXPECT_EQ(M().PlayingVoices(), voices + 1);
  EXPECT_EQ(CameraShake.magnitude, 0.5f);
  EXPECT_EQ(CameraShake.timeLeft, 0.1f);
  EXPECT_EQ(CameraShake.originX, 3.0f);
  EXPECT_EQ(CameraShake.originY, -2.0f);
  CameraShake = CameraShakeRecord{};
  b->Break();
  EXPECT_EQ(CameraShake.timeLeft, 0.0f);
  EXPECT_EQ(M().PlayingVoices(), voices + 1);

  // With "DestroyOnBreak" the break ends the object.
  GameObject* brittle = Place("BreakingWall", Vec2(5, 0));
  brittle->GetComponent<BreakingBehaviour>()->SetParameter("DestroyOnBreak", 1);
  const ObjectHandle handle(brittle);
  brittle->GetComponent<BreakingBehaviour>()->Break();
  RunFrames(1);
  EXPECT_FALSE(handle);
}

TEST_F(PlatformGame, OnlyTheGroundedPlayerAboveStartsACollapse) {
  GameObject* platform = Place("CollapsingPlatform", Vec2(0, 0));
  auto* c = platform->GetComponent<CollapsingBehaviour>();
  GameObject* hero = Place("Hero", Vec2(30, 30));
  hero->rigidBody->m_GravityScale = 0;
  GameObject* stranger = Place("Hero", Vec2(-30, 30));
  stranger->rigidBody->m_GravityScale = 0;
  delete stranger->behaviours.at("PlayerController");
  stranger->behaviours.erase("PlayerController");
  RunFrames(1);
  const struct {
    GameObject* who;
    float y;
    bool grounded;
    bool starts;
  } cases[] = {{hero, 1.0f, false, false}, {hero, 0.0f, true, false}, {hero, -1.0f, true, false},
               {stranger, 1.0f, true, false}, {hero, 0.001f, true, true}};
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.y << " grounded " << k.grounded);
    c->SetParameter("IsCollapsing", 0);
    k.who->transform->position.y = k.y;
    if (auto* p = k.who->GetComponent<PlayerController>()) p->isGrounded = k.grounded;
    c->OnCollisionEnter(k.who);
    EXPECT_EQ(c->Param("IsCollapsing"), k.starts ? 1.0f : 0.0f);
    c->SetParameter("IsCollapsing", 0);
    c->OnCollisionStay(k.who);
    EXPECT_EQ(c->Param("IsCollapsing"), k.starts ? 1.0f : 0.0f);
  }
}

TEST_F(PlatformGame, CollapsingPlatformFlashesForFiveSecondsThenStaysDownWithoutRespawn) {
  GameObject* platform = Place("CollapsingPlatform", Vec2(0, 0));
  auto* c = platform->GetComponent<CollapsingBehaviour>();
  c->SetParameter("TimeTillCollapse", 5);  // the constructor's values
  c->SetParameter("WillRespawn", 0);
  GameObject* hero = Place("Hero", Vec2(0, 2));
  // The hero falls; the stay callback starts the collapse once its ground
  // probes find the platform under its feet.
  int fallFrames = 0;
  while (c->Param("IsCollapsing") == 0.0f && fallFrames++ < 120) RunFrames(1);
  ASSERT_EQ(c->Param("IsCollapsing"), 1.0f);
  EXPECT_TRUE(hero->GetComponent<PlayerController>()->isGrounded);

  // Full colour for 0.2 s, 0.8 for the next 0.2 s, and so on, until > 5 s.
  std::vector<float> shades;
  while (c->Param("HasCollapse") == 0.0f && shades.size() < 400) {
    RunFrames(1);
    shades.push_back(platform->spriteRenderer->colour[0]);
  }
  ASSERT_EQ(c->Param("HasCollapse"), 1.0f);
  EXPECT_NEAR(shades.size() * GameTime.dt, 5.0f, 2 * GameTime.dt);
  int changes = 0;
  for (size_t i = 1; i < shades.size(); ++i) changes += shades[i] != shades[i - 1];
  EXPECT_NEAR(changes, 5.0f / 0.2f, 1.5f);
  EXPECT_EQ(shades.front(), 1.0f);
  EXPECT_FLOAT_EQ(shades[12], 0.8f);
  EXPECT_EQ(platform->collider->m_IsTrigger, 1);
  EXPECT_EQ(platform->spriteRenderer->colour[3], 0.0f);
  EXPECT_TRUE(M().IsPlaying(platform->audioSource->lastEffectChannel));
  RunFrames(60 * 8);
  EXPECT_EQ(c->Param("HasCollapse"), 1.0f);
  EXPECT_EQ(platform->m_IsActive, 1);

  // With "WillRespawn" it is whole "TimeTillRespawn" seconds later, in full colour.
  c->SetParameter("WillRespawn", 1);
  c->SetParameter("TimeTillRespawn", 1);
  RunFrames(61);
  EXPECT_EQ(c->Param("HasCollapse"), 0.0f);
  EXPECT_EQ(platform->collider->m_IsTrigger, 0);
  EXPECT_EQ(platform->spriteRenderer->colour[0], 1.0f);
  EXPECT_EQ(platform->spriteRenderer->colour[3], 1.0f);
}

// The shipped levels with these platforms run with a hero on each platform,
// and every platform does what it is for: the breakable ones go after three
// pounds and the timed ones 2.5 s after the landing, both coming back where
// they stood; the collapsing ones collapse; the breaking walls break under a
// pound. Nothing they look up is missing.
TEST_F(PlatformGame, ShippedPlatformLevelsRunCleanly) {
  const struct {
    const char* scene;
    std::vector<std::string> prefabs;
  } cases[] = {{"Level6.txt", {"BreakablePlatform", "TimedPlatform"}},
               {"Level7.txt", {"CollapsingPlatform", "BreakingWall"}}};
  struct Watched {
    std::string kind;
    ObjectHandle platform;
    GameObject* hero;
    Vec2 at;
    bool broke = false;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    ASSERT_TRUE(FactoryInstance->LoadScene(c.scene, false));
    LogWindow::Instance().Clear();
    std::vector<Watched> watched;
    for (const std::string& name : c.prefabs) {
      const auto placed = FindObjectsByName(name);
      ASSERT_FALSE(placed.empty()) << name;
      for (GameObject* platform : placed) {
        const Vec2 at = platform->transform->position;
        watched.push_back({name, ObjectHandle(platform), Place("Hero", at + Vec2(0, 3)), at});
      }
    }
    auto note = [&] {
      for (Watched& w : watched) {
        GameObject* p = w.platform.Get();
        if (w.kind == "CollapsingPlatform") {
          w.broke = w.broke || p->GetComponent<CollapsingBehaviour>()->Param("HasCollapse") == 1.0f;
        } else if (w.kind == "BreakingWall") {
          w.broke = w.broke || p->GetComponent<BreakingBehaviour>()->Param("IsBroken") == 1.0f;
        } else {
          w.broke = w.broke || !p;
        }
      }
    };
    // Three slams from above onto what a pound can break.
    for (int round = 0; round < 3; ++round) {
      for (Watched& w : watched) {
        const bool poundable = w.kind == "BreakablePlatform" || w.kind == "BreakingWall";
        if (poundable && w.platform) Teleport(w.hero, w.at + Vec2(0, 3));
      }
      Platform().PressAt(Platform().Frame(), 'C');
      for (int f = 0; f < 60; ++f) {
        RunFrames(1);
        note();
      }
    }
    for (int f = 0; f < 60 * 5; ++f) {
      RunFrames(1);
      note();
    }
    for (const Watched& w : watched) {
      SCOPED_TRACE(testing::Message() << w.kind << " at " << w.at.x << ", " << w.at.y);
      EXPECT_TRUE(w.broke);
      if (w.kind == "BreakablePlatform" || w.kind == "TimedPlatform") {
        bool back = false;
        for (GameObject* copy : FindObjectsByName(w.kind)) back = back || copy->transform->position == w.at;
        EXPECT_TRUE(back);
      }
    }
    EXPECT_EQ(LogWindow::Instance().Text(), "");
  }
  // Leaving the level destroys its platforms at full time scale; the debris
  // and copies that makes stay behind with the old scene.
  ASSERT_TRUE(FactoryInstance->LoadScene("Level6.txt", false));
  ASSERT_TRUE(FactoryInstance->LoadScene("Level0.txt", false));
  EXPECT_EQ(Count("ChunksSpawn"), 0u);
  EXPECT_TRUE(FactoryInstance->delayedSpawns.empty());
  RunFrames(60 * 4);
  EXPECT_EQ(Count("BreakablePlatform") + Count("TimedPlatform") + Count("ChunksSpawn"), 0u);
}

}  // namespace
}  // namespace gameplay_test
