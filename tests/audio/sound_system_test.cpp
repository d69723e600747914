// The sound layer and the sound system, measured in the mixed output.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/allocator_interface.h>
#define MW_COUNT_ALLOCATIONS 1
#endif
#endif

#include "app/app.h"
#include "audio/sound_data.h"
#include "audio/sound_system.h"
#include "audio_measure.h"
#include "core/timer.h"
#include "support/game_fixture.h"

using namespace audio_test;

namespace {

#ifdef MW_COUNT_ALLOCATIONS
// Allocations and frees made on this thread while `counting` is set.
thread_local bool counting = false;
std::atomic<int> allocations{0}, frees{0};
void OnMalloc(const volatile void*, size_t) {
  if (counting) ++allocations;
}
void OnFree(const volatile void*) {
  if (counting) ++frees;
}
#endif

class SoundTest : public testing_support::GameFixture {
 protected:
  void SetUp() override {
    ASSERT_EQ(Start(), 0);
    ClearScene();
    ASSERT_NE(SoundSystemInstance, nullptr);
    sounds = data.Path("Resources/Sounds/");
  }
  SoundSystem& S() { return *SoundSystemInstance; }
  audio::Mixer& M() { return S().Mixer(); }
  // One game frame, then one frame's worth of output.
  std::vector<float> Frame() {
    RunFrames(1);
    return PullFrames(Platform(), kFrameSamples);
  }
  std::string sounds;
};

TEST_F(SoundTest, EffectsPlayOneSemitoneSharp) {
  WriteTone(sounds + "t440.wav", 440.0, 1.0);
  S().LoadSFX("t440.wav");
  audio::VoiceHandle v = PlaySFX("t440.wav", 1.0f, 1.0f);
  ASSERT_FALSE(v.IsNull());
  const double hz = MeasureHz(PullFrames(Platform(), 24000));
  EXPECT_NEAR(hz / 440.0, 1.0594631, 0.0005);
  // At 0 semitones the recorded pitch, through the 44.1 kHz resampling path too.
  WriteTone(sounds + "t440_44k.wav", 440.0, 1.0, 0.5, 44100);
  S().LoadSFX("t440_44k.wav");
  M().Stop(v);
  PlaySFX("t440_44k.wav", 1.0f, 0.0f);
  EXPECT_NEAR(MeasureHz(PullFrames(Platform(), 24000)), 440.0, 0.5);
}

TEST_F(SoundTest, StaleHandlesDoNothingAndVoicesAreTakenOldestFirst) {
  WriteTone(sounds + "short.wav", 500.0, 0.05);
  WriteTone(sounds + "long.wav", 300.0, 2.0);
  S().LoadSFX("short.wav");
  S().LoadSFX("long.wav");
  audio::VoiceHandle shortVoice = PlaySFX("short.wav", 1.0f, 0.0f);
  PullFrames(Platform(), 4800);  // the short clip ends
  M().Update();
  EXPECT_FALSE(M().IsPlaying(shortVoice));
  float hz = 0.0f;
  EXPECT_FALSE(M().GetFrequency(shortVoice, hz));
  // The freed voice is reused; the old handle must not reach the new sound.
  audio::VoiceHandle longVoice = PlaySFX("long.wav", 1.0f, 0.0f);
  EXPECT_EQ(longVoice.slot, shortVoice.slot);
  M().Stop(shortVoice);
  M().SetVolume(shortVoice, 0.0f);
  EXPECT_TRUE(M().IsPlaying(longVoice));
  EXPECT_NEAR(Rms(PullFrames(Platform(), 4800)), 0.5 / std::sqrt(2.0), 0.01);

  // With every voice busy the oldest gives way.
  std::vector<audio::VoiceHandle> all = {longVoice};
  for (int i = 1; i < audio::Mixer::kVoices; ++i) all.push_back(PlaySFX("long.wav", 0.0f, 0.0f));
  EXPECT_EQ(M().PlayingVoices(), audio::Mixer::kVoices);
  audio::VoiceHandle extra = PlaySFX("long.wav", 0.0f, 0.0f);
  EXPECT_EQ(extra.slot, longVoice.slot);
  EXPECT_FALSE(M().IsPlaying(longVoice));
  EXPECT_TRUE(M().IsPlaying(all[1]));
  EXPECT_EQ(M().PlayingVoices(), audio::Mixer::kVoices);
}

TEST_F(SoundTest, TheMusicKeepsItsVoiceWhenEffectsAskForEveryOne) {
  WriteTone(sounds + "m300.wav", 300.0, 2.0);
  WriteTone(sounds + "fx1000.wav", 1000.0, 2.0);
  S().LoadBGM("m300.wav");
  S().LoadSFX("fx1000.wav");
  S().PlayBGM("m300.wav", 1.0f, 1.0f);
  for (int i = 0; i < 70; ++i) Frame();  // faded in fully
  const audio::VoiceHandle music = S().musicChannel;
  // 4800 frames: a whole number of periods of both tones.
  EXPECT_NEAR(ToneLevel(PullFrames(Platform(), 4800), 300.0), 0.5, 0.01);
  for (int i = 0; i < 150; ++i) ASSERT_FALSE(PlaySFX("fx1000.wav", 0.005f, 0.0f).IsNull()) << i;
  EXPECT_EQ(M().PlayingVoices(), audio::Mixer::kVoices);
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_TRUE(M().IsPlaying(music));
  EXPECT_EQ(S().musicChannel, music);
  const std::vector<float> mix = PullFrames(Platform(), 4800);
  EXPECT_NEAR(ToneLevel(mix, 300.0), 0.5, 0.01);
  EXPECT_NEAR(ToneLevel(mix, 1000.0), 99 * 0.005 * 0.5, 0.01);  // every other voice an effect
}

TEST_F(SoundTest, MissingSoundsAreReportedOnceWithTheirPath) {
  testing::internal::CaptureStdout();
  S().LoadSFX("nothere.wav");
  S().LoadSFX("nothere.wav");
  S().LoadBGM("nothere.ogg");
  EXPECT_TRUE(PlaySFX("nothere.wav", 1.0f, 1.0f).IsNull());
  EXPECT_TRUE(PlaySFX("never_loaded.wav", 1.0f, 1.0f).IsNull());
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string wav = sounds + "nothere.wav does not load";
  ASSERT_NE(out.find(wav), std::string::npos) << out;
  EXPECT_EQ(out.find(wav, out.find(wav) + 1), std::string::npos) << out;
  EXPECT_NE(out.find(sounds + "nothere.ogg does not load"), std::string::npos) << out;
}

TEST_F(SoundTest, BrokenFilesAreReportedOnceAndLoadWhatTheyHold) {
  // A WAV whose header claims a second of samples and holds a quarter.
  WriteTone(sounds + "cut.wav", 440.0, 1.0);
  std::filesystem::resize_file(sounds + "cut.wav", 44 + 2 * 12000);
  // An Ogg Vorbis file that opens and holds no samples.
  WriteOgg(sounds + "empty.ogg", 0.0, [](double) { return 0.0; });
  testing::internal::CaptureStdout();
  S().LoadSFX("cut.wav");
  S().LoadBGM("empty.ogg");
  S().LoadSFX("empty.ogg");
  S().PlayBGM("empty.ogg", 1.0f, 1.0f);
  for (int i = 0; i < 3; ++i) Frame();
  const std::string out = testing::internal::GetCapturedStdout();
  auto count = [&](const std::string& what) {
    size_t n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("sound: " + sounds + "cut.wav is cut short: its header claims 96000 bytes of samples but "
                  "the file holds 24000"),
            1u)
      << out;
  EXPECT_EQ(count("sound: " + sounds + "empty.ogg does not load: holds no samples"), 1u) << out;
  EXPECT_EQ(S().sounds[1].at(sounds + "empty.ogg"), nullptr);
  EXPECT_TRUE(S().musicChannel.IsNull());
  // What the cut file holds plays: 12000 frames of the tone, then it ends.
  const audio::SoundPtr cut = S().sounds[0].at(sounds + "cut.wav");
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->Frames(), 12000u);
  PlaySFX("cut.wav", 1.0f, 0.0f);
  const std::vector<float> played = PullFrames(Platform(), 12000);
  EXPECT_NEAR(MeasureHz(played), 440.0, 0.5);
  EXPECT_NEAR(Rms(played), 0.5 / std::sqrt(2.0), 0.01);
  EXPECT_EQ(Rms(PullFrames(Platform(), 800)), 0.0);
}

