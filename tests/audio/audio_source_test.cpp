// AudioSource and its clips: the text block, shared records, play and stop
// by index, play-on-start; and the sound behaviours in the running game.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>

#include "audio/audio_source.h"
#include "audio/sound_behaviours.h"
#include "audio/sound_system.h"
#include "audio_measure.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"
#include "support/attach_behaviour.h"
#include "support/game_fixture.h"

using namespace audio_test;
using testing_support::AttachBehaviour;

namespace {

AudioSource ReadBlock(const std::string& text) {
  std::istringstream in(text);
  AudioSource source;
  int line = 0;
  std::string stop;
  ReadAudioSourceBlock(in, source, line, stop);
  return source;
}

TEST(AudioSourceBlock, WritesAndReadsBackTheSameClips) {
  AudioSource source;
  const struct {
    int type;
    const char* name;
    bool onStart;
    float volume;
  } cases[] = {{0, "jump.wav", false, 1.0f},
               {1, "bgm_normal.ogg", true, 0.6f},
               {0, "hit.wav", true, 0.00001f},
               // after a blank this shape would read back as its digits
               {1, "{g: 1}", false, 1.0f}};
  for (const auto& c : cases) {
    auto clip = std::make_shared<AudioClip>();
    clip->soundType = c.type;
    clip->clipName = c.name;
    clip->playOnStart = c.onStart;
    clip->volume = c.volume;
    source.clips.push_back(clip);
  }
  std::ostringstream out;
  source.Serialize(out);
  const std::string head = "---\nAudioSource:\nAudioClip:\nsoundType: SFX\nplayOnStart: 0\nvolume:1\nclipName: jump.wav\n";
  EXPECT_EQ(out.str().substr(0, head.size()), head);
  EXPECT_NE(out.str().find("volume:0.6\nclipName: bgm_normal.ogg\n"), std::string::npos);
  EXPECT_NE(out.str().find("volume:0.00001\n"), std::string::npos);
  EXPECT_NE(out.str().find("\nclipName:{g: 1}\n"), std::string::npos);
  const std::string text = out.str().substr(std::string("---\nAudioSource:\n").size()) + "---\nTransform:\n";
  AudioSource back = ReadBlock(text);
  ASSERT_EQ(back.clips.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(back.clips[i]->soundType, cases[i].type);
    EXPECT_EQ(back.clips[i]->clipName, cases[i].name);
    EXPECT_EQ(back.clips[i]->playOnStart, cases[i].onStart);
    EXPECT_EQ(back.clips[i]->volume, cases[i].volume);
  }
}

TEST(AudioSourceBlock, AWrittenBlockReadsBackToItself) {
  // A record whose name has the reference shape once changed at every save.
  std::ostringstream once;
  ReadBlock("p\nclipName:{g: 1}").Serialize(once);
  std::ostringstream twice;
  ReadBlock(once.str().substr(std::string("---\nAudioSource:\n").size())).Serialize(twice);
  EXPECT_EQ(twice.str(), once.str());
  EXPECT_EQ(once.str(), "---\nAudioSource:\nAudioClip:\nsoundType: SFX\nplayOnStart: 0\nvolume:1\nclipName:{g: 1}\n");
}

TEST(AudioSourceBlock, RecordsEndAtTheirClipNameOrTheNextAudioClipLine) {
  // A type after the name never reaches the clip; that stray line opens a
  // record of its own, which the block end closes.
  AudioSource late = ReadBlock("AudioClip:\nclipName: a.wav\nsoundType: BGM\n&&&\n");
  ASSERT_EQ(late.clips.size(), 2u);
  EXPECT_EQ(late.clips[0]->soundType, 0);
  EXPECT_EQ(late.clips[0]->clipName, "a.wav");
  EXPECT_EQ(late.clips[1]->clipName, "");
  // A record without a name ends at the next "AudioClip:" line.
  AudioSource nameless = ReadBlock("AudioClip:\nvolume:0.5\nAudioClip:\nsoundType: BGM\nclipName: b.ogg\n");
  ASSERT_EQ(nameless.clips.size(), 2u);
  EXPECT_EQ(nameless.clips[0]->volume, 0.5f);
  EXPECT_EQ(nameless.clips[1]->clipName, "b.ogg");
  EXPECT_EQ(nameless.clips[1]->soundType, 0);  // its first line opened the record
  // Malformed numbers keep the default.
  AudioSource bad = ReadBlock("AudioClip:\nvolume:loud\nplayOnStart: x\nclipName: c.wav\n");
  ASSERT_EQ(bad.clips.size(), 1u);
  EXPECT_EQ(bad.clips[0]->volume, 1.0f);
  EXPECT_FALSE(bad.clips[0]->playOnStart);
}

TEST(AudioSourceBlock, OwnKeysSetTheTypeForNewClips) {
  AudioSource source;
  source.Deserialize("soundType", "soundType: BGM");
  source.Deserialize("clipName", "clipName: m.ogg");
  source.Deserialize("soundType", "soundType: neither");
  source.Deserialize("clipName", "clipName: n.ogg");
  source.Deserialize("soundType", "soundType: SFX");
  source.Deserialize("clipName", "clipName: e.wav");
  ASSERT_EQ(source.clips.size(), 3u);
  EXPECT_EQ(source.clips[0]->soundType, 1);
  EXPECT_EQ(source.clips[1]->soundType, 1);
  EXPECT_EQ(source.clips[2]->soundType, 0);
}

TEST(AudioSourceBlock, CopiesShareTheClipRecords) {
  AudioSource source = ReadBlock("AudioClip:\nclipName: a.wav\n");
  std::unique_ptr<AudioSource> clone(source.Clone());
  AudioSource assigned;
  assigned.clips.push_back(std::make_shared<AudioClip>());
  assigned.clips.push_back(std::make_shared<AudioClip>());
  ASSERT_TRUE(source.AssignTo(assigned));
  ASSERT_EQ(assigned.clips.size(), 1u);
  clone->clips[0]->volume = 0.25f;
  EXPECT_EQ(source.clips[0]->volume, 0.25f);
  EXPECT_EQ(assigned.clips[0]->volume, 0.25f);
  Transform other;
  EXPECT_FALSE(source.AssignTo(other));
}

class AudioGame : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start(), 0);
    ClearScene();
    sounds = data.Path("Resources/Sounds/");
  }
  // An object with an AudioSource of the given clips (name, type).
  GameObject* MakeObject(const std::vector<std::pair<std::string, int>>& clips, int active = 1) {
    GameObject* object = FactoryInstance->CreateEmptyObject();
    object->m_Name = "Sound" + std::to_string(FactoryInstance->liveObjects.size());
    object->m_IsActive = active;
    auto* source = new AudioSource();
    for (const auto& [name, type] : clips) {
      source->SetSoundTypeByName(SoundGroupNames[type]);
      source->AddClip(name);
    }
    object->components["AudioSource"] = source;
    source->CacheInto(*object);
    return object;
  }
  std::vector<float> Frame() {
    RunFrames(1);
    return PullFrames(Platform(), kFrameSamples);
  }
  audio::Mixer& M() { return SoundSystemInstance->Mixer(); }
  std::string sounds;
};

