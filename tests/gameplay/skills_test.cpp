// The player's skills in the running game: the dash, the air jump, the ground
// slam, the time slow and its meter, the fire hit box and the small skill
// behaviours, on a test hero (mass 1, frames of 0.016666668 s) at time scales
// 1 and 0.1. The hero runs the skills on plain frame time and the physics
// step moves it unscaled, so every count below holds at both scales.
#include <gtest/gtest.h>

#include <SOIL/SOIL.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "ai/ai_intel.h"
#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/input.h"
#include "core/log_window.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/scene_manager.h"
#include "gameplay/player/combo_controller.h"
#include "gameplay/player/dash.h"
#include "gameplay/player/fake_cast.h"
#include "gameplay/player/fire_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/skill_controller_v2.h"
#include "gameplay/player/skill_unlock.h"
#include "gameplay/player/time_slow.h"
#include "gameplay_support.h"
#include "particles/particle_data.h"
#include "particles/particle_system.h"
#include "physics/broad_phase.h"
#include "physics/collider.h"
#include "physics/rigid_body.h"
#include "render/animator.h"
#include "render/frame_buffer.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

namespace gameplay_test {
namespace {

constexpr int kDashKey = 'X';   // "x"
constexpr int kJumpKey = 32;    // "space"
constexpr int kSlamKey = 'C';   // "GroundPound"
constexpr int kSkillKey = 'L';  // the time slow
constexpr int kLightningKey = 'O';

// The hero's clip i plays at volume (i + 1) / 20, so a voice tells its clip.
std::string HeroPrefab() {
  std::string clips;
  for (int i = 0; i < 15; ++i) {
    clips += "AudioClip:\nsoundType: SFX\nplayOnStart: 0\nvolume:" + std::to_string((i + 1) / 20.0f) +
             "\nclipName: dash.wav\n";
  }
  return "Prefab:\n---\nGameObject:\nm_Name: SkillHero\ngameObjectName: SkillHero\nm_TagString: PLAYER\n"
         "m_IsActive: 1\n---\nTransform:\nm_LocalPosition: {x: 0, y: 0}\nm_LocalScale: {x: 1, y: 1}\n"
         "---\nRigidbody2D:\nm_BodyType: 0\nm_Mass: 1\nm_GravityScale: 0\n"
         "---\nBoxCollider2D:\nm_IsTrigger: 0\nm_Size: {x: 1, y: 1}\n"
         "---\nSpriteRenderer:\nm_Sprite: {fileID: 0, guid: Knight.png, type: 0}\nframeX: 10\nframeY: 10\n"
         "frames: 1\nanimTime: 0.1\nanimate: 1\n---\nAudioSource:\n" +
         clips +
         "---\nMonoBehaviour:\nSkillHero| PlayerController:\n"
         "---\nMonoBehaviour:\nSkillHero| SkillControllerV2:\ndashLocked: 0\n";
}

class SkillArena : public GameplayRun {
 protected:
  void SetUp() override {
    data.Write("Resources/Prefabs/SkillHero.PREFAB", HeroPrefab());
    ASSERT_EQ(Start(), 0);
    FactoryInstance->DestroyAllObjects();
    ASSERT_EQ(GameTime.dt, kFrameSeconds);
  }
  void TearDown() override {
    GameTime.timeScale = 1.0f;
    GameplayRun::TearDown();
  }

  // The hero at `at`, started (its first frame run), at rest.
  void MakeHero(Vec2 at) {
    hero = Place("SkillHero", at);
    RunFrames(1);
    skills = hero->GetComponent<SkillControllerV2>();
    player = hero->GetComponent<PlayerController>();
    hero->rigidBody->velocity = Vec2(0, 0);
    lastVoice = hero->audioSource->lastEffectChannel;
  }
  static void Teleport(GameObject* object, Vec2 at) {
    object->transform->position = at;
    if (object->rigidBody) object->rigidBody->velocity = Vec2(0, 0);
    object->SyncBounds();
  }
  // Down in the next frame run, up after it.
  void Press(int vk) { Platform().PressAt(Platform().Frame(), vk); }
  // One frame; the hero's clip that started in it, or -1.
  int Frame() {
    RunFrames(1);
    const audio::VoiceHandle voice = hero->audioSource->lastEffectChannel;
    if (voice == lastVoice) return -1;
    lastVoice = voice;
    float volume = 0.0f;
    if (!SoundSystemInstance->Mixer().GetVolume(voice, volume)) return -2;
    return static_cast<int>(std::lround(volume * 20.0f)) - 1;
  }
  static bool EmitterOn(const ObjectHandle& handle) {
    GameObject* o = handle.Get();
    return o && o->particleSystem->particleSystem->emitters.front()->m_emit_active;
  }

  GameObject* hero = nullptr;
  SkillControllerV2* skills = nullptr;
  PlayerController* player = nullptr;
  audio::VoiceHandle lastVoice;
};

class SkillArenaAtScale : public SkillArena, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    SkillArena::SetUp();
    // No "GameController" here: nothing writes the time scale back to 1.
    GameTime.timeScale = GetParam();
  }
};