// The game started from another folder, with no data folder named: the
// folder holding Resources is found from the program's own folder, for the
// sounds as for the scenes.
class StartedElsewhere : public testing_support::GameFixture {};

TEST_F(StartedElsewhere, SoundsAreFoundWhereTheScenesAre) {
  char pattern[] = "/tmp/marrowin-elsewhere-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string elsewhere = pattern;
  savedCwd_ = std::filesystem::current_path().string();
  std::filesystem::current_path(elsewhere);
  auto scripted = std::make_unique<platform::ScriptedPlatform>();
  scripted->SetProgramPath(data.Path("build/marrowin"));
  platform_ = scripted.get();
  app::Options options;
  options.platform = std::move(scripted);
  options.renderer = false;
  options.realSound = false;
  options.seedFromClock = false;
  ASSERT_EQ(app::startup(std::move(options)), 0);
  EXPECT_EQ(SoundSystemInstance->baseFolder, data.Root() + "/Resources/Sounds/");
  ASSERT_NE(SoundSystemInstance->sounds[1].count(data.Root() + "/Resources/Sounds/bgm_menu.ogg"), 0u);
  EXPECT_NE(SoundSystemInstance->sounds[1].at(data.Root() + "/Resources/Sounds/bgm_menu.ogg"), nullptr);
  LoadSFX("jump.wav");
  ASSERT_FALSE(PlaySFX("jump.wav", 1.0f, 1.0f).IsNull());
  EXPECT_GT(Rms(PullFrames(Platform(), 4800)), 0.01);
  Stop();
  std::filesystem::current_path(savedCwd_);
  std::filesystem::remove_all(elsewhere);
}