TEST_F(AudioGame, PlayOnStartPlaysTheFirstMarkedClipOnceEvenWhenInactive) {
  WriteTone(sounds + "t300.wav", 300.0, 0.3);
  WriteTone(sounds + "t600.wav", 600.0, 0.3);
  GameObject* object = MakeObject({{"t300.wav", 0}, {"t600.wav", 0}}, 0);
  object->m_IsActive = 2;  // not 1: skipped by the update pass, kept by the sweep
  object->audioSource->clips[0]->playOnStart = true;
  object->audioSource->clips[1]->playOnStart = true;
  std::vector<float> f = Frame();
  EXPECT_EQ(M().PlayingVoices(), 1);
  EXPECT_NEAR(MeasureHz(f), 300.0 * 1.0594631, 3.0);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_EQ(M().PlayingVoices(), 0);
  EXPECT_TRUE(object->audioSource->playedOnStart);
}

TEST_F(AudioGame, AMusicRecordLoadsItsFileOnceItsNameIsRead) {
  // The writer puts the type line before the name: switching a nameless
  // record to music must not try to load the sound folder itself.
  WriteTone(sounds + "m300.wav", 300.0, 0.5);
  testing::internal::CaptureStdout();
  AudioSource source = ReadBlock("AudioClip:\nsoundType: BGM\nplayOnStart: 0\nvolume:1\nclipName: m300.wav\n---\n");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(source.clips.size(), 1u);
  EXPECT_EQ(source.clips[0]->soundType, 1);
  EXPECT_EQ(SoundSystemInstance->sounds[0].count(sounds), 0u);
  ASSERT_EQ(SoundSystemInstance->sounds[1].count(sounds + "m300.wav"), 1u);
  EXPECT_NE(SoundSystemInstance->sounds[1].at(sounds + "m300.wav"), nullptr);
}