// A dash from rest: +10 in x, y zeroed; it runs 18 frames and ends on the
// 19th, braking a right dash and speeding up a left one by the same formula;
// the cooldown swallows a press at +24 silently and reads one at +37; a
// fourth dash without charges plays clip 13; the first charge comes back on
// the 121st frame after it was spent.
TEST_P(SkillArenaAtScale, DashRunsNineteenFramesAndRechargesOnTheHundredAndTwentyFirst) {
  for (int facing : {1, -1}) {
    SCOPED_TRACE(facing);
    FactoryInstance->DestroyAllObjects();
    MakeHero(Vec2(0, 5));
    player->facing = facing;
    hero->rigidBody->velocity = Vec2(0, 3);
    Press(kDashKey);
    ASSERT_EQ(Frame(), 7);
    EXPECT_FLOAT_EQ(hero->rigidBody->velocity.x, 10.0f * facing);
    EXPECT_EQ(hero->rigidBody->velocity.y, 0.0f);
    EXPECT_TRUE(player->isDashing && skills->dashActive);
    EXPECT_EQ(skills->charges, 2);
    EXPECT_TRUE(EmitterOn(skills->dashEffect));
    int endedAt = 0;
    for (int f = 1; f <= 30 && !endedAt; ++f) {
      Frame();
      if (!player->isDashing) endedAt = f;
      if (player->isDashing) {
        EXPECT_FLOAT_EQ(hero->rigidBody->velocity.x, 10.0f * facing) << f;
      }
    }
    EXPECT_EQ(endedAt, 19);
    EXPECT_FALSE(skills->dashActive);
    EXPECT_FALSE(EmitterOn(skills->dashEffect));
    const float end = 10.0f * facing - facing * 10.0f * facing * kFrameSeconds;
    EXPECT_FLOAT_EQ(hero->rigidBody->velocity.x, end);
    EXPECT_NEAR(std::fabs(hero->rigidBody->velocity.x), facing > 0 ? 9.8333f : 10.1667f, 1e-3f);

    // The icon: frame 2 of the set, dimmed.
    SpriteRenderer* icon = skills->playerSkillIcon->spriteRenderer;
    EXPECT_EQ(icon->frameColumn, 2);
    EXPECT_FLOAT_EQ(icon->colour[3], 0.6f);

    int frame = 19;
    auto runTo = [&](int target, int vkAtTarget) {
      int clip = -1;
      while (frame < target - 1) {
        Frame();
        ++frame;
      }
      if (vkAtTarget) Press(vkAtTarget);
      clip = Frame();
      ++frame;
      return clip;
    };
    hero->rigidBody->velocity = Vec2(0, 0);
    EXPECT_EQ(runTo(24, kDashKey), -1);  // in the cooldown: no sound, no dash
    EXPECT_FALSE(player->isDashing);
    EXPECT_EQ(skills->playerSkillIcon->transform->position, hero->transform->position - Vec2(0, 1));
    EXPECT_EQ(runTo(36, kDashKey), -1);
    EXPECT_EQ(skills->charges, 2);
    EXPECT_EQ(runTo(37, kDashKey), 7);
    EXPECT_EQ(skills->charges, 1);
    EXPECT_EQ(runTo(74, kDashKey), 7);
    EXPECT_EQ(skills->charges, 0);
    EXPECT_EQ(runTo(111, kDashKey), 13);  // none left
    EXPECT_FALSE(player->isDashing);
    runTo(120, 0);
    EXPECT_EQ(skills->charges, 0);
    testing::internal::CaptureStdout();
    runTo(121, 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "dash charges: 1\n");
    EXPECT_EQ(skills->charges, 1);
    EXPECT_EQ(icon->frameColumn, 1);
    runTo(122, 0);
    EXPECT_FLOAT_EQ(icon->colour[3], 1.0f);  // the flash, from the next frame
    runTo(122 + 29, 0);
    EXPECT_FLOAT_EQ(icon->colour[3], 1.0f);
    runTo(122 + 31, 0);
    EXPECT_FLOAT_EQ(icon->colour[3], 0.6f);  // 0.5 s later, dimmed again
  }
}

// The lock ignores the dash silently and hides the icon; the toggle key
// flips any value other than 1 to 1, and 1 to 0.
TEST_F(SkillArena, LockedDashIsIgnoredAndTheToggleLocksAnyOtherValue) {
  MakeHero(Vec2(0, 5));
  skills->SetParameter("dashLocked", 0.5f);
  Press(kDashKey);
  EXPECT_EQ(Frame(), -1);
  EXPECT_FALSE(player->isDashing);
  EXPECT_EQ(skills->playerSkillIcon->spriteRenderer->colour[3], 0.0f);
  Press('Z');
  Frame();
  EXPECT_EQ(skills->Param("dashLocked"), 1.0f);
  Press('Z');
  Frame();
  EXPECT_EQ(skills->Param("dashLocked"), 0.0f);
  // A new run starts with the icon's flash unlit.
  DashChargeFlashTimer = 0.4f;
  Stop();
  ASSERT_EQ(Start(), 0);
  EXPECT_EQ(DashChargeFlashTimer, 0.0f);
}

