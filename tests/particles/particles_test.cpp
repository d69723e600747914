// The particle engine without a GL context: emission, killing, the updaters,
// the effect's operations by name and the "ParticleSystem:" text form.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/factory.h"
#include "core/game_object.h"
#include "core/random.h"
#include "core/timer.h"
#include "core/tokeniser.h"
#include "core/transform.h"
#include "particles/particle_system.h"
#include "render/vec4_text.h"

using namespace particles;
using GAME_ENGINE::KorvoPS;

namespace {

// A store of the test's own as the live store, for the length of a scope.
struct InstalledStore {
  // Handles find their objects through FactoryInstance, so a test that uses an owner needs a live
  // store in place.
  InstalledStore() { FactoryInstance = &store; }
  // Runs before the store member is destroyed, so the global does not point at a dying store. It
  // sets null instead of restoring an earlier value, so these scopes must not be nested.
  ~InstalledStore() { FactoryInstance = nullptr; }
  Factory store;
};

// Equal minimum and maximum make the lifetime exact instead of random. The shared pointer lets a
// test keep hold of the emitter and switch it off after adding it to a system.
std::shared_ptr<ParticleEmitter> EmitterWithLife(float rate, float life) {
  auto emitter = std::make_shared<ParticleEmitter>("ParticleEmitter0");
  emitter->m_emitRate = rate;
  auto time = std::make_shared<generators::BasicTimeGen>();
  time->m_minTime = time->m_maxTime = life;
  emitter->AddGenerator(time);
  return emitter;
}

// Feeds a written block back line by line, as the prefab and scene readers do.
void ReadBlock(ParticleSystem& ps, const std::string& text) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // The separator and the header only mark the block; Deserialize gets the lines inside it.
    if (line == "---" || line == "ParticleSystem:") continue;
    ps.Deserialize(ParseKey(line), line);
  }
}

// The whole text form as one string, so that two effects can be compared in everything they write.
std::string Written(const ParticleSystem& ps) {
  std::ostringstream out;
  ps.Serialize(out);
  return out.str();
}

}  // namespace

TEST(ParticleEmit, TruncatesRateTimesDtWithoutCarryAndKeepsOneSlotFree) {
  struct Case {
    float rate;
    size_t slots;
    int frames;
    size_t alive;
  } cases[] = {
      {4000.0f, 10000, 1, 66},   // 66.67 truncated
      {4000.0f, 10000, 3, 198},  // no fraction carried across frames
      {59.0f, 10000, 120, 0},    // below one per frame: never anything
      {4000.0f, 100, 5, 99},     // N slots hold at most N - 1
  };
  for (const Case& c : cases) {
    MParticleSystem system(c.slots);
    // No time updater is added, so nothing ages or dies and the live count is exactly what was
    // emitted. At 4000 per second one frame gives 4000 / 60 = 66.67, cut to 66, and three give 198
    // instead of 200. At 59 per second each frame gives 0.98, cut to 0. With 100 slots a second
    // batch of 66 would pass the limit, so the count stops at 99.
    system.AddEmitter(EmitterWithLife(c.rate, 100.0f));
    for (int i = 0; i < c.frames; ++i) system.Update(1.0 / 60.0);
    EXPECT_EQ(system.NumAliveParticles(), c.alive) << c.rate << " " << c.slots << " " << c.frames;
  }
}

