// Effects in the effects' arena: debris bursts and pieces, the elemental
// aura, timed emitters, the scrolling background, the laser's beams, the
// explosions' missing parts and copies, and objects kept across scenes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "arena_support.h"
#include "core/log_window.h"
#include "gameplay/level/effects/aura.h"
#include "gameplay/level/effects/chunk_behavour.h"
#include "gameplay/level/effects/chunk_effect.h"
#include "gameplay/level/effects/delay_particle.h"
#include "gameplay/level/effects/explosion.h"
#include "gameplay/level/effects/explosion_fx.h"
#include "gameplay/level/effects/lazer_particle.h"
#include "gameplay/level/effects/scrolling_bg.h"
#include "gameplay/level/effects/vfx_timer.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "particles/particle_system.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"
#include "scene/path_graph.h"

namespace arena_test {
namespace {

class EffectGame : public ArenaGame {
 protected:
  void SetUp() override { Open("EffectArena.txt"); }
  // Adds a registered behaviour to a live object; null when it has one already.
  template <typename B>
  static B* Add(GameObject* object, const std::string& registryName) {
    auto& live = FactoryInstance->liveObjects;
    FactoryInstance->AddBehaviourToObject(std::find(live.begin(), live.end(), object) - live.begin(), registryName);
    return Of<B>(object);
  }
  static bool Emitting(GameObject* effect, size_t emitter = 0) {
    return effect->particleSystem->particleSystem->emitters.at(emitter)->m_emit_active;
  }
  static size_t Said(const std::string& text) {
    const std::string& log = LogWindow::Instance().Text();
    size_t n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
};

// The sideways kick: u x 800 - 400, and anything in (-200, 200) moved 200 to
// the right, so it ends in [-400, -200] or (0, 400).
TEST_F(EffectGame, ChunkKicksLandOutsideTheMiddle) {
  const struct {
    float u, x;
  } kicks[] = {{0.0f, -400}, {0.25f, -200}, {0.2f, -240}, {0.3f, 40}, {0.5f, 200}, {0.6f, 280}, {0.74f, 392}, {0.75f, 200}, {0.9f, 320}};
  for (const auto& k : kicks) EXPECT_NEAR(ChunkKickX(k.u), k.x, 1e-3f) << k.u;
  // Ten seeded bursts of three: every kick lands in the two ranges, most to the right.
  for (int i = 0; i < 9; ++i) Place("ChunkBurst", Vec2(-10.0f + 2.0f * i, 5));
  RunFrames(1);
  const auto chunks = FindObjectsByName("chunk");
  ASSERT_EQ(chunks.size(), 30u);
  EXPECT_TRUE(FindObjectsByName("ChunkBurst").empty());  // each burst ends itself
  int right = 0;
  for (GameObject* c : chunks) {
    const float dt = GameTime.dt;
    const float x = c->rigidBody->velocity.x * c->rigidBody->m_Mass / (2.0f * dt);
    // Gravity has had one step at the chunk's scale 3.
    const float y = (c->rigidBody->velocity.y + 10.0f * 3.0f * dt) * c->rigidBody->m_Mass / (2.0f * dt);
    EXPECT_TRUE((x >= -400.0f - 1e-2f && x <= -200.0f + 1e-2f) || (x > 0.0f && x < 400.0f + 1e-2f)) << x;
    EXPECT_GE(y, 300.0f - 1e-2f);
    EXPECT_LT(y, 400.0f + 1e-2f);
    right += x > 0.0f;
  }
  EXPECT_GT(right, 15);
  EXPECT_EQ(CollisionLayerIgnoreMatrix[8][30], 1);
  EXPECT_EQ(CollisionLayerIgnoreMatrix[30][8], 1);
}

// After its 1.5 s of flight a chunk going (-10, -3) is pinned on the first
// damped update (-8 and -2.4 are both at most 0.5), passable, and fades out
// over 2 s; one still rising fast is not pinned.
TEST_F(EffectGame, ASlowOrFallingChunkIsPinnedAndFades) {
  GameObject* falling = Place("chunk", Vec2(-20, 8));
  GameObject* rising = Place("chunk", Vec2(-15, 8));
  for (GameObject* c : {falling, rising}) c->rigidBody->m_GravityScale = 0;
  int flight = 0;
  for (float left = 1.5f; left > 0.0f; left -= GameTime.dt) ++flight;
  RunFrames(flight - 1);
  EXPECT_FALSE(Of<ChunkBehavour>(falling)->pinned);
  falling->rigidBody->velocity = Vec2(-10, -3);
  rising->rigidBody->velocity = Vec2(0, 10);
  const Vec2 at = falling->transform->position;
  RunFrames(1);
  EXPECT_TRUE(Of<ChunkBehavour>(falling)->pinned);
  EXPECT_EQ(falling->collider->m_IsTrigger, 1);
  EXPECT_EQ(falling->rigidBody->velocity, Vec2(0, 0));
  EXPECT_FALSE(Of<ChunkBehavour>(rising)->pinned);
  EXPECT_FLOAT_EQ(rising->rigidBody->velocity.y, 8.0f);
  const ObjectHandle handle(falling);
  int fade = 1;
  while (handle && fade < 200) {
    EXPECT_EQ(falling->transform->position, at);
    EXPECT_GE(falling->spriteRenderer->colour[3], 0.0f);
    RunFrames(1);
    ++fade;
  }
  EXPECT_NEAR(fade * GameTime.dt, 2.0f, 2 * GameTime.dt);
}

// The aura's six effects follow its owner; the "c" effects burst for 0.2 s
// from their first emitter, the "a" effects never do (their glow goes on).
TEST_F(EffectGame, AuraEffectsFollowAndBurstForAFifthOfASecond) {
  GameObject* owner = One("ElementAura");
  RunFrames(1);
  auto* aura = Of<Aura>(owner);
  ASSERT_EQ(aura->followers.size(), 6u);
  for (const ObjectHandle& h : aura->followers) ASSERT_TRUE(h);
  for (const char* name : {"aFire", "aEarth", "aLightning"}) {
    EXPECT_FALSE(Emitting(One(name)));
    EXPECT_TRUE(Emitting(One(name), 1));
  }
  for (const char* name : {"cFire", "cEarth", "cLightning"}) EXPECT_TRUE(Emitting(One(name)));
  owner->transform->position = Vec2(-3, 2);
  RunFrames(1);
  for (const ObjectHandle& h : aura->followers) EXPECT_EQ(h->transform->position, Vec2(-3, 2));
  int burst = 2;
  while (Emitting(One("cFire")) && burst < 60) {
    RunFrames(1);
    ++burst;
  }
  int expected = 0;
  for (float left = 0.2f; left > 0.0f; left -= GameTime.dt) ++expected;
  EXPECT_EQ(burst, expected);
  for (const char* name : {"cFire", "cEarth", "cLightning"}) EXPECT_FALSE(Emitting(One(name)));
}

// "initialDelay" and "shutoffDelay" on plain time: off, on after the first,
// off after the second. A first delay of 0 emits from Start; a second of 0
// never switches on after the delay.
TEST_F(EffectGame, DelayedEmitters) {
  GameObject* sparks = One("DelayedSparks");
  GameObject* atOnce = Place("DelayedSparks", Vec2(0, 4));
  Of<DelayParticle>(atOnce)->SetParameter("initialDelay", 0);
  GameObject* never = Place("DelayedSparks", Vec2(0, 6));
  Of<DelayParticle>(never)->SetParameter("shutoffDelay", 0);
  RunFrames(1);
  EXPECT_FALSE(Emitting(sparks));
  EXPECT_TRUE(Emitting(atOnce));
  EXPECT_FALSE(Emitting(never));
  std::vector<std::pair<int, bool>> changes;
  bool last = false;
  for (int frame = 2; frame < 200; ++frame) {
    RunFrames(1);
    if (Emitting(sparks) != last) changes.emplace_back(frame, last = Emitting(sparks));
    EXPECT_FALSE(Emitting(never));
  }
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_NEAR(changes[0].first * GameTime.dt, 0.5f, 2 * GameTime.dt);
  EXPECT_NEAR((changes[1].first - changes[0].first) * GameTime.dt, 1.0f, 2 * GameTime.dt);
}

// "VFXTIMER" counts scaled time: below "TimerBuffer" it stops its emitter
// (once), below 0 it ends the object; ten times as long at 0.1. A buffer
// above the timer stops the emitter on the first update.
TEST_F(EffectGame, VfxTimerStopsItsEmitterThenEnds) {
  for (float scale : {1.0f, 0.1f}) {
    SCOPED_TRACE(scale);
    GameTime.timeScale = scale;
    GameObject* effect = Place("cFire", Vec2(-20, 6));
    auto* timer = Add<VFXTimer>(effect, "VFXTIMER");
    ASSERT_NE(timer, nullptr);
    GameObject* early = Place("cFire", Vec2(-22, 6));
    Add<VFXTimer>(early, "VFXTIMER")->SetParameter("TimerBuffer", 3);
    const ObjectHandle handle(effect);
    RunFrames(1);
    EXPECT_FALSE(Emitting(early));  // it ends with the other, 2 s on
    int stopped = Emitting(effect) ? 0 : 1, ended = 0;
    for (int frame = 2; handle && frame < 2000; ++frame) {
      RunFrames(1);
      if (!stopped && handle && !Emitting(effect)) stopped = frame;
      if (!handle) ended = frame;
    }
    int below = 0, gone = 0;
    float left = 2.0f;
    for (int k = 1; gone == 0; ++k) {
      left -= scale * GameTime.dt;
      if (!below && left < 1.0f) below = k;
      if (left < 0.0f) gone = k;
    }
    EXPECT_EQ(stopped, below);
    EXPECT_EQ(ended, gone);
    GameTime.timeScale = 1.0f;
  }
}

// Pieces move up a fixed 1/60 of their group's speed a frame (BG 2, the
// others 4) whatever the time scale; a piece past the view's top by its
// group's margin goes one piece height below the group's lowest; two
// passing together land at the same height.
TEST_F(EffectGame, BackgroundScrollsTwoFourFourFourAndRestacks) {
  const char* tags[4] = {"BG", "ELwall", "ELTrack", "ELBG"};
  const float speeds[4] = {2, 4, 4, 4};
  std::vector<GameObject*> pieces{One("BGPiece")}, passing;
  for (int g = 1; g < 4; ++g) {
    GameObject* p = Place("BGPiece", Vec2(30, -20));
    p->m_TagString = tags[g];
    pieces.push_back(p);
    // Two of this group far above the view, of scale 2: they pass in the first frame.
    for (int k = 0; k < 2; ++k) {
      GameObject* q = Place("BGPiece", Vec2(40.0f + k, 100));
      q->transform->scale = Vec2(2, 2);
      q->m_TagString = tags[g];
      passing.push_back(q);
    }
  }
  for (float scale : {1.0f, 0.1f}) {
    GameTime.timeScale = scale;
    std::vector<float> before;
    for (GameObject* p : pieces) before.push_back(p->transform->position.y);
    RunFrames(1);
    for (int g = 0; g < 4; ++g) {
      EXPECT_NEAR(pieces[g]->transform->position.y - before[g], speeds[g] * kFrameSeconds, 1e-5f) << tags[g] << scale;
    }
  }
  const float top = Of<ScrollingBG>(One("ScrollingBackdrop"))->viewTop;
  EXPECT_GT(top, 0.0f);
  EXPECT_LT(top, 30.0f);
  // Each pair landed together a piece height (2) below its group's lowest
  // piece (the one that started at y = -20), and rose with the group since.
  for (size_t i = 0; i < passing.size(); i += 2) {
    const float y = passing[i]->transform->position.y;
    EXPECT_EQ(y, passing[i + 1]->transform->position.y);
    EXPECT_NEAR(y, pieces[i / 2 + 1]->transform->position.y - 2.0f, 1e-4f);
  }
}

// The beams of a turning laser with three rays: the first beam goes, one
// beam per ray follows its ray, as long as it, hidden while the laser is off.
TEST_F(EffectGame, ThreeTurningBeamsFollowTheirRays) {
  GameObject* emitter = One("LaserEmitter");
  auto* laser = Of<ALaserDanger>(emitter);
  laser->SetParameter("Rotating", 1);
  RunFrames(3);
  auto* beams = Of<LazerParticle>(emitter);
  ASSERT_TRUE(beams->multiBeam);
  EXPECT_FALSE(beams->firstBeam);
  ASSERT_EQ(beams->beams.size(), 3u);
  for (int frame = 0; frame < 5; ++frame) {
    RunFrames(1);
    for (size_t i = 0; i < 3; ++i) {
      GameObject* b = beams->beams[i].Get();
      ASSERT_NE(b, nullptr);
      const Vec2 d = laser->rayDirections[i];
      const float length = laser->rayLengths[i];
      EXPECT_FLOAT_EQ(b->transform->scale.y, length);
      EXPECT_FLOAT_EQ(b->transform->angle, BeamAngle(d));
      EXPECT_LT((b->transform->position - (emitter->transform->position + d * (length * 0.5f))).Length(), 1e-4f);
      EXPECT_EQ(b->spriteRenderer->colour[3], laser->on ? 1.0f : 0.0f);
    }
  }
  laser->on = false;
  laser->SetParameter("ToggleOnOffMaxTimer", 0);  // it stays off
  RunFrames(1);
  for (const ObjectHandle& b : beams->beams) EXPECT_EQ(b->spriteRenderer->colour[3], 0.0f);
  // A copy makes beams of its own; the beams go with their laser.
  std::unique_ptr<LazerParticle> copy(beams->Clone());
  EXPECT_TRUE(copy->beams.empty());
  EXPECT_TRUE(copy->firstBeam.Empty());
  copy.reset();
  RunFrames(1);
  for (const ObjectHandle& b : beams->beams) EXPECT_TRUE(b);
  const std::vector<ObjectHandle> kept = beams->beams;
  emitter->m_IsActive = 0;
  RunFrames(2);
  for (const ObjectHandle& b : kept) EXPECT_FALSE(b);
}

// One beam that does not turn: (1, 0) lies along +x at -90 degrees; the
// default (1, 1) is no axis and points up (-180); its length follows the
// first ray. Without a laser's rays it says so once and stays hidden.
TEST_F(EffectGame, ASingleBeamKeepsItsDirection) {
  const struct {
    float x, y;
    Vec2 direction;
    float angle;
  } cases[] = {{1, 0, {1, 0}, -90}, {1, 1, {0, 1}, -180}, {0, -1, {0, -1}, -360}};
  std::vector<GameObject*> emitters;
  for (size_t i = 0; i < std::size(cases); ++i) {
    GameObject* e = Place("LaserEmitter", Vec2(-20.0f + 6.0f * i, 8));
    auto* beam = Of<LazerParticle>(e);
    beam->SetParameter("rotate", 0);
    beam->SetParameter("x", cases[i].x);
    beam->SetParameter("y", cases[i].y);
    emitters.push_back(e);
  }
  GameObject* bare = Place("cFire", Vec2(-26, 8));
  Add<LazerParticle>(bare, "LazerParticle");
  LogWindow::Instance().Clear();
  RunFrames(2);
  for (size_t i = 0; i < emitters.size(); ++i) {
    SCOPED_TRACE(i);
    auto* beam = Of<LazerParticle>(emitters[i]);
    auto* laser = Of<ALaserDanger>(emitters[i]);
    GameObject* b = beam->firstBeam.Get();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(beam->multiBeam);
    EXPECT_EQ(beam->direction, cases[i].direction);
    EXPECT_FLOAT_EQ(b->transform->angle, cases[i].angle);
    EXPECT_FLOAT_EQ(b->transform->scale.y, laser->rayLengths[0]);
  }
  RunFrames(3);
  EXPECT_EQ(Said("no laser rays to draw"), 1u) << LogWindow::Instance().Text();
  EXPECT_EQ(Of<LazerParticle>(bare)->firstBeam->spriteRenderer->colour[3], 0.0f);
}

// Explosions whose parts are missing still run their time and say so once;
// a copy of a running particle explosion shares none of its effects.
TEST_F(EffectGame, ExplosionsWithoutTheirPartsAndCopies) {
  GameObject* sprite = Place("Explosion", Vec2(-20, 8));
  sprite->animator->animations.clear();  // no "Explosion" to play
  const ObjectHandle spriteHandle(sprite);
  GameObject* fx = One("PlayerDeathExplosion");
  RunFrames(2);
  std::unique_ptr<ExplosionFX> copy(Of<ExplosionFX>(fx)->Clone());
  EXPECT_TRUE(copy->fireExplosion.Empty() && copy->smokeExplosion.Empty() && copy->sparksExplosion.Empty());
  copy.reset();  // ending the copy ends nothing of the original's
  RunFrames(1);
  EXPECT_FALSE(FindObjectsByName("FireExplosion").empty());
  EXPECT_EQ(Of<ExplosionFX>(fx)->Param("Ended"), 0.0f);
  int frames = 3;
  while (spriteHandle && frames < 60) {
    RunFrames(1);
    ++frames;
    if (spriteHandle) EXPECT_GE(sprite->spriteRenderer->colour[3], 0.0f);
  }
  EXPECT_NEAR(frames, 31, 1);
  EXPECT_EQ(Said("no sprite or no animation \"Explosion\""), 1u) << LogWindow::Instance().Text();

  // Without its effect prefabs the particle explosion ends at once.
  FactoryInstance->prefabs.erase("SmokeExplosion");
  GameObject* lone = Place("PlayerDeathExplosion", Vec2(-20, 8));
  RunFrames(2);
  EXPECT_EQ(Of<ExplosionFX>(lone)->Param("Ended"), 1.0f);
  RunFrames(2);
  EXPECT_EQ(Said("no prefab \"SmokeExplosion\""), 1u) << LogWindow::Instance().Text();
}

// An object kept across scenes survives an immediate scene load and not a
// deferred one.
TEST_F(EffectGame, KeptAcrossImmediateLoadsOnly) {
  GameObject* kept = One("ElementAura");
  Add<MonoBehaviour>(kept, "DDOL");
  RunFrames(1);
  const ObjectHandle handle(kept);
  ASSERT_TRUE(FactoryInstance->LoadScene("PlatformArena.txt", false));
  EXPECT_TRUE(handle);
  EXPECT_TRUE(handle->keepAcrossScenes);
  ASSERT_TRUE(FactoryInstance->LoadScene("EffectArena.txt", true));
  RunFrames(1);
  EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace arena_test

namespace arena_test {
namespace {

// Every prefab, image and animation the level objects look up by name is
// shipped, and every arena runs its objects for 10 s with nothing missing and
// no error, each with its path file.
class LevelObjectContent : public ArenaGame {};

TEST_F(LevelObjectContent, EveryNameLookedUpIsShippedAndTheArenasRunClean) {
  Open("PlatformArena.txt");
  Factory& f = *FactoryInstance;
  for (const char* prefab : {"Trigger", "TrapFlame", "AITurretProjectileHitBox", "chunk", "aFire", "cFire", "aEarth",
                             "cEarth", "aLightning", "cLightning", "TestLazer", "FireExplosion", "SmokeExplosion",
                             "SparksExplosion", "LiftBase", "LiftBack"}) {
    EXPECT_NE(f.GetPrefab(prefab), nullptr) << prefab;
  }
  for (const char* image : {"platformspritesheet.dds", "breakboxspritesheet.dds", "lightgateongreen.dds",
                            "lightgateonblue.dds", "lightgateonred.dds", "lightgateoff.dds", "switchgreenon.dds",
                            "switchblueon.dds", "switchredon.dds", "switchoff.dds", "TransitDoorAlt.dds",
                            "TransitDoorClose.dds", "TransitDoor.dds"}) {
    EXPECT_EQ(f.textureIds.count(image), 1u) << image;
  }
  for (const char* animation : {"TransitDoor", "flippedTransitDoor", "ClosingDoor", "flippedClosingDoor", "Explosion"}) {
    EXPECT_EQ(f.animations.count(animation), 1u) << animation;
  }
  // Effects are drawn (and so run) only with a sprite renderer.
  for (const char* effect : {"aFire", "cFire", "aEarth", "cEarth", "aLightning", "cLightning", "DelayedSparks"}) {
    EXPECT_EQ(f.GetPrefab(effect)->components.count("SpriteRenderer"), 1u) << effect;
  }
  Stop();
  for (const char* arena : {"PlatformArena.txt", "HazardArena.txt", "SwitchArena.txt", "EffectArena.txt"}) {
    SCOPED_TRACE(arena);
    Open(arena);
    EXPECT_TRUE(data.Exists(std::string("Resources/Scenes/AIPathFind/") +
                            std::string(arena).substr(0, std::string(arena).size() - 4) + "AI.txt"));
    RunFrames(600);
    const std::string log = LogWindow::Instance().Text();
    for (const char* trouble : {"No sprite", "no prefab", "File:", "Invalid Component", "no animation", "has no"}) {
      EXPECT_EQ(log.find(trouble), std::string::npos) << log;
    }
    EXPECT_FALSE(PathNodeIds().empty());
    Stop();
  }
}

}  // namespace
}  // namespace arena_test