// One air jump after a ground jump, none after walking off a ledge; a second
// press in the air does nothing; "Lightning" lifts the limit and restores it.
TEST_P(SkillArenaAtScale, OneAirJumpAfterAGroundJumpNoneAfterALedge) {
  MakeHero(Vec2(0, 5));
  skills->jumpCount = 0;  // walked off a ledge
  Press(kJumpKey);
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(hero->rigidBody->velocity.y, 0.0f);

  skills->jumpCount = 1;  // as after the ground jump
  hero->rigidBody->velocity = Vec2(0, -4);
  Press(kJumpKey);
  EXPECT_EQ(Frame(), 6);
  EXPECT_FLOAT_EQ(hero->rigidBody->velocity.y, 1000.0f * kFrameSeconds);
  EXPECT_EQ(skills->jumpCount, 2);
  EXPECT_TRUE(player->isJumping);
  EXPECT_EQ(hero->spriteRenderer->animationRow, 6);
  Press(kJumpKey);
  EXPECT_EQ(Frame(), -1);
  EXPECT_EQ(skills->jumpCount, 2);

  Press(kLightningKey);
  Frame();
  EXPECT_EQ(skills->maxJumps, 999);
  Press(kJumpKey);
  EXPECT_EQ(Frame(), 6);
  EXPECT_EQ(skills->jumpCount, 3);
  Press(kLightningKey);
  Frame();
  EXPECT_EQ(skills->maxJumps, 2);
}

// A slam in the air: still for six frames, pushed down by 1400 x dt on the
// 7th, one hit box and the landing clip on the first landing frame, the
// camera shaking while the landing lasts, and the end on its 13th frame with
// the player's own sheet back.
TEST_P(SkillArenaAtScale, SlamHangsSixFramesDrivesDownOnceAndEndsOnTheThirteenthLandingFrame) {
  Place("Floor", Vec2(0, 0))->transform->scale = Vec2(30, 1);
  MakeHero(Vec2(0, 4));
  hero->rigidBody->velocity = Vec2(3, 2);
  Press(kSlamKey);
  ASSERT_EQ(Frame(), 2);
  EXPECT_TRUE(skills->isSlamming);
  EXPECT_EQ(hero->rigidBody->velocity, Vec2(0, 0));
  EXPECT_EQ(hero->spriteRenderer->spriteFile, "SlamNew.dds");
  EXPECT_EQ(hero->spriteRenderer->columns, 6.0f);
  const Vec2 hangAt = hero->transform->position;
  for (int f = 1; f <= 6; ++f) {
    Frame();
    EXPECT_EQ(hero->rigidBody->velocity, Vec2(0, 0)) << f;
    EXPECT_EQ(hero->transform->position, hangAt) << f;
  }
  EXPECT_FALSE(skills->slamPushed);
  EXPECT_FALSE(FindObjectsByName("SlamFrameEffect").empty());  // the held frame shows its ring
  Frame();
  EXPECT_FLOAT_EQ(hero->rigidBody->velocity.y, -1400.0f * kFrameSeconds);
  EXPECT_TRUE(skills->slamPushed && EmitterOn(skills->slamTrail));

  std::set<uint64_t> boxes;
  std::vector<int> clips;
  int landingFrames = 0;
  for (int f = 0; f < 120 && skills->isSlamming; ++f) {
    const int clip = Frame();
    if (clip >= 0) clips.push_back(clip);
    for (GameObject* box : FindObjectsByName("PlayerHitBox")) boxes.insert(box->Uid());
    if (player->isGrounded) {
      ++landingFrames;
      if (skills->isSlamming) {
        EXPECT_FLOAT_EQ(CameraShake.magnitude, 0.12f);
        EXPECT_EQ(hero->rigidBody->velocity.x, 0.0f);
      }
    }
  }
  EXPECT_EQ(landingFrames, 13);
  EXPECT_EQ(boxes.size(), 1u);
  EXPECT_EQ(clips, std::vector<int>{14});
  EXPECT_EQ(hero->spriteRenderer->spriteFile, "Knight.png");
  EXPECT_EQ(hero->spriteRenderer->columns, 10.0f);
  EXPECT_FALSE(EmitterOn(skills->slamTrail) || EmitterOn(skills->slamEffect));
  EXPECT_TRUE(FindObjectsByName("SlamFrameEffect").empty());
  EXPECT_NEAR(hero->transform->position.y, 1.0f, 0.05f);  // on the floor

  // On the ground a slam is not started; a dash cancels one in the air.
  Press(kSlamKey);
  EXPECT_EQ(Frame(), -1);
  EXPECT_FALSE(skills->isSlamming);
  Teleport(hero, Vec2(0, 6));
  Frame();
  Press(kSlamKey);
  Frame();
  ASSERT_TRUE(skills->isSlamming);
  Press(kDashKey);
  EXPECT_EQ(Frame(), 7);
  EXPECT_FALSE(skills->isSlamming);
  EXPECT_EQ(hero->spriteRenderer->spriteFile, "Knight.png");
}