TEST_F(AudioGame, StopOnAnEffectStopsTheLastEffectStartedAndBadIndicesAreReported) {
  WriteTone(sounds + "t300.wav", 300.0, 2.0);
  WriteTone(sounds + "t600.wav", 600.0, 2.0);
  GameObject* object = MakeObject({{"t300.wav", 0}, {"t600.wav", 0}});
  AudioSource& source = *object->audioSource;
  source.Play(0);
  const audio::VoiceHandle first = source.lastEffectChannel;
  source.Play(1);
  source.Stop(0);  // stops clip 1's voice, the last started
  EXPECT_TRUE(M().IsPlaying(first));
  EXPECT_FALSE(M().IsPlaying(source.lastEffectChannel));
  EXPECT_NEAR(MeasureHz(Frame()), 300.0 * 1.0594631, 3.0);
  testing::internal::CaptureStdout();
  source.Play(5);
  source.Play(5);
  source.Stop(-1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "sound: clip 5 asked of an AudioSource with 2 clips {t300.wav, t600.wav}\n"
                 "sound: clip -1 asked of an AudioSource with 2 clips {t300.wav, t600.wav}\n");
  EXPECT_TRUE(M().IsPlaying(first));
}

TEST_F(AudioGame, SFXManagerPlaysItsClipsASecondApartThenFallsSilent) {
  const double tones[] = {300.0, 500.0, 700.0};
  for (double hz : tones) WriteTone(sounds + "s" + std::to_string(int(hz)) + ".wav", hz, 1.5);
  GameObject* object = MakeObject({{"s300.wav", 0}, {"s500.wav", 0}, {"s700.wav", 0}});
  auto* manager = AttachBehaviour<SFXManager>(object);
  manager->SetParameter("Max_Index", 2.0f);
  manager->SetParameter("HasMoreThanOne", 1.0f);
  std::vector<double> heard;  // per frame: the pitch heard, 0 for silence
  for (int i = 0; i < 300; ++i) {
    std::vector<float> f = Frame();
    heard.push_back(Rms(f) > 0.01 ? MeasureHz(f) / 1.0594631 : 0.0);
  }
  int onset[3] = {-1, -1, -1};
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < 300 && onset[k] < 0; ++i) {
      if (std::fabs(heard[i] - tones[k]) < 15.0) onset[k] = i;
    }
  }
  // The timer must pass "TimeTillPlay" strictly, which sixty frames of the
  // float 1/60 do not reach: each clip starts on the 61st frame.
  EXPECT_NEAR(onset[0], 60, 1);
  EXPECT_EQ(onset[1] - onset[0], 61);
  EXPECT_EQ(onset[2] - onset[1], 61);
  // Each clip is stopped before the next: only one pitch at a time.
  for (int k = 0; k < 2; ++k) {
    EXPECT_NEAR(heard[onset[k + 1] + 5], tones[k + 1], 15.0);
  }
  // The last clip plays out its 1.5 s, then nothing more.
  EXPECT_NEAR(heard[onset[2] + 80], tones[2], 15.0);
  for (int i = onset[2] + 92; i < 300; ++i) EXPECT_EQ(heard[i], 0.0) << i;
}

