// Helpers of the enemy tests: the real program on a data copy, emptied of
// its start scene, with terrain, a player and enemies made the way scenes
// make them (shipped prefabs, registered component kinds).
#pragma once

#include <string>
#include <vector>

#include "ai/ai_intel.h"
#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/handle.h"
#include "core/log_window.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "physics/rigid_body.h"
#include "support/attach_behaviour.h"
#include "support/game_fixture.h"

namespace ai_test {

using testing_support::AttachBehaviour;

class EnemyGame : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start(), 0);
    ClearScene();
    LogWindow::Instance().Clear();
    ASSERT_EQ(GameTime.dt, kFrameSeconds);
  }
  void TearDown() override {
    GameTime.timeScale = 1.0f;
    GameFixture::TearDown();
  }

  // Solid terrain: a static box of `size` centred at `at` (trigger when asked).
  GameObject* Terrain(Vec2 at, Vec2 size, bool trigger = false) {
    GameObject* o = Bare("Block", "TERRAIN", at, size);
    Add(o, "Rigidbody2D", {"m_BodyType: 2", "m_Mass: 1", "m_GravityScale: 0"});
    Add(o, "BoxCollider2D", {"m_Size: {x: 1, y: 1}", std::string("m_IsTrigger: ") + (trigger ? "1" : "0")});
    return o;
  }
  // The player: a box tagged "PLAYER" with its controller (no body, so it
  // stays where it is put), its health on a HUD object of its own.
  GameObject* Player(Vec2 at) {
    GameObject* p = Bare("Player", "PLAYER", at);
    Add(p, "BoxCollider2D", {"m_Size: {x: 1, y: 1}", "m_IsTrigger: 0"});
    controller = AttachBehaviour<PlayerController>(p);
    GameObject* hud = FactoryInstance->CreateEmptyObject();
    hud->m_Name = "PlayerHealth";
    hud->m_IsActive = 1;
    health = AttachBehaviour<PlayerHealth>(hud);
    controller->healthHud = ObjectHandle(hud);
    controller->started = true;  // its HUD is this one, not one of its own making
    hero = p;
    return p;
  }
  // An instance of a shipped prefab at `at`.
  GameObject* Place(const std::string& prefab, Vec2 at) {
    GameObject* o = FactoryInstance->Instantiate(prefab);
    o->transform->position = at;
    o->SyncBounds();
    return o;
  }
  // An enemy of a shipped prefab that stays where it is put (no gravity).
  GameObject* Enemy(const std::string& prefab, Vec2 at, float scaleX = 1.0f) {
    GameObject* o = Place(prefab, at);
    o->transform->scale.x *= scaleX;
    if (o->rigidBody) o->rigidBody->m_GravityScale = 0.0f;
    o->SyncBounds();
    return o;
  }
  static AIIntel* Intel(GameObject* o) { return o->GetComponent<AIIntel>(); }
  static std::vector<GameObject*> Named(const std::string& name) { return FindObjectsByName(name); }
  static bool LogHas(const std::string& text) {
    return LogWindow::Instance().Text().find(text) != std::string::npos;
  }
  // Runs frames until `done` holds (checked after each); the frame number, or -1.
  template <typename F>
  int FrameWhen(int limit, F done) {
    for (int n = 1; n <= limit; ++n) {
      RunFrames(1);
      if (done()) return n;
    }
    return -1;
  }

  // Gives the object clips of its own with the volumes (i + 1) / 64, so the
  // clip a voice plays is told by its volume (ClipsStarted).
  static void MarkClips(GameObject* o) {
    std::vector<std::shared_ptr<AudioClip>> own;
    for (size_t i = 0; i < o->audioSource->clips.size(); ++i) {
      own.push_back(std::make_shared<AudioClip>(*o->audioSource->clips[i]));
      own.back()->volume = static_cast<float>(i + 1) / 64.0f;
    }
    o->audioSource->clips = own;
  }
  // The clip the object started since the last call, or -1.
  int ClipStarted(GameObject* o) {
    const audio::VoiceHandle voice = o->audioSource->lastEffectChannel;
    if (voice.IsNull() || voice == heard_[o->Uid()]) return -1;
    heard_[o->Uid()] = voice;
    float volume = 0.0f;
    if (!SoundSystemInstance->Mixer().GetVolume(voice, volume)) return -2;
    return static_cast<int>(volume * 64.0f + 0.5f) - 1;
  }

  GameObject* hero = nullptr;
  PlayerController* controller = nullptr;
  PlayerHealth* health = nullptr;
  std::map<uint64_t, audio::VoiceHandle> heard_;
};

// The same at a time scale of the test's parameter (1 or 0.1).
class EnemyAtScale : public EnemyGame, public ::testing::WithParamInterface<float> {
 protected:
  void SetUp() override {
    EnemyGame::SetUp();
    GameTime.timeScale = GetParam();
  }
  // Frames for `at1` at time scale 1 and `at01` at 0.1.
  int Scaled(int at1, int at01) const { return GetParam() == 1.0f ? at1 : at01; }
};

}  // namespace ai_test