INSTANTIATE_TEST_SUITE_P(TimeScales, SkillArenaAtScale, ::testing::Values(1.0f, 0.1f));

// The time slow: a toggle pauses the step for 12 frames, so it runs again on
// the 13th; from a full meter it ends by itself after 181 runs (192 frames
// after the toggle) with the intensity near 1060, which then drops to 300;
// the empty meter refills in 180 frames and stops at full. The hero keeps
// full speed while another body slows; dash and slam are refused.
TEST_F(SkillArena, TimeSlowDrainsInOneHundredAndEightyOneRunsAndRefillsInThreeSeconds) {
  GameObject* controllerObject = Place("GameController", Vec2(0, 0));
  MakeHero(Vec2(0, 5));
  auto* slow = controllerObject->GetComponent<SkillController>();
  auto* hud = controllerObject->GetComponent<HUDchargeBar>();
  ASSERT_TRUE(slow && hud && hud->bar.Get() && hud->barBase.Get());
  EXPECT_EQ(hud->bar->spriteRenderer->colour[3], 0.0f);  // locked: hidden
  Platform().KeyDownAt(Platform().Frame(), kSkillKey);
  Platform().KeyUpAt(Platform().Frame() + 20, kSkillKey);
  RunFrames(20);
  EXPECT_FALSE(slow->slowMotionActive);  // locked: the key does nothing
  slow->SetParameter("timeSlowLocked", 0.0f);
  RunFrames(20);
  EXPECT_EQ(hud->bar->spriteRenderer->colour[3], 1.0f);

  Platform().KeyDownAt(Platform().Frame(), kSkillKey);
  Platform().KeyUpAt(Platform().Frame() + 1, kSkillKey);
  Frame();
  ASSERT_TRUE(slow->slowMotionActive);
  EXPECT_EQ(GameTime.timeScale, 0.1f);
  EXPECT_EQ(OpenglSystemInstance->frameBuffer->effect, 4);
  EXPECT_EQ(OpenglSystemInstance->frameBuffer->size, 0.05f);
  EXPECT_TRUE(skills->TimeSlowActive());
  EXPECT_EQ(skills->dashLockIcon->spriteRenderer->colour[3], 1.0f);

  // Held again on the 12th frame: ignored; the 13th runs the step.
  const float afterFirstRun = slow->meter;
  for (int f = 1; f <= 11; ++f) Frame();
  Platform().KeyDownAt(Platform().Frame(), kSkillKey);
  Platform().KeyUpAt(Platform().Frame() + 1, kSkillKey);
  Frame();
  EXPECT_TRUE(slow->slowMotionActive);
  EXPECT_EQ(slow->meter, afterFirstRun);

  // Refused skills while slowed, the hero at full speed, a crate at a tenth.
  GameObject* crate = Bare("Crate", "Untagged", Vec2(0, -20));
  Solid(crate, 0, false);
  crate->rigidBody->velocity = Vec2(6, 0);
  // The hero glides down in the air below its run speed, where its
  // controller applies neither friction nor drag.
  hero->transform->position.y += 6.0f;
  hero->rigidBody->velocity = Vec2(4, -1);
  const float heroX = hero->transform->position.x, crateX = crate->transform->position.x;
  Press(kDashKey);
  EXPECT_EQ(Frame(), 13);
  Press(kSlamKey);
  EXPECT_EQ(Frame(), 13);
  EXPECT_FALSE(player->isDashing || skills->isSlamming);
  for (int f = 0; f < 8; ++f) Frame();
  EXPECT_NEAR(hero->transform->position.x - heroX, 4.0f * 10 * kFrameSeconds, 1e-3f);
  EXPECT_NEAR(crate->transform->position.x - crateX, 0.6f * 10 * kFrameSeconds, 1e-3f);
  hero->rigidBody->velocity = Vec2(0, 0);

  // 1 run at the toggle, 12 frames paused, then one run a frame: 192 frames in all.
  int frame = 1 + 11 + 1 + 10;
  float lastIntensity = 0.0f;
  while (slow->slowMotionActive && frame < 400) {
    lastIntensity = slow->effectIntensity;
    const float fill = slow->meter / slow->meterMax * 100.0f;
    EXPECT_NEAR(hud->bar->transform->scale.x, hud->barWidth / 100.0f * fill, 1e-4f);
    EXPECT_NEAR(hud->bar->transform->position.x,
                hud->barBase->transform->position.x - hud->barHalfWidth / 105.0f * (100.0f - fill), 1e-4f);
    Frame();
    ++frame;
  }
  EXPECT_EQ(frame, 1 + 12 + 180);
  EXPECT_NEAR(lastIntensity, 1060.0f, 5.0f);
  EXPECT_EQ(slow->effectIntensity, 300.0f);
  EXPECT_EQ(GameTime.timeScale, 1.0f);
  EXPECT_EQ(OpenglSystemInstance->frameBuffer->effect, 0);
  EXPECT_EQ(skills->dashLockIcon->spriteRenderer->colour[3], 0.0f);

  int refill = 0;
  while (slow->meter < slow->meterMax && refill < 400) {
    Frame();
    ++refill;
    EXPECT_LE(slow->meter, slow->meterMax);
  }
  EXPECT_NEAR(refill, 180, 1);
  RunFrames(5);
  EXPECT_EQ(slow->meter, slow->meterMax);
}