TEST(ParticleEmit, InactiveEmitterStopsButParticlesGoOnAgeingAndMoving) {
  MParticleSystem system(1000);
  auto emitter = EmitterWithLife(600.0f, 1.0f);
  auto vel = std::make_shared<generators::BasicVelGen>();
  // Equal bounds again take the chance out: every particle starts with exactly 6 along x.
  vel->m_minStartVel = vel->m_maxStartVel = glm::vec4(6, 0, 0, 0);
  emitter->AddGenerator(vel);
  system.AddEmitter(emitter);
  system.AddUpdater(std::make_shared<updaters::BasicTimeUpdater>());
  system.AddUpdater(std::make_shared<updaters::EulerUpdater>());
  // 600 per second for 0.1 s gives 60 particles.
  system.Update(0.1);
  ASSERT_EQ(system.NumAliveParticles(), 60u);
  emitter->m_emit_active = false;
  system.Update(0.1);
  EXPECT_EQ(system.NumAliveParticles(), 60u);
  // Both steps count, the one that emitted the particle too, so emission comes before the
  // updaters: 6 * 0.1 * 2 = 1.2, and the life left is 1 - 0.2 = 0.8.
  EXPECT_NEAR(system.particles.pos[0].x, 1.2f, 1e-5);
  EXPECT_NEAR(system.particles.time[0].x, 0.8f, 1e-5);
  // count is the number of slots, so dead ones are checked as well. Acceleration must not build up
  // from step to step.
  for (size_t i = 0; i < system.count; ++i) ASSERT_EQ(system.particles.acc[i], glm::vec4(0.0f)) << i;
}

TEST(ParticleData, AllocationIsZeroFilledAndKillMovesTheLastLiveParticleIn) {
  ParticleData data(5);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(data.pos[i], glm::vec4(0.0f));
    // Size is the exception to the zero fill: its x starts at 1.
    EXPECT_EQ(data.size[i].x, 1.0f);
    EXPECT_EQ(data.alive[i], 0);
  }
  for (size_t i = 0; i < 4; ++i) {
    // Marks each particle with its first index, so that the move made by Kill can be traced.
    data.pos[i].x = static_cast<float>(i);
    data.Wake(i);
  }
  // Four are alive, so slot 3 is the last live one. It changes places with slot 1, which keeps the
  // live particles packed in slots 0 to countAlive - 1. Code that kills inside a loop must expect
  // another particle at the same index afterwards.
  data.Kill(1);
  EXPECT_EQ(data.countAlive, 3u);
  EXPECT_EQ(data.pos[1].x, 3.0f);
  EXPECT_EQ(data.pos[3].x, 1.0f);
  EXPECT_EQ(data.alive[3], 0);
  EXPECT_EQ(data.alive[1], 1);
}

TEST(ParticleTime, LifetimesAndTheKillOrderOfOnePass) {
  // Lifetime 0.5 in steps of 0.125: alive at exactly 0 remaining, dead in
  // the step it drops below.
  MParticleSystem system(10);
  // 8 per second in steps of 0.125 s gives exactly one particle per step. Both 0.125 and 0.5 are
  // exact in binary, so the remaining time really reaches 0.
  system.AddEmitter(EmitterWithLife(8.0f, 0.5f));
  system.AddUpdater(std::make_shared<updaters::BasicTimeUpdater>());
  system.Update(0.125);
  ASSERT_EQ(system.NumAliveParticles(), 1u);
  // w holds the inverse of the lifetime, 1 / 0.5 = 2.
  EXPECT_FLOAT_EQ(system.particles.time[0].w, 2.0f);
  // Without this each step would add a new particle and the count would not fall to 0.
  system.emitters[0]->m_emit_active = false;
  // The update above already aged the particle once. Remaining time runs 0.375, 0.25, 0.125, 0 and
  // then -0.125, so it dies in step 5. The limit of 100 ends the loop if it does not die at all.
  int steps = 1;
  while (system.NumAliveParticles() > 0 && steps < 100) {
    system.Update(0.125);
    ++steps;
  }
  EXPECT_EQ(steps, 5);

  // Lifetime 0 (the defaults) dies in its first update, with no NaN in its age.
  MParticleSystem instant(10);
  instant.AddEmitter(EmitterWithLife(10.0f, 0.0f));
  instant.AddUpdater(std::make_shared<updaters::BasicTimeUpdater>());
  instant.Update(0.1);
  EXPECT_EQ(instant.NumAliveParticles(), 0u);
  // The inverse of a zero lifetime would be infinite, and 0 times infinity is NaN. The slot can
  // still be read after the kill, because its storage stays.
  EXPECT_FALSE(std::isnan(instant.particles.time[0].z));

  // The particle moved into a killed slot is not aged again in that pass.
  ParticleData data(4);
  float remaining[3] = {-0.5f, 1.0f, 0.25f};
  for (size_t i = 0; i < 3; ++i) {
    data.time[i] = glm::vec4(remaining[i], 1, 0, 1);
    data.Wake(i);
  }
  // Slot 0 falls to -0.625 and is killed, and slot 2 with 0.25 moves into it. The pass then goes
  // on to slot 1, which drops from 1 to 0.875, and ends there because two are left.
  updaters::BasicTimeUpdater().Update(0.125, &data);
  ASSERT_EQ(data.countAlive, 2u);
  EXPECT_EQ(data.time[0].x, 0.25f);   // moved in from the last slot, not aged
  EXPECT_EQ(data.time[1].x, 0.875f);
  // Age as a fraction of life: 1 - 0.875 * 1 = 0.125.
  EXPECT_EQ(data.time[1].z, 0.125f);
}

