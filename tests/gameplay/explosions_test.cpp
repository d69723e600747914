// The explosions in the running game: the boss's waves of exploders, each
// exploder's burning and moving fires, and the one-shot effects.
#include <gtest/gtest.h>

#include "core/random.h"
#include "core/timer.h"
#include "gameplay/level/effects/boss_explosion_controller.h"
#include "gameplay/level/effects/boss_explosion_fx.h"
#include "gameplay/level/effects/explosion.h"
#include "gameplay/level/effects/explosion_fx.h"
#include "hazard_support.h"
#include "particles/particle_system.h"
#include "physics/rigid_body.h"
#include "render/sprite_renderer.h"

namespace hazard_test {
namespace {

// Runs the explosion behaviours inside a started game and reads their parameters, object lists and
// sprites after whole frames. A test spawns a prefab, may overwrite its parameters before the
// first frame, steps with RunFrames and then checks frame counts or live objects. An object is
// ended by clearing m_IsActive and running two frames, after which what it made must be gone too.
// The wave controller counts scaled time and the one-shot effects do not, so both are run at time
// scales 1 and 0.1.
class ExplosionGame : public HazardGame {
 protected:
  void SetUp() override { ASSERT_EQ(Start(), 0); }
  // GameTime is global, so a scale of 0.1 set by a test must not outlive it.
  void TearDown() override {
    GameTime.timeScale = 1.0f;
    HazardGame::TearDown();
  }
  size_t LiveExploders() { return FindObjectsByGameObjectName("BossExploder").size(); }
};

TEST_F(ExplosionGame, FirstWaveHoldsTenExplodersLaterWavesEleven) {
  GameObject* o = Spawn("BossExploderController1", Vec2(0, 0));
  auto* c = o->GetComponent<BossExplosionController>();
  std::vector<size_t> waveSizes;  // the list's size just before each restart
  size_t previous = 0;
  for (int frame = 0; frame < 60 * 60 && waveSizes.size() < 3; ++frame) {
    RunFrames(1);
    // A wave's list is taken to grow until the restart, so a smaller size marks a restart and the
    // previous frame's size is the finished wave's: 10 followed by 1 records 10.
    if (c->spawnedExploders.size() < previous) waveSizes.push_back(previous);
    previous = c->spawnedExploders.size();
    // Every exploder lies inside the box around the controller.
    for (const ObjectHandle& h : c->spawnedExploders) {
      // An exploder that has already ended leaves an empty handle, which still counts towards the
      // wave's size but has no position to check.
      if (!h) continue;
      ASSERT_LE(std::abs(h->transform->position.x), 1.0f);
      ASSERT_LE(std::abs(h->transform->position.y), 1.0f);
    }
  }
  ASSERT_EQ(waveSizes.size(), 3u);
  EXPECT_EQ(waveSizes[0], 10u);
  EXPECT_EQ(waveSizes[1], 11u);
  EXPECT_EQ(waveSizes[2], 11u);
  // A restart ends the old wave: what lives is the new wave only.
  RunFrames(1);
  EXPECT_EQ(LiveExploders(), c->spawnedExploders.size());
}

TEST_F(ExplosionGame, SecondExploderComesAfterOneScaledSecond) {
  for (float scale : {1.0f, 0.1f}) {
    GameTime.timeScale = scale;
    GameObject* o = Spawn("BossExploderController1", Vec2(0, 0));
    auto* c = o->GetComponent<BossExplosionController>();
    int second = 0;
    for (int frame = 1; frame <= 700 && !second; ++frame) {
      RunFrames(1);
      if (c->spawnedExploders.size() == 2) second = frame;
    }
    // This expects frame 62 at scale 1 and frame 602 at scale 0.1, so the 700-frame limit covers
    // both. If no second exploder came, the 0 left in second fails here.
    EXPECT_NEAR(second, 1.0f / scale * 60.0f + 2, 2.0f) << scale;
    o->m_IsActive = 0;
    RunFrames(2);
    EXPECT_EQ(LiveExploders(), 0u);  // the controller's end takes its wave along
  }
}

TEST_F(ExplosionGame, ResetRestartsTheWaveAndStopFreezesIt) {
  GameObject* o = Spawn("BossExploderController1", Vec2(0, 0));
  auto* c = o->GetComponent<BossExplosionController>();
  RunFrames(200);
  ASSERT_GE(c->spawnedExploders.size(), 3u);
  c->SetParameter("Reset", 1.0f);
  RunFrames(2);
  EXPECT_EQ(c->spawnedExploders.size(), 1u);
  EXPECT_EQ(c->Param("Reset"), -1.0f);
  EXPECT_EQ(c->Param("ExplCompleted"), 0.0f);
  EXPECT_EQ(LiveExploders(), 1u);

  c->SetParameter("Stop", 1.0f);
  // Copied after Stop is set, so the map already holds Stop at 1 and a later difference can only
  // come from a controller that still counts.
  const auto before = c->floatParameters;
  RunFrames(300);
  EXPECT_EQ(c->floatParameters, before);
  c->SetParameter("Stop", 0.0f);
  RunFrames(1);
  EXPECT_GT(c->Param("ExplElapsedTime"), before.at("ExplElapsedTime"));
}

TEST_F(ExplosionGame, TimeTillDestroyIsDrawnOncePerPrototype) {
  auto* proto = dynamic_cast<BossExplosionFX*>(FactoryInstance->behaviourPrototypes.at("BossExplosionFX"));
  ASSERT_NE(proto, nullptr);
  const float drawn = proto->Param("TimeTillDestroy");
  EXPECT_GE(drawn, 0.1f);
  EXPECT_LT(drawn, 0.3f);
  std::unique_ptr<BossExplosionFX> a(proto->Clone()), b(proto->Clone());
  EXPECT_EQ(a->Param("TimeTillDestroy"), drawn);
  EXPECT_EQ(b->Param("TimeTillDestroy"), drawn);
  // Another prototype draws its own, from the seeded source.
  SeedRandom(99);
  const float first = BossExplosionFX().Param("TimeTillDestroy");
  SeedRandom(99);
  EXPECT_EQ(BossExplosionFX().Param("TimeTillDestroy"), first);
  // Without reseeding, this construction takes the next draw of the same sequence and so differs
  // from the first.
  EXPECT_NE(BossExplosionFX().Param("TimeTillDestroy"), first);
}

TEST_F(ExplosionGame, AnExploderBurnsItsLifeThrowsMovingFiresAndEndsWhatItMade) {
  GameObject* e = Spawn("BossExploder", Vec2(2, 3));
  auto* fx = e->GetComponent<BossExplosionFX>();
  // Replaces the drawn 0.1 to 0.3 s, which is too short for three throws a quarter second apart.
  fx->SetParameter("TimeTillDestroy", 1.0f);
  fx->SetParameter("TimeTillSpawnMF", 0.25f);
  fx->SetParameter("MFVelStrMin", 5.0f);
  fx->SetParameter("MFVelStrMax", 10.0f);
  RunFrames(1);
  GameObject* fire = fx->fireExplosion.Get();
  ASSERT_NE(fire, nullptr);
  EXPECT_EQ(fire->transform->position, Vec2(2, 3));
  EXPECT_TRUE(fire->particleSystem->m_active);  // switched on by the first update
  int ended = 0;
  for (int frame = 2; frame <= 120 && !ended; ++frame) {
    RunFrames(1);
    if (fx->Param("Ended") != 0.0f) ended = frame;
  }
  // Sixty frames make up the burning second and the three throwing frames come on top, so about
  // 63, within the allowed 60 to 64.
  EXPECT_NEAR(ended, 62, 2);
  // A moving fire each time a quarter second has been reached (the frame that
  // throws one does not count time): three in the burning second.
  ASSERT_EQ(fx->movingFires.size(), 3u);
  for (const ObjectHandle& h : fx->movingFires) {
    ASSERT_TRUE(h);
    EXPECT_EQ(h->rigidBody->m_GravityScale, 3.0f);
  }
  RunFrames(1);
  EXPECT_FALSE(fire->particleSystem->FindEmitter("ParticleEmitter0")->m_emit_active);
  // Half a second is long enough for two more throws if the spawn timer were still running.
  RunFrames(30);
  EXPECT_EQ(fx->movingFires.size(), 3u);  // none after the end

  e->m_IsActive = 0;
  RunFrames(2);
  for (const char* name : {"BossFireExplosion", "BossSmokeExplosion", "BossSparksExplosion", "MovingFireExplosion"})
    EXPECT_TRUE(FindObjectsByGameObjectName(name).empty()) << name;
}

TEST_F(ExplosionGame, OneShotEffectsRunOnPlainTimeAndEndOnTheirOwn) {
  for (float scale : {1.0f, 0.1f}) {
    GameTime.timeScale = scale;
    GameObject* fxObject = Spawn("PlayerDeathExplosion", Vec2(0, 0));
    auto* fx = fxObject->GetComponent<ExplosionFX>();
    fx->SetParameter("TimeTillDestroy", 3.0f);  // Start resets it to 1 s
    GameObject* sprite = Spawn("Explosion", Vec2(0, 0));
    ASSERT_NE(sprite->GetComponent<Explosion>(), nullptr);
    // The handle turns empty once the object is swept, while the raw pointer would dangle.
    const ObjectHandle spriteHandle(sprite);
    RunFrames(1);
    // One frame takes dt / 0.5 off the alpha: at 1/60 s it falls to about 0.967, and the whole
    // fade takes 30 frames at either scale.
    EXPECT_NEAR(sprite->spriteRenderer->colour[3], 1.0f - GameTime.dt / 0.5f, 1e-5f) << scale;
    int gone = 0, ended = 0;
    for (int frame = 2; frame <= 90; ++frame) {
      RunFrames(1);
      if (!gone && !spriteHandle) gone = frame;  // ended and swept in that frame
      if (!ended && fx->Param("Ended") != 0.0f) ended = frame;
      if (gone) break;
    }
    EXPECT_NEAR(gone, 31, 1) << scale;
    // Frame 31 plus 40 lies past the effect's end near frame 60. TimeElapsed still being about 1
    // shows that counting stopped there and that the 3 s set above was dropped.
    RunFrames(40);
    EXPECT_NEAR(fx->Param("TimeElapsed"), 1.0f, 0.02f) << scale;
    EXPECT_NE(fx->Param("Ended"), 0.0f) << scale;
    fxObject->m_IsActive = 0;
    RunFrames(2);
    EXPECT_TRUE(FindObjectsByGameObjectName("FireExplosion").empty());
  }
}

}  // namespace
}  // namespace hazard_test