// Music tracks told apart by pitch: a 300, 600 and 900 Hz tone.
class MusicTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    WriteTone(sounds + "a.wav", 300.0, 2.0);
    WriteTone(sounds + "b.wav", 600.0, 2.0);
    WriteTone(sounds + "c.wav", 900.0, 2.0);
    for (const char* n : {"a.wav", "b.wav", "c.wav"}) S().LoadBGM(n);
  }
  static double Level(const std::vector<float>& f) { return Rms(f) / (0.5 / std::sqrt(2.0)); }
};

TEST_F(MusicTest, FadesOutHalfASecondWaitsHalfASecondAndFadesInAtOnePerSecond) {
  S().PlayBGM("a.wav", 1.0f, 1.0f);
  std::vector<double> level;
  for (int i = 0; i < 90; ++i) level.push_back(Level(Frame()));
  EXPECT_NEAR(level[29], 0.5, 0.03);  // fade in at 1 per second
  EXPECT_NEAR(level[75], 1.0, 0.01);
  S().PlayBGM("b.wav", 1.0f, 1.0f);
  std::vector<std::vector<float>> frames;
  for (int i = 0; i < 130; ++i) frames.push_back(Frame());
  // Out at 2 per second: half gone after 15 frames, silent from about 30.
  EXPECT_NEAR(Level(frames[14]), 0.5, 0.04);
  EXPECT_NEAR(MeasureHz(frames[14]), 300.0, 3.0);
  EXPECT_LT(Level(frames[30]), 0.02);
  // The gap lasts until one second after the request.
  EXPECT_LT(Level(frames[57]), 0.02);
  int firstB = -1;
  for (int i = 0; i < 130 && firstB < 0; ++i) {
    if (Level(frames[i]) > 0.005 && std::fabs(MeasureHz(frames[i]) - 600.0) < 10.0) firstB = i;
  }
  EXPECT_GE(firstB, 59);
  EXPECT_LE(firstB, 62);
  EXPECT_NEAR(Level(frames[firstB + 30]), 0.5, 0.04);  // in at 1 per second
}