TEST(ParticleUpdaters, FloorBounceAttractorAndColourRangesAreGuarded) {
  ParticleData data(3);
  data.Wake(0);
  data.pos[0] = glm::vec4(0, -1, 0, 1);
  data.vel[0] = glm::vec4(0, -5, 0, 0);
  data.acc[0] = glm::vec4(0, -9, 0, 0);
  updaters::FloorUpdater floor;
  // The particle is not moved between the two passes, so it is under the floor in both. Each pass
  // multiplies its y velocity by -0.2, the default bounce factor: -5 becomes 1, then 1 becomes
  // -0.2. The downward acceleration is cancelled.
  floor.Update(0.01, &data);
  EXPECT_FLOAT_EQ(data.vel[0].y, 1.0f);
  EXPECT_EQ(data.acc[0].y, 0.0f);
  floor.Update(0.01, &data);
  EXPECT_FLOAT_EQ(data.vel[0].y, -0.2f);

  // A particle on the attractor feels nothing; one off it is pulled.
  data.acc[0] = glm::vec4(0.0f);
  updaters::AttractorUpdater attractor;
  // xyz is the place and w the strength. This attractor lies exactly on the particle, where
  // dividing by the squared distance would divide by zero. The next is 2 away: 4 / 4 = 1, times
  // the offset of 2, adds 2 to the x acceleration.
  attractor.Add(glm::vec4(0, -1, 0, 4));
  attractor.Add(glm::vec4(2, -1, 0, 4));
  attractor.Update(0.01, &data);
  EXPECT_FALSE(std::isnan(data.acc[0].x));
  EXPECT_FLOAT_EQ(data.acc[0].x, 2.0f);  // off (2,0,0), d 4, k 1

  // Equal bounds give 0 instead of a division by zero; outside the range stays unclamped.
  updaters::PosColorUpdater pos;
  pos.m_minPos = glm::vec4(0, 0, 0, 0);
  pos.m_maxPos = glm::vec4(0, 2, 1, 1);
  // Each colour is (position - min) / (max - min) of its axis: x has equal bounds and gives 0, y
  // gives 4 / 2 = 2, z gives 0.5 / 1 = 0.5.
  data.pos[0] = glm::vec4(5, 4, 0.5f, 1);
  pos.Update(0.01, &data);
  EXPECT_EQ(data.col[0].r, 0.0f);
  EXPECT_FLOAT_EQ(data.col[0].g, 2.0f);
  EXPECT_FLOAT_EQ(data.col[0].b, 0.5f);
}