TEST_F(AudioGame, SFXManagerTimerStopsWhileTheGameIsPaused) {
  WriteTone(sounds + "s300.wav", 300.0, 0.2);
  GameObject* object = MakeObject({{"s300.wav", 0}});
  auto* manager = AttachBehaviour<SFXManager>(object);
  RunFrames(30);
  const float elapsed = manager->Param("TimeElapsedPlay");
  ASSERT_GT(elapsed, 0.4f);
  // The frame runs no update while paused; the timer itself must hold too,
  // for as long as it is asked: 100 updates would pass "TimeTillPlay".
  GameTime.timeScale = 0.0f;
  for (int i = 0; i < 100; ++i) {
    manager->Update();
    RunFrames(1);
  }
  EXPECT_EQ(manager->Param("TimeElapsedPlay"), elapsed);
  EXPECT_EQ(M().PlayingVoices(), 0);
  // Slowed, it counts dt times the time scale.
  GameTime.timeScale = 0.1f;
  RunFrames(30);
  EXPECT_NEAR(manager->Param("TimeElapsedPlay"), elapsed + 30 * GameTime.dt * 0.1f, 1e-4f);
  GameTime.timeScale = 1.0f;
}

// Open descriptors of the process.
int OpenDescriptors() {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++n;
  }
  return n;
}

// An hour of frames on the virtual clock with nothing pulling the mix (the
// test's platform opens no device): an effect every frame, a new track every
// ten seconds, pauses and slow motion now and then. What the mixer holds
// must stay bounded all the way.
TEST_F(AudioGame, AnHourWithoutADeviceHoldsBoundedCommandsVoicesAndFiles) {
  GameObject* object = MakeObject({{"jump.wav", 0}});
  auto* manager = AttachBehaviour<SFXManager>(object);
  manager->SetParameter("TimeTillPlay", 0.0f);  // plays on every update
  SoundSystem& sound = *SoundSystemInstance;
  sound.LoadBGM("bgm_normal.ogg");
  sound.LoadBGM("bgm_menu.ogg");
  RunFrames(10);
  const int baseDescriptors = OpenDescriptors();
  size_t mostPending = 0, mostRetired = 0;
  int mostVoices = 0, mostDescriptors = 0, tracks = 0;
  for (int frame = 0; frame < 216000; ++frame) {
    if (frame % 600 == 0) {
      sound.PlayBGM(tracks++ % 2 ? "bgm_menu.ogg" : "bgm_normal.ogg", 1.0f, 1.0f);
    }
    const int phase = frame % 7200;  // per two minutes: 10 s slowed, 2 s paused
    GameTime.timeScale = phase < 600 ? 0.1f : phase < 720 ? 0.0f : 1.0f;
    ASSERT_EQ(RunFrames(1), 1);
    if (frame % 1000 == 0) {
      mostPending = std::max(mostPending, M().PendingCommands());
      mostRetired = std::max(mostRetired, M().RetiredResources());
      mostVoices = std::max(mostVoices, M().PlayingVoices());
      mostDescriptors = std::max(mostDescriptors, OpenDescriptors());
    }
  }
  GameTime.timeScale = 1.0f;
  EXPECT_EQ(tracks, 360);
  EXPECT_LE(mostPending, 16u);
  EXPECT_LE(mostRetired, 4u);
  EXPECT_LE(mostVoices, audio::Mixer::kVoices);
  EXPECT_LE(mostDescriptors, baseDescriptors + 2);
  EXPECT_GE(manager->Param("TimeElapsedPlay"), 0.0f);
}

