// Mixing cost: one second of 48 kHz stereo output with 32 and 100 voices of
// the game's own effect clips, ours beside SDL_mixer mixing the same clips,
// and the cost of slow motion's pitch shift on the music.
//
// Every voice loops its clip, so the voice count holds for the whole second.
// Ours is timed calling the mixer directly. SDL_mixer can only mix on its own
// audio thread (here SDL's dummy driver, which paces in real time), so its
// time is that thread's CPU time, summed in the post-mix hook over 48000
// frames; that includes SDL's small per-buffer bookkeeping.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <atomic>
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
const char* const kClips[] = {"jump.wav",  "land.wav",      "dash.wav",  "hit.wav",    "hurt.wav",
                              "death.wav", "explosion.wav", "laser.wav", "pickup.wav", "door.wav",
                              "saw.wav",   "drone.wav",     "platform_break.wav", "laser_charge.wav"};

std::string SoundPath(const std::string& name) {
  return std::string(MARROWIN_SOURCE_DIR) + "/Resources/Sounds/" + name;
}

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
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) mixer.Mix(out.data(), std::min(kBlock, kRate - done));
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["voices"] = voices;
  state.counters["per_voice"] =
      benchmark::Counter(voices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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
  std::vector<float> out(2 * kBlock);
  for (auto _ : state) {
    for (int done = 0; done < kRate; done += kBlock) mixer.Mix(out.data(), std::min(kBlock, kRate - done));
    benchmark::DoNotOptimize(out.data());
  }
}

// --- SDL_mixer --------------------------------------------------------------

std::atomic<long long> g_threadNs{0};
std::atomic<long long> g_frames{0};
std::atomic<long long> g_lastCpu{-1};

long long ThreadCpuNs() {
  timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void PostMix(void*, Uint8*, int bytes) {
  const long long now = ThreadCpuNs();
  const long long last = g_lastCpu.exchange(now);
  if (last >= 0) {
    g_threadNs += now - last;
    g_frames += bytes / static_cast<int>(2 * sizeof(float));
  }
}

bool OpenSdlMixer() {
  static bool open = false;
  if (open) return true;
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBlock, nullptr, 0) != 0) return false;
  Mix_AllocateChannels(audio::Mixer::kVoices);
  Mix_SetPostMix(PostMix, nullptr);
  open = true;
  return true;
}

void SdlMixerMix(benchmark::State& state, int voices) {
  if (!OpenSdlMixer()) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  static std::vector<Mix_Chunk*> chunks;
  if (chunks.empty()) {
    for (const char* name : kClips) {
      Mix_Chunk* c = Mix_LoadWAV(SoundPath(name).c_str());
      if (!c) {
        state.SkipWithError(Mix_GetError());
        return;
      }
      chunks.push_back(c);
    }
  }
  for (int i = 0; i < voices; ++i) {
    Mix_Volume(i, MIX_MAX_VOLUME / 10);
    Mix_PlayChannel(i, chunks[i % chunks.size()], -1);
  }
  for (auto _ : state) {
    g_lastCpu = -1;
    g_threadNs = 0;
    g_frames = 0;
    while (g_frames.load() < kRate) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Scaled to exactly one second of output.
    state.SetIterationTime(static_cast<double>(g_threadNs.load()) * 1e-9 * kRate / g_frames.load());
  }
  Mix_HaltChannel(-1);
  state.counters["voices"] = voices;
  state.counters["per_voice"] =
      benchmark::Counter(voices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

const bool registered = [] {
  for (int voices : {32, 100}) {
    const std::string n = std::to_string(voices);
    benchmark::RegisterBenchmark(("ours/mix/" + n).c_str(), OursMix, voices, 0.0f)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ours/mix_semitone/" + n).c_str(), OursMix, voices, 1.0f)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("sdl_mixer/mix/" + n).c_str(), SdlMixerMix, voices)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("ours/music/1", OursMusic, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ours/music_pitchshift/1", OursMusic, true)->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace
