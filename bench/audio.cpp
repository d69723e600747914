// Mixing cost: one second of 48 kHz stereo output with 32 and 100 voices of
// the game's own effect clips, ours beside SDL_mixer mixing the same clips,
// and the cost of slow motion's pitch shift on the music.
//
// Both sides are timed the same way: each mixes on the audio thread of SDL's
// dummy driver (which paces in real time, 1024 frames a callback), and the
// time is that thread's CPU time from the end of one mix to the end of the
// next, summed until a second of output has been mixed and scaled to exactly
// 48000 frames. That includes SDL's own per-buffer work on the thread, the
// same for both. Every voice loops its clip, so the voice count holds for the
// whole second.
//
// Cases: mix (every clip at its recorded rate, the work SDL_mixer does; 0
// voices is the floor both stand on),
// mix_semitone (ours with every voice a semitone up, as the game plays its
// effects: resampled), music and music_pitchshift (one streamed track, plain
// and through slow motion's shifter at half speed).
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "audio/sound_system.h"
#include "platform/scripted_platform.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 1024;
constexpr int kIterations = 5;
const char* const kClips[] = {"jump.wav",  "land.wav",      "dash.wav",  "hit.wav",    "hurt.wav",
                              "death.wav", "explosion.wav", "laser.wav", "pickup.wav", "door.wav",
                              "saw.wav",   "drone.wav",     "platform_break.wav", "laser_charge.wav"};

std::string SoundPath(const std::string& name) {
  return std::string(MARROWIN_SOURCE_DIR) + "/Resources/Sounds/" + name;
}

// --- the audio thread's clock, the same for both sides ----------------------

std::atomic<long long> g_threadNs{0};
std::atomic<long long> g_frames{0};
std::atomic<long long> g_lastCpu{-1};

long long ThreadCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// Called on the audio thread at the end of every mix.
void PostMix(void*, Uint8*, int bytes) {
  const long long now = ThreadCpuNs();
  const long long last = g_lastCpu.exchange(now);
  if (last >= 0) {
    g_threadNs += now - last;
    g_frames += bytes / static_cast<int>(2 * sizeof(float));
  }
}

// One iteration: the audio thread's CPU time for a second of output.
void TimeOneSecond(benchmark::State& state) {
  for (auto _ : state) {
    g_lastCpu = -1;
    g_threadNs = 0;
    g_frames = 0;
    while (g_frames.load() < kRate) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    state.SetIterationTime(static_cast<double>(g_threadNs.load()) * 1e-9 * kRate / g_frames.load());
  }
}