// A dash under way ends at its next check once time is slowed.
TEST_F(SkillArena, SwitchingTheTimeSlowOnEndsADashAtItsNextCheck) {
  GameObject* controllerObject = Place("GameController", Vec2(0, 0));
  MakeHero(Vec2(0, 5));
  auto* slow = controllerObject->GetComponent<SkillController>();
  RunFrames(15);
  Press(kDashKey);
  Frame();
  ASSERT_TRUE(player->isDashing);
  slow->slowMotionActive = true;
  Frame();
  EXPECT_FALSE(player->isDashing || skills->dashActive);
}

// The particle objects a level load took are made again at the player.
TEST_F(SkillArena, EffectsALoadTookAreMadeAgainAndTheIconsStay) {
  MakeHero(Vec2(0, 5));
  const ObjectHandle icon = skills->playerSkillIcon;
  for (int round = 0; round < 2; ++round) {
    Teleport(hero, Vec2(round * 5.0f, 5));
    for (const char* name : {"DashEffect", "SlamTrail", "SlamEffect"}) {
      for (GameObject* o : FindObjectsByName(name)) o->m_IsActive = 0;
    }
    RunFrames(2);
    for (const char* name : {"DashEffect", "SlamTrail", "SlamEffect"}) {
      ASSERT_EQ(Named(name).size(), 1u) << name;
      EXPECT_EQ(Named(name)[0]->transform->position, hero->transform->position) << name;
    }
    Press(kDashKey);
    Frame();
    EXPECT_TRUE(EmitterOn(skills->dashEffect));
    RunFrames(40);
  }
  EXPECT_TRUE(icon == skills->playerSkillIcon);
  EXPECT_EQ(Named("PlayerSkill").size(), 1u);
  EXPECT_EQ(Named("DashUILock").size(), 1u);
}

// Gives `o` an AIIntel with the given health, as an enemy kind would.
GameObject* MakeEnemy(GameObject* o, int health) {
  auto* intel = new AIIntel(health, {});
  intel->owner = o;
  intel->started = true;
  o->behaviours["AIIntel"] = intel;
  return o;
}

class FireArena : public SkillArenaAtScale {
 protected:
  GameObject* Fire(Vec2 at, Vec2 velocity) {
    GameObject* box = Place("FireHitBox", at);
    box->rigidBody->velocity = velocity;
    return box;
  }
  // Frames until the handle's object is gone (it goes in the sweep of the
  // frame that switched it off), at most `limit`.
  int FramesUntilGone(const ObjectHandle& handle, int limit) {
    for (int n = 1; n <= limit; ++n) {
      RunFrames(1);
      if (!handle) return n;
    }
    return -1;
  }
};

// Nothing hit: off on the 43rd update, whatever the time scale.
TEST_P(FireArena, ABoxThatHitsNothingGoesOffOnItsFortyThirdUpdate) {
  const ObjectHandle box(Fire(Vec2(0, 10), Vec2(1, 0)));
  EXPECT_EQ(FramesUntilGone(box, 100), 43);
}

// Terrain only: the hit sound and animation through the delay, layer 10 on
// the 7th update after the hit, off on the next; the box keeps flying; from
// then on layer 8 no longer meets layer 10, until the next start-up.
TEST_P(FireArena, TerrainTurnsTheBoxToLayerTenOnTheSeventhUpdateAndOffOnTheNext) {
  EXPECT_FALSE(LayersIgnored(8, 10));
  Place("Floor", Vec2(0, 0))->transform->scale = Vec2(4, 1);
  GameObject* box = Fire(Vec2(0, 0.5f), Vec2(2, 0));
  const ObjectHandle handle(box);
  auto* fire = box->GetComponent<FireBehaviour>();
  RunFrames(1);
  ASSERT_TRUE(fire->hasHit);
  int layerAt = 0;
  for (int n = 1; n <= 20 && handle; ++n) {
    const audio::VoiceHandle before = box->audioSource->lastEffectChannel;
    RunFrames(1);
    if (!handle) {
      EXPECT_EQ(n, layerAt + 1);
      break;
    }
    if (fire->explodePending || layerAt == 0) {
      EXPECT_NE(box->audioSource->lastEffectChannel, before) << n;  // clip 3 again every frame
      EXPECT_EQ(box->spriteRenderer->spriteFile, "HadoukenHit.png");
    }
    if (box->m_Layer == FireBehaviour::kSpentLayer && layerAt == 0) layerAt = n;
    EXPECT_EQ(box->rigidBody->velocity, Vec2(2, 0));
  }
  EXPECT_EQ(layerAt, 7);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(LayersIgnored(8, 10) && LayersIgnored(10, 8));
  Stop();
  ASSERT_EQ(Start(), 0);
  EXPECT_FALSE(LayersIgnored(8, 10));
}