TEST_F(MusicTest, TheLastRequestWinsAndTheFadingTrackIsAlreadyPlaying) {
  S().PlayBGM("a.wav", 1.0f, 1.0f);
  for (int i = 0; i < 70; ++i) Frame();
  S().PlayBGM("b.wav", 1.0f, 1.0f);
  Frame();
  S().PlayBGM("c.wav", 0.5f, 1.0f);
  Frame();
  // Asking for the track that fades out changes nothing.
  const int state = S().musicState;
  const std::string queued = S().queuedPath;
  testing::internal::CaptureStdout();
  S().PlayBGM("a.wav", 1.0f, 1.0f);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "sound 194 Already playing" + sounds + "a.wav\n");
  EXPECT_EQ(S().musicState, state);
  EXPECT_EQ(S().queuedPath, queued);
  std::vector<float> last;
  for (int i = 0; i < 150; ++i) last = Frame();
  EXPECT_NEAR(MeasureHz(last), 900.0, 5.0);
  EXPECT_NEAR(Level(last), 0.5, 0.01);  // the queued volume is the target
  EXPECT_EQ(S().currentMusicPath, sounds + "c.wav");
}

TEST_F(MusicTest, StopWithoutMusicOnlyEmptiesTheQueue) {
  S().queuedPath = sounds + "b.wav";
  S().StopBGM();
  EXPECT_TRUE(S().queuedPath.empty());
  EXPECT_EQ(S().musicState, 0);
  for (int i = 0; i < 80; ++i) EXPECT_LT(Level(Frame()), 1e-6);
}

TEST_F(SoundTest, TimeScaleZeroPausesInPlaceAndResumesFromTheSameSample) {
  // Music that is a ramp: each sample names its own position.
  const int ramp = 10000;
  WriteWav(sounds + "ramp.wav", ramp / 48000.0, 48000, [&](double, uint32_t i) { return -0.5 + double(i) / ramp; });
  WriteTone(sounds + "fx.wav", 700.0, 0.5);
  S().LoadBGM("ramp.wav");
  S().LoadSFX("fx.wav");
  S().PlayBGM("ramp.wav", 1.0f, 1.0f);
  for (int i = 0; i < 70; ++i) Frame();  // faded in fully
  auto position = [&](float v) { return static_cast<int>(std::lround((v + 0.5) * ramp)); };
  std::vector<float> before = Frame();
  GameTime.timeScale = 0.0f;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(Rms(Frame()), 0.0);
  GameTime.timeScale = 1.0f;
  std::vector<float> after = Frame();
  EXPECT_EQ(position(after[0]), (position(before.back()) + 1) % ramp);

  // An effect pauses too and finishes its full length after the pause.
  S().StopBGM();
  for (int i = 0; i < 40; ++i) Frame();
  PlaySFX("fx.wav", 1.0f, 0.0f);
  for (int i = 0; i < 15; ++i) EXPECT_GT(Rms(Frame()), 0.3);
  GameTime.timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(Rms(Frame()), 0.0);
  GameTime.timeScale = 1.0f;
  for (int i = 0; i < 14; ++i) EXPECT_GT(Rms(Frame()), 0.3) << i;
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_EQ(Rms(Frame()), 0.0);
}

