// The mixer: our sound layer under the sound system.
//
// Owns: 100 voices, the master group with its child groups, the pitch-shift
// effects, and the audio device's callback (opened through the platform).
// Calls: platform (OpenAudio, LoadWav), libvorbisfile, SoundTouch.
// Called by: SoundSystem on the game thread; the platform's audio thread
// pulls Mix through the callback (the scripted platform's PullAudio in tests).
//
// Threads: every call but Mix belongs to the game thread, which keeps its own
// view of each voice and sends what changes to the audio thread as commands.
// Mix takes the pending commands under a short lock and then mixes and
// decodes with no lock held. A voice that ends by itself tells the game
// thread through an atomic per voice.
//
// Voices are addressed by handles carrying the voice's generation: once the
// voice is stopped, ends or is reused, the handle is stale and every call on
// it does nothing (queries answer false).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/sound_data.h"

namespace audio {

class PitchShift;

struct VoiceHandle {
  int slot = -1;
  uint32_t generation = 0;
  bool IsNull() const { return slot < 0; }
  bool operator==(const VoiceHandle& o) const { return slot == o.slot && generation == o.generation; }
  bool operator!=(const VoiceHandle& o) const { return !(*this == o); }
};

class Mixer {
 public:
  static constexpr int kVoices = 100;
  static constexpr int kMaxGroups = 8;
  static constexpr int kMasterGroup = 0;

  explicit Mixer(int sampleRate = 48000);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Opens the platform's audio output with Mix as its callback. realDevice
  // false asks for no device (the scripted platform still pulls). False when
  // no output at all could be opened; the mixer then runs when pulled.
  bool Open(bool realDevice);
  void Close();
  bool DeviceReal() const { return deviceReal_; }
  int SampleRate() const { return rate_; }

  // Audio thread: adds nothing, writes frameCount stereo frames.
  void Mix(float* out, int frameCount);

  // --- groups -------------------------------------------------------------
  // A new group under the master; -1 when all are taken.
  int CreateGroup();
  void SetGroupPaused(int group, bool paused);
  bool GroupPaused(int group) const;
  void SetGroupVolume(int group, float volume);
  // Stops every voice of the group.
  void StopGroup(int group);

  // --- sounds and voices ----------------------------------------------------
  SoundPtr Load(const std::string& path, bool stream, std::string& error) const;
  // A null handle when the sound is null or a stream fails to open. When all
  // voices play, the one started longest ago is taken.
  VoiceHandle Play(const SoundPtr& sound, int group, bool paused, std::string* error = nullptr);
  bool IsPlaying(const VoiceHandle& voice) const;
  void Stop(const VoiceHandle& voice);
  void SetVolume(const VoiceHandle& voice, float volume);
  bool GetVolume(const VoiceHandle& voice, float& volume) const;
  // Frequency in Hz: the rate the voice reads its sound at (the sound's own
  // rate by default); speed and pitch change together.
  void SetFrequency(const VoiceHandle& voice, float hz);
  bool GetFrequency(const VoiceHandle& voice, float& hz) const;
  void SetPaused(const VoiceHandle& voice, bool paused);
  bool GetPaused(const VoiceHandle& voice, bool& paused) const;
  int PlayingVoices() const;

  // --- effects --------------------------------------------------------------
  // A pitch shifter owned by the mixer; the id stays valid until the mixer goes.
  int CreatePitchShift(float pitch);
  void SetEffectPitch(int effect, float pitch);
  // An effect sits on at most one voice; attaching moves it there (cleared).
  void AttachEffect(const VoiceHandle& voice, int effect);
  void DetachEffect(const VoiceHandle& voice, int effect);
  bool EffectOn(const VoiceHandle& voice, int effect) const;

  // Per frame on the game thread: takes note of voices that ended by themselves.
  void Update();

 private:
  struct Command;
  struct Voice;
  struct SlotView {
    uint32_t generation = 0;
    bool inUse = false;
    bool paused = false;
    float volume = 1.0f;
    float frequency = 0.0f;
    int group = kMasterGroup;
    int effect = -1;
    uint64_t startOrder = 0;
  };
  struct GroupView {
    bool used = false;
    bool paused = false;
    float volume = 1.0f;
  };

  bool Alive(const VoiceHandle& voice) const;
  void Send(Command&& command);
  template <typename Fill>
  void SendToVoice(int kind, const VoiceHandle& voice, Fill fill);
  void ApplyCommands();
  void MixVoice(Voice& voice, float* out, int frames, float gain);
  void EndVoice(int slot);

  const int rate_;
  bool open_ = false;
  bool deviceReal_ = false;

  // Game thread.
  std::array<SlotView, kVoices> views_;
  std::array<GroupView, kMaxGroups> groupViews_;
  uint64_t playCounter_ = 0;
  int effectCount_ = 0;

  // Shared.
  std::mutex commandMutex_;
  std::vector<Command> pending_;
  std::array<std::atomic<uint32_t>, kVoices> ended_;

  // Audio thread.
  std::vector<Command> applying_;
  std::vector<std::unique_ptr<Voice>> voices_;
  struct GroupState {
    bool paused = false;
    float volume = 1.0f;
  };
  std::array<GroupState, kMaxGroups> groups_;
  std::vector<std::unique_ptr<PitchShift>> effects_;
  std::vector<float> scratch_, shifted_;
};

}  // namespace audio