// An enemy with 3 health drops to 2 at once and burns; burn ticks cost
// nothing; the box stops and goes off 5 s after the hit. A burning target
// that is gone is cleared. An ENEMY without AIIntel is reported once.
TEST_P(FireArena, AnEnemyLosesOnePointBurnsForFreeAndTheBoxGoesFiveSecondsAfterTheHit) {
  GameObject* enemy = Bare("Goblin", "ENEMY", Vec2(0, 0));
  Solid(enemy, 0, false);
  MakeEnemy(enemy, 3);
  GameObject* box = Fire(Vec2(-0.8f, 0), Vec2(5, 0));
  const ObjectHandle handle(box);
  auto* fire = box->GetComponent<FireBehaviour>();
  int hitFrame = 0;
  for (int n = 1; n <= 30 && !fire->hasHit; ++n) {
    RunFrames(1);
    hitFrame = n;
  }
  ASSERT_TRUE(fire->hasHit);
  EXPECT_EQ(enemy->GetComponent<AIIntel>()->hitPoints, 2);
  EXPECT_EQ(box->rigidBody->velocity, Vec2(0, 0));
  ASSERT_EQ(fire->burningTargets.size(), 1u);
  // Updates after the hit until the 32-bit sum of frames reaches 5 s.
  int expected = 1;
  for (float t = 0.0f; !(t >= 5.0f); t += kFrameSeconds) ++expected;
  EXPECT_EQ(FramesUntilGone(handle, 400), expected);
  EXPECT_EQ(enemy->GetComponent<AIIntel>()->hitPoints, 2);
  (void)hitFrame;

  // A target that went away is cleared at the next tick.
  GameObject* second = Fire(Vec2(-0.8f, 0), Vec2(5, 0));
  auto* fire2 = second->GetComponent<FireBehaviour>();
  for (int n = 0; n < 30 && !fire2->hasHit; ++n) RunFrames(1);
  ASSERT_EQ(fire2->burningTargets.size(), 1u);
  enemy->m_IsActive = 0;
  RunFrames(70);
  ASSERT_EQ(fire2->burningTargets.size(), 1u);
  EXPECT_TRUE(fire2->burningTargets[0].Empty());

  LogWindow::Instance().Clear();
  GameObject* dummy = Bare("Dummy", "ENEMY", Vec2(20, 0));
  Solid(dummy, 0, false);
  GameObject* third = Fire(Vec2(19.2f, 0), Vec2(5, 0));
  auto* fire3 = third->GetComponent<FireBehaviour>();
  for (int n = 0; n < 30 && !fire3->hasHit; ++n) RunFrames(1);
  EXPECT_TRUE(fire3->hasHit);
  EXPECT_TRUE(fire3->burningTargets.empty());
  EXPECT_EQ(third->rigidBody->velocity, Vec2(0, 0));
  RunFrames(3);
  const std::string log = LogWindow::Instance().Text();
  EXPECT_NE(log.find("FireBehaviour"), std::string::npos);
  EXPECT_EQ(log.find("FireBehaviour"), log.rfind("FireBehaviour"));
}

INSTANTIATE_TEST_SUITE_P(TimeScales, FireArena, ::testing::Values(1.0f, 0.1f));

// The ground probe: resting in terrain the player is grounded and not
// jumping; inside a hit box it is not grounded, though the player's own
// rays find the floor.
TEST_F(SkillArena, TheProbeGroundsInTerrainAndUngroundsInAHitBox) {
  Place("Floor", Vec2(0, 0))->transform->scale = Vec2(30, 1);
  MakeHero(Vec2(0, 5));
  GameObject* probe = Bare("Probe", "Untagged", Vec2(0, 0));
  Solid(probe, 0, true);
  probe->behaviours["FakeCast"] = FactoryInstance->behaviourPrototypes.at("FakeCast")->Clone();
  probe->behaviours["FakeCast"]->owner = probe;
  GameObject* block = Bare("Ledge", "TERRAIN", Vec2(0, 4.25f), Vec2(2, 0.44f));  // top just under the hero
  Solid(block, 2, false);
  player->isJumping = true;
  RunFrames(3);
  EXPECT_EQ(probe->transform->scale, Vec2(1.0f, 0.1f));
  EXPECT_NEAR(probe->transform->position.y, hero->transform->position.y - 0.6f, 1e-4f);
  EXPECT_TRUE(player->isGrounded);
  EXPECT_FALSE(player->isJumping);

  block->m_IsActive = 0;
  Teleport(hero, Vec2(0, 1));
  GameObject* hitBox = Bare("Box", "HITBOXTOPLAYER", Vec2(0, 0.4f), Vec2(2, 0.5f));
  Solid(hitBox, 2, true);
  RunFrames(3);
  EXPECT_FALSE(player->isGrounded);
}