TEST(ParticleGenerators, BoxAtZeroSpreadAndRoundRing) {
  SeedRandom(7);
  ParticleData data(4);
  generators::BoxPosGen box;
  box.m_origin = glm::vec4(3, 4, 0, 0);
  box.m_offset = glm::vec4(1, 1, 0, 0.5f);
  // The range is half open: this fills slots 0 and 1, and the ring below fills 2 and 3.
  box.Generate(0, &data, 0, 2);
  // With no spread set, the position is origin plus offset, 3 + 1 and 4 + 1. The w comes out as 1
  // + 0.5, although the origin's own w is 0.
  EXPECT_EQ(data.pos[1], glm::vec4(4, 5, 0, 1.5f));
  generators::RoundPosGen round;
  round.m_radX = 2;
  round.m_radY = 1;
  round.Generate(0, &data, 2, 4);
  for (size_t i = 2; i < 4; ++i) {
    const glm::vec4 p = data.pos[i];
    // Whatever the random angle, the point lies on the ellipse x² / 2² + y² / 1² = 1.
    EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1.0f, 1e-4) << i;
    EXPECT_EQ(p.w, 1.0f);
  }
  // Start-up's seed makes the draws repeatable.
  ParticleData again(4);
  SeedRandom(7);
  // A seed repeats a sequence only if the draws come in the same order, so the box runs again
  // before the ring.
  box.Generate(0, &again, 0, 2);
  round.Generate(0, &again, 2, 4);
  EXPECT_EQ(again.pos[3], data.pos[3]);
}

TEST(KorvoPSByName, EmittersGeneratorsUpdatersAndCounts) {
  KorvoPS effect;
  EXPECT_EQ(effect.maxParticles, 10000u);
  EXPECT_EQ(effect.m_scale, 100.0f);
  effect.AddEmitter();
  ASSERT_TRUE(effect.FindEmitter("ParticleEmitter0"));
  EXPECT_EQ(effect.FindEmitter("ParticleEmitter0")->m_emitRate, 4000.0f);
  effect.AddEmitter();
  // The second emitter is named by its number, "ParticleEmitter1". The 7 is a mark that
  // SetMaxParticles must overwrite below.
  effect.FindEmitter("ParticleEmitter1")->m_emitRate = 7;

  effect.AddGenerator("ParticleEmitter0", "BoxPosGen");
  // A repeated kind, an unknown kind and an unknown emitter are each ignored, so one generator
  // remains.
  effect.AddGenerator("ParticleEmitter0", "BoxPosGen");
  effect.AddGenerator("ParticleEmitter0", "NoSuchGen");
  effect.AddGenerator("Nowhere", "BoxPosGen");
  EXPECT_EQ(effect.FindEmitter("ParticleEmitter0")->generators.size(), 1u);
  EXPECT_FALSE(effect.FindGenerator("Nowhere", "BoxPosGen"));

  effect.AddUpdater("FloorUpdater");
  effect.AddUpdater("EulerUpdater");
  effect.AddUpdater("BasicTimeUpdater");
  effect.AddUpdater("FloorUpdater");
  std::vector<std::string> order;
  for (auto& u : effect.particleSystem->updaters) order.push_back(u->name);
  // EulerUpdater, which moves the particles, stays last: BasicTimeUpdater was added after it but
  // is put before it. The second FloorUpdater is ignored.
  EXPECT_EQ(order, (std::vector<std::string>{"FloorUpdater", "BasicTimeUpdater", "EulerUpdater"}));

  // Changing the maximum gives every emitter a rate of 0.4 times the new maximum, here 500 * 0.4 =
  // 200, whatever was set before. A rate of one's own must therefore be set after this call.
  // Generators and updaters are kept.
  effect.SetMaxParticles(500);
  EXPECT_EQ(effect.particleSystem->count, 500u);
  EXPECT_EQ(effect.FindEmitter("ParticleEmitter0")->m_emitRate, 200.0f);
  EXPECT_EQ(effect.FindEmitter("ParticleEmitter1")->m_emitRate, 200.0f);
  EXPECT_TRUE(effect.FindGenerator("ParticleEmitter0", "BoxPosGen"));
  EXPECT_EQ(effect.particleSystem->updaters.size(), 3u);
  effect.SetMaxParticles(0);  // refused: the count and system stay
  EXPECT_EQ(effect.maxParticles, 500u);
  EXPECT_EQ(effect.particleSystem->count, 500u);

  // One emitter is left, named "ParticleEmitter1". New names are numbered by how many emitters
  // there are, so the next one gets the same name. Names are not unique after a removal.
  effect.RemoveEmitter("ParticleEmitter0");
  effect.AddEmitter();  // takes the name "ParticleEmitter1" again; the find gets the older one
  EXPECT_EQ(effect.FindEmitter("ParticleEmitter1")->m_emitRate, 200.0f);
  effect.RemoveUpdater("BasicTimeUpdater");
  EXPECT_FALSE(effect.FindUpdater("BasicTimeUpdater"));

  // A copy has the same lists as independent objects and no live particle.
  effect.particleSystem->Update(0.1);
  KorvoPS copy(effect);
  EXPECT_EQ(copy.particleSystem->NumAliveParticles(), 0u);
  ASSERT_EQ(copy.particleSystem->emitters.size(), 2u);
  // A change in the copy must not reach the source, as it would if the two shared their emitters.
  copy.FindEmitter("ParticleEmitter1")->m_emitRate = 1;
  EXPECT_EQ(effect.FindEmitter("ParticleEmitter1")->m_emitRate, 200.0f);
}

TEST(KorvoPSUpdate, FollowsTheOwnerAndIgnoresTheTimeScale) {
  InstalledStore installed;  // the owner is found through the live store
  GameObject* owner = installed.store.CreateEmptyObject();
  owner->transform->position = Vec2(5, 2);
  KorvoPS effect;
  effect.owner = ObjectHandle(owner);
  effect.AddEmitter();
  effect.AddGenerator("ParticleEmitter0", "BoxPosGen");
  effect.AddGenerator("ParticleEmitter0", "BasicVelGen");
  effect.AddGenerator("ParticleEmitter0", "BasicTimeGen");
  auto* vel = static_cast<generators::BasicVelGen*>(effect.FindGenerator("ParticleEmitter0", "BasicVelGen").get());
  vel->m_minStartVel = vel->m_maxStartVel = glm::vec4(3, 0, 0, 0);
  auto* time = static_cast<generators::BasicTimeGen*>(effect.FindGenerator("ParticleEmitter0", "BasicTimeGen").get());
  time->m_minTime = time->m_maxTime = 10;
  effect.AddUpdater("EulerUpdater");
  // GameTime is global to the test program, so both values are put back after the updates.
  const float savedScale = GameTime.timeScale;
  const float savedDt = GameTime.dt;
  GameTime.dt = 1.0f / 60.0f;
  // If the scale were applied, a frame would emit 4000 / 600 = 6 particles instead of the 66
  // expected below.
  GameTime.timeScale = 0.1f;
  effect.Update();
  // The second update then only moves the first batch, so the count stays 66.
  effect.FindEmitter("ParticleEmitter0")->m_emit_active = false;
  effect.Update();
  GameTime.timeScale = savedScale;
  GameTime.dt = savedDt;
  ASSERT_EQ(effect.particleSystem->NumAliveParticles(), 66u);
  // Starts at the owner's x of 5 and moves two full frames at speed 3: 5 + 2 * 3 / 60 = 5.1.
  EXPECT_NEAR(effect.particleSystem->particles.pos[0].x, 5.0f + 2 * 3.0f / 60.0f, 1e-5);
  EXPECT_NEAR(effect.particleSystem->particles.pos[0].y, 2.0f, 1e-6);

  effect.m_active = false;  // frozen: nothing moves
  const float before = effect.particleSystem->particles.pos[0].x;
  effect.Update();
  EXPECT_EQ(effect.particleSystem->particles.pos[0].x, before);
}

TEST(ParticleText, PercentSplitAndVectorText) {
  EXPECT_EQ(SplitPercentList("A%b%c:"), (std::vector<std::string>{"A", "b", "c"}));
  EXPECT_EQ(SplitPercentList("BasicTimeUpdater:"), (std::vector<std::string>{"BasicTimeUpdater"}));
  // A "%" at the end does not add an empty last part.
  EXPECT_EQ(SplitPercentList("A%"), (std::vector<std::string>{"A"}));
  std::ostringstream out;
  WriteVec4(out, glm::vec4(1, 2.5f, 0, -1));
  EXPECT_EQ(out.str(), "{x: 1, y: 2.5, z: 0, w: -1}");
  glm::vec4 v(9);
  // The leading space must be accepted, because the written form has one before the
  // m_maxStartPosOffset vector.
  ASSERT_TRUE(ParseVec4(" " + out.str(), v));
  EXPECT_EQ(v, glm::vec4(1, 2.5f, 0, -1));
  // Too few parts or a part that is no number fails as a whole: v keeps all its old values, even
  // when later parts could be read.
  EXPECT_FALSE(ParseVec4("{x: 1, y: 2}", v));
  EXPECT_FALSE(ParseVec4("{x: a, y: 2, z: 3, w: 4}", v));
  EXPECT_EQ(v, glm::vec4(1, 2.5f, 0, -1));
}

