// The laser hazard in the running game: its fan of rays, what stops them,
// the hits it deals, its on/off clock and its sounds.
#include "gameplay/level/hazards/laser_hazard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../audio/audio_measure.h"
#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/timer.h"
#include "gameplay/dda/dda_stats.h"
#include "hazard_support.h"

namespace hazard_test {
namespace {

float Degrees(const Vec2& d) { return std::atan2(d.y, d.x) * 180.0f / 3.14159265f; }

class LaserGame : public HazardGame {
 protected:
  void SetUp() override {
    ResetDdaStatistics();
    ASSERT_EQ(Start(), 0);
    ClearScene();  // the rays must meet only what the test places
  }
  void TearDown() override {
    GameTime.timeScale = 1.0f;
    ResetDdaStatistics();
    HazardGame::TearDown();
  }
  ALaserDanger* Laser(Vec2 at, std::initializer_list<std::pair<const char*, float>> params) {
    laserObject = Spawn("LaserEmitter", at);
    auto* laser = laserObject->GetComponent<ALaserDanger>();
    laser->SetParameter("ToggleOnOffMaxTimer", 0.0f);
    for (const auto& [name, value] : params) laser->SetParameter(name, value);
    return laser;
  }
  Vec2 Marker(const ALaserDanger& laser, size_t i) { return laser.effectObjects.at(i)->transform->position; }
  GameObject* laserObject = nullptr;
};

TEST_F(LaserGame, DefaultFanIsThreeRaysDownAndAtThirtyAndOneFiftyDegreesStayingOn) {
  ALaserDanger* laser = Laser(Vec2(0, 0), {});
  RunFrames(3);
  ASSERT_EQ(laser->rayDirections.size(), 3u);
  const float expected[3] = {-90.0f, 30.0f, 150.0f};
  for (size_t i = 0; i < 3; ++i) {
    // The turn is 6.283 / 3, a hair short of a third of 2 pi.
    EXPECT_NEAR(Degrees(laser->rayDirections[i]), expected[i], 0.02f) << i;
    EXPECT_EQ(laser->rayLengths[i], 10.0f);
    EXPECT_NEAR(Marker(*laser, i).x, laser->rayDirections[i].x * 10.0f, 1e-4f);
    EXPECT_NEAR(Marker(*laser, i).y, laser->rayDirections[i].y * 10.0f, 1e-4f);
  }
  EXPECT_TRUE(laser->on);
  // One marker per ray, all made from the prefab.
  EXPECT_EQ(FindObjectsByGameObjectName("LaserDamageVFX").size(), 3u);
}

TEST_F(LaserGame, TerrainCutsARayAndItsMarkerSitsAtTheCastDistanceFromTheObject) {
  // Floor top at y = -3.5 under the laser at the origin.
  Box("TERRAIN", Vec2(0, -4), Vec2(20, 1));
  const struct {
    float positionOffset, length;
    Vec2 marker;
  } cases[] = {
      {0.0f, 3.5f, Vec2(0, -3.5f)},
      // Cast from (0, -1): 2.5 to the floor, and the marker 2.5 below the object.
      {1.0f, 2.5f, Vec2(0, -2.5f)},
  };
  for (const auto& c : cases) {
    ALaserDanger* laser = Laser(Vec2(0, 0), {{"Number of Lasers", 1.0f}, {"PositionOffset", c.positionOffset}});
    RunFrames(2);
    EXPECT_NEAR(laser->rayLengths[0], c.length, 1e-4f);
    EXPECT_NEAR(Marker(*laser, 0).x, c.marker.x, 1e-4f);
    EXPECT_NEAR(Marker(*laser, 0).y, c.marker.y, 1e-4f);
    laserObject->m_IsActive = 0;
    RunFrames(1);
  }
}

TEST_F(LaserGame, APlayerInTwoRaysLosesAPointPerRayAndTheHitStaysPending) {
  // Four rays turned by 45 degrees: the two lower ones meet a wide player below.
  Player(Vec2(0, -2), Vec2(10, 2));
  ALaserDanger* laser = Laser(Vec2(0, 0), {{"Number of Lasers", 4.0f}, {"AngleOffset", 45.0f}});
  RunFrames(1);  // the Start pass, then the first casts
  EXPECT_EQ(health->health, 1);
  EXPECT_EQ(DdaCounters.LaserDamage, 2u);
  EXPECT_TRUE(controller->hitPending);
  // The lower rays end on the player's top face, the upper ones run out.
  EXPECT_NEAR(laser->rayLengths[0], std::sqrt(2.0f), 1e-3f);
  EXPECT_EQ(laser->rayLengths[1], 10.0f);

  controller->hitPending = false;
  controller->isInvulnerable = true;
  RunFrames(5);
  EXPECT_EQ(health->health, 1);
  EXPECT_EQ(DdaCounters.LaserDamage, 2u);
  EXPECT_TRUE(controller->hitPending);  // set even while invulnerable

  controller->isInvulnerable = false;
  RunFrames(1);
  EXPECT_EQ(health->health, 0);
  EXPECT_TRUE(health->isDead);
}

TEST_F(LaserGame, StartOffsetCountsUnscaledTimeAndADisabledLaserParksItsMarkers) {
  for (float scale : {1.0f, 0.1f}) {
    GameTime.timeScale = scale;
    GameObject* player = Player(Vec2(0, -3), Vec2(2, 2));
    ALaserDanger* laser = Laser(Vec2(0, 0), {{"Number of Lasers", 1.0f}, {"StartTimerOffset", 0.5f}});
    // Half a second of frames, whatever the time scale: the laser waits.
    int firstHit = 0;
    for (int frame = 1; frame <= 40 && !firstHit; ++frame) {
      RunFrames(1);
      if (controller->hitPending) firstHit = frame;
    }
    EXPECT_NEAR(firstHit, 31, 1) << scale;
    EXPECT_EQ(health->health, 2) << scale;

    laserObject->enabled = false;
    RunFrames(1);
    const float far = std::numeric_limits<float>::max();
    EXPECT_EQ(Marker(*laser, 0), Vec2(far, far));
    controller->hitPending = false;
    RunFrames(3);
    EXPECT_FALSE(controller->hitPending);
    laserObject->m_IsActive = player->m_IsActive = health->owner->m_IsActive = 0;
    RunFrames(1);
  }
}

TEST_F(LaserGame, EndingTheLaserEndsItsMarkers) {
  Laser(Vec2(0, 0), {});
  RunFrames(2);
  ASSERT_EQ(FindObjectsByGameObjectName("LaserDamageVFX").size(), 3u);
  laserObject->m_IsActive = 0;
  RunFrames(2);
  EXPECT_TRUE(FindObjectsByGameObjectName("LaserDamageVFX").empty());
}

// The switch-on clip and the hum, told apart by their lengths: a charge
// still sounds five frames after it starts, a hum has ended.
class LaserSoundGame : public LaserGame {
 protected:
  void SetUp() override {
    const std::string sounds = data.Path("Resources/Sounds/");
    audio_test::WriteWav(sounds + "laser_charge.wav", 1.0, 48000, [](double, uint32_t) { return 0.3; });
    audio_test::WriteWav(sounds + "laser.wav", 0.02, 48000, [](double, uint32_t) { return 0.3; });
    LaserGame::SetUp();
  }
};

TEST_F(LaserSoundGame, TogglesEveryTwoScaledSecondsWithTheSwitchOnClipAndAHumEveryFifthOfASecond) {
  for (float scale : {1.0f, 0.1f}) {
    ALaserDanger* laser = Laser(Vec2(0, 0), {{"Number of Lasers", 1.0f}, {"ToggleOnOffMaxTimer", 2.0f}});
    GameTime.timeScale = scale;
    AudioSource& source = *laserObject->audioSource;
    audio::VoiceHandle last = source.lastEffectChannel;
    std::vector<int> switches, charges, hums;
    std::vector<std::pair<int, audio::VoiceHandle>> started;
    bool wasOn = true;
    const int frames = static_cast<int>(4.5f / scale * 60.0f);
    for (int frame = 1; frame <= frames; ++frame) {
      RunFrames(1);
      audio_test::PullFrames(Platform(), audio_test::kFrameSamples);  // the device plays on
      if (laser->on != wasOn) switches.push_back(frame);
      wasOn = laser->on;
      if (source.lastEffectChannel != last) {
        last = source.lastEffectChannel;
        started.push_back({frame, last});
      }
      for (const auto& [at, voice] : started) {
        if (at + 5 != frame) continue;
        (SoundSystemInstance->Mixer().IsPlaying(voice) ? charges : hums).push_back(at);
      }
    }
    // Off after 2 scaled seconds, on again 2 later; the frame after each full
    // period does the switch.
    const float perPeriod = 2.0f / scale * 60.0f;
    ASSERT_EQ(switches.size(), 2u) << scale;
    EXPECT_NEAR(switches[0], perPeriod + 1, 1.5f) << scale;
    EXPECT_NEAR(switches[1] - switches[0], perPeriod + 1, 1.5f) << scale;
    // The switch to on plays clip 0 in that frame; the first switch (to off) plays nothing.
    ASSERT_EQ(charges.size(), 1u) << scale;
    EXPECT_EQ(charges[0], switches[1]);
    // Hums only while on, one per 0.2 scaled seconds (strictly past it).
    ASSERT_GE(hums.size(), 10u) << scale;
    for (int frame : hums) EXPECT_TRUE(frame < switches[0] || frame > switches[1]) << frame;
    EXPECT_NEAR(hums[1] - hums[0], 0.2f / scale * 60.0f + 1, 1.5f) << scale;
    laserObject->m_IsActive = 0;
    GameTime.timeScale = 1.0f;
    RunFrames(1);
  }
}

}  // namespace
}  // namespace hazard_test