// A pickup with "Unlock" 2 shows the dash icon and goes on the player's
// touch; the dash stays locked. The idle skill behaviours load and run.
TEST_F(SkillArena, APickupShowsTheDashIconGoesOnTouchAndUnlocksNothing) {
  GameObject* pickup = Place("SkillPickup", Vec2(3, 5));
  pickup->GetComponent<SkillUnlock>()->SetParameter("Unlock", 2);
  MakeHero(Vec2(0, 5));
  skills->SetParameter("dashLocked", 1);
  EXPECT_EQ(pickup->spriteRenderer->spriteFile, "uidash3charge.dds");
  EXPECT_EQ(FactoryInstance->textureIds.count("uidash3charge.dds"), 1u);
  const ObjectHandle handle(pickup);
  Teleport(hero, Vec2(3, 5));
  RunFrames(2);
  EXPECT_FALSE(handle);
  EXPECT_EQ(skills->Param("dashLocked"), 1.0f);
  GameObject* other = Place("SkillPickup", Vec2(-3, 5));  // "Unlock" 0 keeps the prefab's sprite
  RunFrames(1);
  EXPECT_EQ(other->spriteRenderer->spriteFile, "SkillOrb.png");

  LogWindow::Instance().Clear();
  GameObject* holder = Bare("Holder", "Untagged", Vec2(7, 7));
  for (const char* kind : {"SkillCharges", "Dash", "SkillDictionary", "ComboController"}) {
    MonoBehaviour* b = FactoryInstance->behaviourPrototypes.at(kind)->Clone();
    b->owner = holder;
    holder->behaviours[kind] = b;
  }
  const Vec2 before = hero->transform->position;
  RunFrames(3);
  EXPECT_EQ(holder->transform->position, Vec2(1.0f, 0.5f));
  EXPECT_EQ(holder->transform->scale, Vec2(0.05f, 0.05f));
  EXPECT_EQ(holder->spriteRenderer->spriteFile, "uilocked.dds");
  EXPECT_EQ(holder->spriteRenderer->frameColumn, 0);
  EXPECT_EQ(holder->GetComponent<Dash>()->Controller(), player);
  EXPECT_EQ(holder->GetComponent<SkillDictionary>()->PlayerDash(), nullptr);
  EXPECT_EQ(holder->GetComponent<ComboController>()->combos.size(), 3u);
  EXPECT_EQ(hero->transform->position, before);
  EXPECT_EQ(LogWindow::Instance().Text(), "");
}