TEST_F(SoundTest, SlowMotionHalvesTheMusicFrequencyAndKeepsItsPitch) {
  WriteTone(sounds + "m440.wav", 440.0, 2.0);
  WriteTone(sounds + "m660.wav", 660.0, 2.0);
  S().LoadBGM("m440.wav");
  S().LoadBGM("m660.wav");
  S().PlayBGM("m440.wav", 1.0f, 1.0f);
  for (int i = 0; i < 70; ++i) Frame();
  const audio::VoiceHandle music = S().musicChannel;
  GameTime.timeScale = 0.1f;
  Frame();
  float hz = 0.0f;
  ASSERT_TRUE(M().GetFrequency(music, hz));
  EXPECT_EQ(hz, 24000.0f);
  const int shifter = S().pitchShifter;
  EXPECT_TRUE(M().EffectOn(music, shifter));
  for (int i = 0; i < 20; ++i) Frame();  // well past the crossfade into the shifter
  std::vector<float> slow;
  for (int i = 0; i < 12; ++i) {
    std::vector<float> f = Frame();
    slow.insert(slow.end(), f.begin(), f.end());
  }
  EXPECT_NEAR(MeasureHz(slow) / 440.0, 1.0, 0.02);
  GameTime.timeScale = 1.0f;
  Frame();
  ASSERT_TRUE(M().GetFrequency(music, hz));
  EXPECT_EQ(hz, 48000.0f);
  EXPECT_FALSE(M().EffectOn(music, shifter));
  EXPECT_NEAR(MeasureHz(PullFrames(Platform(), 9600)), 440.0, 1.0);

  // A second slow-motion period reuses the one shifter; a track that starts
  // during it is slowed too and gets its own frequency back, never another's.
  GameTime.timeScale = 0.1f;
  Frame();
  EXPECT_EQ(S().pitchShifter, shifter);
  S().PlayBGM("m660.wav", 1.0f, 1.0f);
  for (int i = 0; i < 70; ++i) Frame();
  const audio::VoiceHandle second = S().musicChannel;
  ASSERT_NE(second, music);
  ASSERT_TRUE(M().GetFrequency(second, hz));
  EXPECT_EQ(hz, 24000.0f);
  EXPECT_TRUE(M().EffectOn(second, shifter));
  GameTime.timeScale = 1.0f;
  Frame();
  ASSERT_TRUE(M().GetFrequency(second, hz));
  EXPECT_EQ(hz, 48000.0f);
}

// Slow motion switched on and off under a playing track, a clip and a
// stream: every output frame from before the switch to after the return,
// none skipped.
TEST_F(SoundTest, SlowMotionComesAndGoesWithoutAGapOrAStep) {
  auto tone = [](double t) { return 0.5 * std::sin(2 * kPi * 440.0 * t); };
  WriteWav(sounds + "m440.wav", 2.0, 48000, [&](double t, uint32_t) { return tone(t); });
  WriteOgg(sounds + "m440.ogg", 2.0, tone);
  // The tone's own largest step from one sample to the next.
  const double ownStep = 0.5 * 2.0 * kPi * 440.0 / 48000.0;
  for (const char* track : {"m440.wav", "m440.ogg"}) {
    SCOPED_TRACE(track);
    S().LoadBGM(track);
    S().PlayBGM(track, 1.0f, 1.0f);
    for (int i = 0; i < 70; ++i) Frame();  // faded in fully
    std::vector<float> heard;
    auto record = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        std::vector<float> f = Frame();
        heard.insert(heard.end(), f.begin(), f.end());
      }
    };
    record(10);
    GameTime.timeScale = 0.1f;
    record(60);
    GameTime.timeScale = 1.0f;
    record(30);
    size_t quiet = 0, longestQuiet = 0;
    double largestStep = 0.0;
    for (size_t i = 0; i < heard.size(); ++i) {
      quiet = std::fabs(heard[i]) < 0.01f ? quiet + 1 : 0;
      longestQuiet = std::max(longestQuiet, quiet);
      if (i > 0) largestStep = std::max(largestStep, std::fabs(double(heard[i]) - heard[i - 1]));
    }
    EXPECT_LE(longestQuiet, 48u);  // 1 ms
    EXPECT_LE(largestStep, ownStep * 1.1) << ownStep;
    // The pitch holds through all three stretches.
    const auto stretch = [&](int from, int to) {
      return std::vector<float>(heard.begin() + from * kFrameSamples, heard.begin() + to * kFrameSamples);
    };
    EXPECT_NEAR(MeasureHz(stretch(0, 10)), 440.0, 1.0);
    EXPECT_NEAR(MeasureHz(stretch(10, 70)), 440.0, 6.0);
    EXPECT_NEAR(MeasureHz(stretch(70, 100)), 440.0, 1.0);
    S().StopBGM();
    for (int i = 0; i < 70; ++i) Frame();
  }
}