TEST(ParticleText, EveryKindWritesReadsAndWritesTheSame) {
  ParticleSystem ps;
  ps.texture = "Spark.dds";
  ps.m_scale = 0.25f;
  ps.SetMaxParticles(2000);
  for (const char* u : {"FloorUpdater", "AttractorUpdater", "BasicColorUpdater", "PosColorUpdater",
                        "VelColorUpdater", "BasicTimeUpdater", "EulerUpdater"})
    ps.AddUpdater(u);
  static_cast<updaters::EulerUpdater&>(*ps.FindUpdater("EulerUpdater")).m_globalAcceleration = glm::vec4(0, -9.8f, 0, 0);
  static_cast<updaters::FloorUpdater&>(*ps.FindUpdater("FloorUpdater")).m_floorY = -3.5f;
  // Tiny and large values, 0.00001 here and the rate of 1000000 below, must be written as plain
  // decimals. A stream's default format would give 1e-05 and 1e+06.
  static_cast<updaters::AttractorUpdater&>(*ps.FindUpdater("AttractorUpdater")).Add(glm::vec4(1, 2, 0, 0.00001f));
  static_cast<updaters::AttractorUpdater&>(*ps.FindUpdater("AttractorUpdater")).Add(glm::vec4(-4, 0, 0, 3));
  ps.AddEmitter();
  ps.AddEmitter();
  ps.FindEmitter("ParticleEmitter1")->m_emit_active = false;
  ps.FindEmitter("ParticleEmitter1")->m_emitRate = 1000000;
  for (const char* g : {"BoxPosGen", "RoundPosGen", "BasicColorGen", "BasicVelGen", "SphereVelGen", "BasicTimeGen",
                        "BasicSizeGen"})
    ps.AddGenerator("ParticleEmitter1", g);
  auto& box = static_cast<generators::BoxPosGen&>(*ps.FindGenerator("ParticleEmitter1", "BoxPosGen"));
  box.m_maxStartPosOffset = glm::vec4(0.5f, 1, 0, 0);
  box.m_origin = glm::vec4(7, 7, 0, 0);  // follows the owner: never written
  static_cast<generators::RoundPosGen&>(*ps.FindGenerator("ParticleEmitter1", "RoundPosGen")).m_radY = 2.125f;
  static_cast<generators::BasicColorGen&>(*ps.FindGenerator("ParticleEmitter1", "BasicColorGen")).m_maxEndCol =
      glm::vec4(1, 0.5f, 0.25f, 1);
  static_cast<generators::BasicTimeGen&>(*ps.FindGenerator("ParticleEmitter1", "BasicTimeGen")).m_maxTime = 1.5f;

  // The text has the effect's own fields first, then the updaters in running order, then each
  // emitter with its generators. maxParticles has to come before the emitter rates for any reader
  // that uses SetMaxParticles, which resets them all.
  const std::string first = Written(ps);
  EXPECT_NE(first.find("---\nParticleSystem:\ntexture: Spark.dds\nmaxParticles: 2000\nm_scale: 0.25\nm_active: 1\n"
                       "FloorUpdater%m_floorY%-3.5%m_bounceFactor%0.2:\n"
                       "AttractorUpdater%m_attractors%numVecs%2%{x: 1, y: 2, z: 0, w: 0.00001}%{x: -4, y: 0, z: 0, w: 3}:\n"
                       "BasicColorUpdater:\n"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("EulerUpdater%m_globalAcceleration%{x: 0, y: -9.8, z: 0, w: 0}:\n"
                       "ParticleEmitter0%m_emit_active%1:\nParticleEmitter0%m_emitRate%800:\n"
                       "ParticleEmitter1%m_emit_active%0:\nParticleEmitter1%m_emitRate%1000000:\n"
                       "ParticleEmitter1%BoxPosGen%m_offset%{x: 0, y: 0, z: 0, w: 0}%m_maxStartPosOffset% "
                       "{x: 0.5, y: 1, z: 0, w: 0}:\n"
                       "ParticleEmitter1%RoundPosGen%m_offset%{x: 0, y: 0, z: 0, w: 0}%m_radX%0%m_radY%2.125:\n"),
            std::string::npos)
      << first;

  ParticleSystem back;
  ReadBlock(back, first);
  // Comparing the second text with the first covers every written value at once, without a check
  // per field.
  EXPECT_EQ(Written(back), first);
  EXPECT_EQ(back.texture, "Spark.dds");
  EXPECT_EQ(back.particleSystem->updaters.back()->name, "EulerUpdater");
  ParticleSystem* copy = back.Clone();
  // EXPECT lets the test go on after a failure, so the delete below is still reached; an ASSERT
  // here would leak the copy.
  EXPECT_EQ(Written(*copy), first);
  delete copy;
}

TEST(ParticleText, StoredRatesWinAndBadLinesAreSkipped) {
  ParticleSystem ps;
  ReadBlock(ps,
            "maxParticles: 500\n"
            "ParticleEmitter0%m_emitRate%120:\n"
            "ParticleEmitter0%BasicTimeGen%m_minTime%0.5%m_maxTime%0.75:\n"
            "BasicColorUpdater:\n"
            "BasicColorUpdater:\n"
            "AttractorUpdater%m_attractors%numVecs%0:\n"
            "m_active: 0\n"
            // Skipped, each with a console message:
            "maxParticles: lots\n"
            "maxParticles: 0\n"
            "maxParticles: 99999999999\n"
            "FloorUpdater%m_floorY:\n"
            "EulerUpdater%m_globalAcceleration%{x: 1}:\n"
            "ParticleEmitter3%m_emitRate%5:\n"
            "ParticleEmitter0%m_emitRate%fast:\n"
            "ParticleEmitter0%BoxPosGen%m_offset:\n"
            "BasicTimeUpdater2:\n");
  // The three bad maxParticles lines, a word, zero and a number too large for 32 bits, leave the
  // 500 in place.
  EXPECT_EQ(ps.maxParticles, 500u);
  EXPECT_FALSE(ps.m_active);
  // No line creates an emitter as such: the first one to name ParticleEmitter0 makes it. The line
  // for ParticleEmitter3 makes none.
  ASSERT_EQ(ps.particleSystem->emitters.size(), 1u);
  // Neither the default of 0.4 * 500 = 200 nor the unreadable "fast" replaces the stored 120.
  EXPECT_EQ(ps.FindEmitter("ParticleEmitter0")->m_emitRate, 120.0f);
  auto* time = static_cast<generators::BasicTimeGen*>(ps.FindGenerator("ParticleEmitter0", "BasicTimeGen").get());
  ASSERT_TRUE(time);
  EXPECT_EQ(time->m_maxTime, 0.75f);
  // A line with a missing value is dropped whole; it does not leave a generator with default
  // values behind.
  EXPECT_FALSE(ps.FindGenerator("ParticleEmitter0", "BoxPosGen"));
  std::vector<std::string> order;
  for (auto& u : ps.particleSystem->updaters) order.push_back(u->name);
  // The repeated BasicColorUpdater is added once. The FloorUpdater and EulerUpdater lines fail to
  // parse, so they add no updater at all.
  EXPECT_EQ(order, (std::vector<std::string>{"BasicColorUpdater", "AttractorUpdater"}));
  // numVecs 0 is a valid empty list, so its updater is kept.
  EXPECT_TRUE(static_cast<updaters::AttractorUpdater&>(*ps.FindUpdater("AttractorUpdater")).m_attractors.empty());
}