// Every name the skills look up ships: prefabs (particle ones with an
// emitter), the fire box's clips and animation, the sheets in the texture
// table (the DDS ones decode at their sizes), and the axes on both devices.
TEST_F(SkillArena, EverythingTheSkillsNameShips) {
  Factory& f = *FactoryInstance;
  for (const char* name : {"PlayerSkill", "DashUILock", "DashEffect", "SlamTrail", "SlamEffect", "SlamFrameEffect",
                           "PlayerHitBox", "BarBase", "Bar", "FireHitBox", "SkillPickup", "GameController"}) {
    EXPECT_NE(f.GetPrefab(name), nullptr) << name;
  }
  for (const char* name : {"DashEffect", "SlamTrail", "SlamEffect"}) {
    GameObject* o = f.Instantiate(name);
    ASSERT_TRUE(o->particleSystem) << name;
    EXPECT_FALSE(o->particleSystem->particleSystem->emitters.empty()) << name;
  }
  GameObject* box = f.Instantiate("FireHitBox");
  EXPECT_GE(box->audioSource->clips.size(), 4u);
  EXPECT_EQ(box->animator->animations.count("HadoukenHit"), 1u);
  EXPECT_TRUE(box->collider->m_IsTrigger);
  EXPECT_NE(f.Instantiate("PlayerHitBox")->GetComponent<AttackBox>(), nullptr);
  const struct {
    const char* file;
    int width, height;
  } sheets[] = {{"SlamNew.dds", 192, 32}, {"uilocked.dds", 32, 32}, {"uidash3charge.dds", 32, 32}};
  for (const auto& s : sheets) {
    EXPECT_EQ(f.textureIds.count(s.file), 1u) << s.file;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        SOIL_load_image(data.Path(std::string("Sprites/") + s.file).c_str(), &w, &h, &channels, SOIL_LOAD_RGBA);
    ASSERT_NE(pixels, nullptr) << s.file << ": " << SOIL_last_result();
    EXPECT_EQ(w, s.width);
    EXPECT_EQ(h, s.height);
    SOIL_free_image_data(pixels);
  }
  for (const char* name : {"DashLock.png", "SlamFrame.png", "HadoukenHit.png", "SkillOrb.png"}) {
    EXPECT_EQ(f.textureIds.count(name), 1u) << name;
  }
  std::ifstream readmeFile(std::string(MARROWIN_SOURCE_DIR) + "/README.md");
  const std::string readme((std::istreambuf_iterator<char>(readmeFile)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(readme.empty());
  for (const char* axis : {"Jump", "Dash", "GroundPound", "Skill", "Lightning", "DashLockToggle", "SlowMoLockToggle"}) {
    SCOPED_TRACE(axis);
    ASSERT_EQ(Input::Axes().count(axis), 1u);
    const Keys& keys = *Input::Axes().at(axis);
    const bool keyboard = !keys.positiveButton.empty() && !Input::IsPadName(keys.positiveButton);
    const bool pad = Input::IsPadName(keys.altPositiveButton) || keys.axis != 0;
    EXPECT_TRUE(keyboard && pad);
    EXPECT_NE(readme.find(std::string("| ") + axis + " "), std::string::npos);
  }
}


// The shipped run: from "Level0.txt" through every exit door, dashing,
// slamming and (from "Level20.txt") slowing time in each level. One of each
// HUD object stays, the skill effects are there in every level, and the
// sanitizers see no gone object touched.
class ShippedSkills : public testing_support::GameFixture {
 protected:
  static PlayerController* player(GameObject* hero) { return hero->GetComponent<PlayerController>(); }
};

TEST_F(ShippedSkills, EveryLevelRunsTheUnlockedSkillsWithOneHudAndItsEffects) {
  data.Write("config.txt", "Maximised: 0\nFullscreen: 0\nWidth: 1600\nHeight: 900\nStartScene: Level0.txt\n");
  ASSERT_EQ(Start(), 0);
  RunFrames(2);
  LogWindow::Instance().Clear();
  const std::vector<std::string>& levels = SceneManager::LevelSequence();
  for (size_t i = 0; i + 1 < levels.size(); ++i) {
    SCOPED_TRACE(levels[i]);
    GameObject* hero = FindObjectsByName("Player").front();
    auto* manager = hero->GetComponent<SceneManager>();
    auto* skills = hero->GetComponent<SkillControllerV2>();
    for (int guard = 0; manager->transitioning && guard < 300; ++guard) RunFrames(1);
    ASSERT_FALSE(manager->transitioning);
    for (const char* name : {"PlayerSkill", "DashUILock", "DashEffect", "SlamTrail", "SlamEffect", "GameController",
                             "BarBase", "Bar", "PlayerHealth"}) {
      EXPECT_EQ(FindObjectsByName(name).size(), 1u) << name;
    }
    EXPECT_EQ(skills->Param("dashLocked") == 0.0f, i >= 2);
    // Up in the air clear of the entrance: slam down onto the floor, then dash along it.
    hero->transform->position = hero->transform->position + Vec2(4, 3);
    hero->rigidBody->velocity = Vec2(0, 0);
    Platform().PressAt(Platform().Frame(), kSlamKey);
    RunFrames(2);
    EXPECT_TRUE(skills->isSlamming);
    for (int guard = 0; skills->isSlamming && guard < 120; ++guard) RunFrames(1);
    EXPECT_FALSE(skills->isSlamming);
    const int chargesBefore = skills->charges;
    Platform().PressAt(Platform().Frame(), kDashKey);
    RunFrames(2);
    EXPECT_EQ(skills->charges == chargesBefore - 1, i >= 2);
    EXPECT_EQ(player(hero)->isDashing, i >= 2);
    RunFrames(25);
    auto* slow = GetComponentOf<SkillController>(FindWithTag("GameController"));
    ASSERT_NE(slow, nullptr);
    if (slow->Param("timeSlowLocked") == 0.0f) {
      Platform().PressAt(Platform().Frame(), kSkillKey);
      RunFrames(1);
      EXPECT_TRUE(slow->slowMotionActive);
      EXPECT_EQ(GameTime.timeScale, 0.1f);
      RunFrames(13);
      Platform().PressAt(Platform().Frame(), kSkillKey);
      RunFrames(1);
      EXPECT_FALSE(slow->slowMotionActive);
    }
    GameObject* exit = nullptr;
    for (GameObject* door : FindObjectsByGameObjectName("Door")) {
      if (door->m_TagString == levels[i + 1]) exit = door;
    }
    ASSERT_NE(exit, nullptr);
    hero->transform->position = exit->transform->position;
    hero->rigidBody->velocity = Vec2(0, 0);
    const std::string before = CurrentSceneFile;
    for (int guard = 0; CurrentSceneFile == before && guard < 400; ++guard) RunFrames(1);
    ASSERT_EQ(CurrentSceneFile, levels[i + 1]);
  }
  RunFrames(5);
  EXPECT_EQ(LogWindow::Instance().Text(), "");
}

}  // namespace
}  // namespace gameplay_test