TEST_F(SoundTest, EffectsKeepTheirSpeedInSlowMotion) {
  WriteTone(sounds + "fx.wav", 440.0, 1.0);
  S().LoadSFX("fx.wav");
  GameTime.timeScale = 0.1f;
  Frame();
  audio::VoiceHandle v = PlaySFX("fx.wav", 1.0f, 1.0f);
  Frame();
  float hz = 0.0f;
  ASSERT_TRUE(M().GetFrequency(v, hz));
  EXPECT_NEAR(hz, 48000.0f * 1.0594631f, 1.0f);
  EXPECT_NEAR(MeasureHz(PullFrames(Platform(), 9600)) / 440.0, 1.0594631, 0.001);
}

// The mix itself (what the audio thread runs) through music that starts,
// loops, slows and stops, effects that end by themselves or are stopped or
// taken over: no allocation and no free, so no file is opened, decoded into
// a new buffer or closed there.
TEST_F(SoundTest, TheMixAllocatesAndFreesNothing) {
#ifndef MW_COUNT_ALLOCATIONS
  GTEST_SKIP() << "counts allocations through the address sanitizer's hooks";
#else
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
  ASSERT_TRUE(installed);
  WriteTone(sounds + "blip.wav", 800.0, 0.01);
  WriteTone(sounds + "hum.wav", 200.0, 1.0);
  WriteOgg(sounds + "loop.ogg", 0.3, [](double t) { return 0.4 * std::sin(2 * kPi * 330.0 * t); });
  S().LoadSFX("blip.wav");
  S().LoadSFX("hum.wav");
  S().LoadBGM("loop.ogg");
  std::vector<float> out(2 * 4096);
  auto mix = [&](int blocks) {
    for (int i = 0; i < blocks; ++i) {
      counting = true;
      M().Mix(out.data(), 800);
      counting = false;
    }
  };
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    allocations = 0;
    frees = 0;
    S().PlayBGM("loop.ogg", 1.0f, 1.0f);
    S().Update();
    for (int i = 0; i < 120; ++i) PlaySFX(i % 3 ? "blip.wav" : "hum.wav", 0.01f, 1.0f);
    mix(30);  // blips end, the stream loops
    GameTime.timeScale = 0.1f;
    S().Update();
    mix(30);
    GameTime.timeScale = 1.0f;
    S().Update();
    mix(5);
    M().StopGroup(S().GroupOf(0));
    M().Stop(S().musicChannel);
    S().musicChannel = {};
    S().currentMusicPath.clear();
    mix(5);
    S().Update();
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(frees.load(), 0);
  }
  EXPECT_EQ(M().RetiredResources(), 0u);  // freed by the game thread instead
#endif
}

TEST_F(SoundTest, AStreamLoopsWithoutAGap) {
  const std::string path = sounds + "bgm_win.ogg";
  std::string error;
  std::vector<unsigned char> bytes;
  ASSERT_TRUE(audio::ReadFileBytes(path, bytes, error)) << error;
  auto decoder = audio::OggStream::Open(bytes, error);
  ASSERT_TRUE(decoder) << error;
  std::vector<float> whole, chunk(2 * 4096);
  for (int got; (got = decoder->Read(chunk.data(), 4096, false)) > 0;) {
    whole.insert(whole.end(), chunk.begin(), chunk.begin() + 2 * got);
  }
  const size_t length = whole.size() / 2;
  ASSERT_GT(length, 48000u);
  audio::SoundPtr sound = M().Load(path, true, error);
  ASSERT_TRUE(sound && sound->stream) << error;
  audio::VoiceHandle v = M().Play(sound, 0, false);
  M().SetFrequency(v, 48000.0f);  // one source frame per output frame
  std::vector<float> out;
  while (out.size() < 2 * (length + 20000)) {
    M().Update();  // the game thread's frame: decodes ahead
    std::vector<float> part = Platform().PullAudio(4800);
    out.insert(out.end(), part.begin(), part.end());
  }
  size_t mismatches = 0;
  for (size_t n = length - 10000; n < length + 10000; ++n) {
    const float expected = std::clamp(whole[2 * (n % length)], -1.0f, 1.0f);
    if (std::fabs(out[2 * n] - expected) > 1e-6f) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0u);
}

}  // namespace