TEST(SurroundSoundVolume, FullInsideTheLoudestDistanceThenInverseSquareThenSilent) {
  const struct {
    float d;
    float v;
  } cases[] = {{0.0f, 1.0f}, {5.0f, 1.0f}, {5.01f, 1.0f / (5.01f * 5.01f)}, {8.0f, 1.0f / 64.0f},
               {10.0f, 0.01f}, {10.01f, 0.0f}, {100.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(SurroundSound::VolumeAt(c.d * c.d, 5.0f, 10.0f), c.v) << c.d;
}

TEST_F(AudioGame, SurroundSoundSetsTheSharedClipsFromTheLastToUpdate) {
  WriteTone(sounds + "hum.wav", 200.0, 3.0);
  GameObject* player = FactoryInstance->CreateEmptyObject();
  player->m_TagString = "PLAYER";
  player->m_IsActive = 1;
  GameObject* nearObject = MakeObject({{"hum.wav", 0}});
  nearObject->transform->position = player->transform->position + Vec2(3.0f, 0.0f);
  AttachBehaviour<SurroundSound>(nearObject);
  GameObject* farObject = FactoryInstance->InstantiateCopy(*nearObject);
  farObject->transform->position = player->transform->position + Vec2(0.0f, 8.0f);
  ASSERT_EQ(farObject->audioSource->clips[0], nearObject->audioSource->clips[0]);
  nearObject->audioSource->Play(0);
  RunFrames(1);
  // The far copy updates last: every instance's clip now has 1/64.
  EXPECT_FLOAT_EQ(nearObject->audioSource->clips[0]->volume, 1.0f / 64.0f);
  float v = 0.0f;
  ASSERT_TRUE(M().GetVolume(nearObject->audioSource->lastEffectChannel, v));
  EXPECT_FLOAT_EQ(v, 1.0f);  // its own voice took its own distance
  // An object without an AudioSource makes the lookup throw.
  GameObject* bare = FactoryInstance->CreateEmptyObject();
  SurroundSound* lonely = AttachBehaviour<SurroundSound>(bare);
  EXPECT_THROW(lonely->Start(), ErrorLog);
}

// The shipped music object of "Level0.txt" (NormalBGM 1: "bgm_normal.ogg";
// clip 0 "bgm_menu.ogg"), through the level sequence's immediate loads.
class ShippedScenes : public testing_support::GameFixture {};

TEST_F(ShippedScenes, BGMPlayerFollowsTheSceneAndSurvivesImmediateLoads) {
  ASSERT_EQ(StartIn("Level0.txt"), 0);
  SoundSystem& sound = *SoundSystemInstance;
  const std::string folder = sound.baseFolder;
  auto musicObjects = [] { return FindObjectsByName("Music"); };
  ASSERT_EQ(musicObjects().size(), 1u);
  const uint64_t music = musicObjects()[0]->Uid();
  auto* player = dynamic_cast<BGMPlayer*>(musicObjects()[0]->behaviours.at("BGMPlayer"));
  ASSERT_NE(player, nullptr);
  RunFrames(2);
  EXPECT_EQ(sound.currentMusicPath, folder + "bgm_normal.ogg");
  RunFrames(60);
  // A time-trial level fades the music out and plays nothing; the object
  // comes along.
  ASSERT_TRUE(FactoryInstance->LoadScene("Level5.txt", false));
  RunFrames(90);
  ASSERT_EQ(musicObjects().size(), 1u);
  EXPECT_EQ(musicObjects()[0]->Uid(), music);
  EXPECT_TRUE(sound.musicChannel.IsNull());
  EXPECT_EQ(player->Param("HasStarted"), 0.0f);
  // The next ordinary level starts the normal track again.
  ASSERT_TRUE(FactoryInstance->LoadScene("Level6.txt", false));
  RunFrames(90);
  EXPECT_EQ(musicObjects()[0]->Uid(), music);
  EXPECT_EQ(sound.currentMusicPath, folder + "bgm_normal.ogg");
  // The arena plays the music object's clip 0 once, on entering.
  ASSERT_TRUE(FactoryInstance->LoadScene("minibossArena.txt", false));
  testing::internal::CaptureStdout();
  RunFrames(150);  // the normal track fades out, the gap, then the arena's
  EXPECT_EQ(testing::internal::GetCapturedStdout().find("Already playing"), std::string::npos);
  EXPECT_EQ(musicObjects()[0]->Uid(), music);
  EXPECT_EQ(sound.currentMusicPath, folder + "bgm_menu.ogg");
  // A deferred load (the main menu) removes it; the menu brings its own.
  ASSERT_TRUE(FactoryInstance->LoadScene("Main_Menu.txt", true));
  RunFrames(2);
  ASSERT_EQ(musicObjects().size(), 1u);
  EXPECT_NE(musicObjects()[0]->Uid(), music);
}

}  // namespace