bool InitDummyAudio() {
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

void PerVoice(benchmark::State& state, int voices) {
  state.counters["voices"] = voices;
  if (voices == 0) return;
  state.counters["per_voice"] =
      benchmark::Counter(voices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- ours ---------------------------------------------------------------------

void EnsurePlatform() {
  if (!platform::Installed()) platform::Install(std::make_unique<platform::ScriptedPlatform>());
}

// Our clips, made to loop.
const std::vector<audio::SoundPtr>& OurClips(audio::Mixer& mixer) {
  static std::vector<audio::SoundPtr> clips;
  if (clips.empty()) {
    for (const char* name : kClips) {
      std::string error;
      audio::SoundPtr s = mixer.Load(SoundPath(name), false, error);
      if (!s) {
        std::fprintf(stderr, "bench_audio: %s: %s\n", name, error.c_str());
        std::exit(1);
      }
      auto looping = std::make_shared<audio::Sound>(*s);
      looping->loop = true;
      clips.push_back(looping);
    }
  }
  return clips;
}

void OurCallback(void* user, Uint8* stream, int bytes) {
  static_cast<audio::Mixer*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
  PostMix(nullptr, stream, bytes);
}

// Runs the mixer on the dummy driver's audio thread while the state times it.
void TimeOurs(benchmark::State& state, audio::Mixer& mixer) {
  if (!InitDummyAudio()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = kBlock;
  want.callback = &OurCallback;
  want.userdata = &mixer;
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  // The game thread's part runs beside it, as in the game: once a frame
  // (decoding the music ahead), on its own thread and clock.
  std::atomic<bool> running{true};
  std::thread game([&] {
    while (running) {
      mixer.Update();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  });
  SDL_PauseAudioDevice(device, 0);
  TimeOneSecond(state);
  running = false;
  game.join();
  SDL_CloseAudioDevice(device);
}

void OursMix(benchmark::State& state, int voices, float semitones) {
  EnsurePlatform();
  audio::Mixer mixer(kRate);
  const int group = mixer.CreateGroup();
  const auto& clips = OurClips(mixer);
  for (int i = 0; i < voices; ++i) {
    audio::VoiceHandle v = mixer.Play(clips[i % clips.size()], group, false);
    mixer.SetVolume(v, 0.1f);
    float hz = 0.0f;
    mixer.GetFrequency(v, hz);
    mixer.SetFrequency(v, PitchBySemitones(hz, semitones));
  }
  TimeOurs(state, mixer);
  PerVoice(state, voices);
}

void OursMusic(benchmark::State& state, bool shifted) {
  EnsurePlatform();
  audio::Mixer mixer(kRate);
  std::string error;
  audio::SoundPtr music = mixer.Load(SoundPath("bgm_normal.ogg"), true, error);
  if (!music) {
    state.SkipWithError(error.c_str());
    return;
  }
  audio::VoiceHandle v = mixer.Play(music, 0, false);
  if (shifted) {
    float hz = 0.0f;
    mixer.GetFrequency(v, hz);
    mixer.SetFrequency(v, hz * 0.5f);
    mixer.AttachEffect(v, mixer.CreatePitchShift(2.0f));
  }
  for (int i = 0; i < 8; ++i) mixer.Update();  // the ring decoded full before the clock starts
  TimeOurs(state, mixer);
}

// --- SDL_mixer ----------------------------------------------------------------

void SdlMixerMix(benchmark::State& state, int voices) {
  if (!InitDummyAudio() || Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBlock, nullptr, 0) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  Mix_AllocateChannels(audio::Mixer::kVoices);
  std::vector<Mix_Chunk*> chunks;
  for (const char* name : kClips) {
    Mix_Chunk* c = Mix_LoadWAV(SoundPath(name).c_str());
    if (!c) {
      state.SkipWithError(Mix_GetError());
      Mix_CloseAudio();
      return;
    }
    chunks.push_back(c);
  }
  Mix_SetPostMix(PostMix, nullptr);
  for (int i = 0; i < voices; ++i) {
    Mix_Volume(i, MIX_MAX_VOLUME / 10);
    Mix_PlayChannel(i, chunks[i % chunks.size()], -1);
  }
  TimeOneSecond(state);
  Mix_HaltChannel(-1);
  Mix_SetPostMix(nullptr, nullptr);
  for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
  Mix_CloseAudio();
  PerVoice(state, voices);
}

const bool registered = [] {
  auto timed = [](benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(kIterations)->Unit(benchmark::kMillisecond);
  };
  // 0 voices: what the driver's thread and each mixer's per-buffer work cost
  // with nothing to mix (part of every other row).
  for (int voices : {0, 32, 100}) {
    const std::string n = std::to_string(voices);
    timed(benchmark::RegisterBenchmark(("ours/mix/" + n).c_str(), OursMix, voices, 0.0f));
    timed(benchmark::RegisterBenchmark(("sdl_mixer/mix/" + n).c_str(), SdlMixerMix, voices));
    if (voices > 0) timed(benchmark::RegisterBenchmark(("ours/mix_semitone/" + n).c_str(), OursMix, voices, 1.0f));
  }
  timed(benchmark::RegisterBenchmark("ours/music/1", OursMusic, false));
  timed(benchmark::RegisterBenchmark("ours/music_pitchshift/1", OursMusic, true));
  return true;
}();

}  // namespace
