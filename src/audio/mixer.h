// The mixer: our sound layer under the sound system.
//
// Owns: 100 voices, the master group with its child groups, the pitch-shift
// effects, the decoded streams of the music voices, and the audio device's
// callback (opened through the platform).
// Calls: platform (OpenAudio, LoadWav), libvorbisfile, SoundTouch.
// Called by: SoundSystem on the game thread; the platform's audio thread
// pulls Mix through the callback (the scripted platform's PullAudio in tests).
//
// Threads: every call but Mix belongs to the game thread, which keeps its own
// view of each voice and sends what changes as commands. The game thread
// owns every sound and stream a voice plays and does all file work,
// decoding and allocation: a streaming voice reads from a ring of frames the
// game thread decodes ahead into once a frame (Update). Mix only mixes what
// is ready: it applies the pending commands, reads clips and rings, and runs
// the pitch shifters; it opens, decodes, allocates and frees nothing. What a
// voice stops using is freed by the game thread once the audio side has
// applied the command that let it go (commands carry sequence numbers).
// Commands are also applied by Update whenever the audio thread is not
// mixing, so without a device, or with one that never pulls, nothing piles up.
//
// Voices are addressed by handles carrying the voice's generation: once the
// voice is stopped, ends or is reused, the handle is stale and every call on
// it does nothing (queries answer false).
//
// Sections: handles; Mixer (device, groups, sounds and voices, effects,
// per-frame work, counts); private state by thread.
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
class OggStream;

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
  static constexpr int kMaxEffects = 8;
  static constexpr int kMasterGroup = 0;
  // Mix works through its output in blocks of at most this many frames.
  static constexpr int kBlockFrames = 1024;
  // Frames over which a voice crossfades when an effect comes on or off
  // (20 ms at 48 kHz), so the switch never steps or falls silent.
  static constexpr int kFadeFrames = 960;
  // Frames a streaming voice's ring holds (1.4 s at 48 kHz): how long the
  // game thread may stall before the music runs dry.
  static constexpr int64_t kRingFrames = int64_t(1) << 16;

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
  // `warning` says why a file loaded only in part.
  SoundPtr Load(const std::string& path, bool stream, std::string& error, std::string& warning) const;
  // A null handle when the sound is null or a stream fails to open. When all
  // voices play, the one started longest ago that is not kept is taken; with
  // every voice kept, nothing plays.
  VoiceHandle Play(const SoundPtr& sound, int group, bool paused, std::string* error = nullptr);
  // A kept voice is never taken for another sound (the music).
  void Keep(const VoiceHandle& voice);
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
  // A pitch shifter owned by the mixer; the id stays valid until the mixer
  // goes. -1 when all are made.
  int CreatePitchShift(float pitch);
  void SetEffectPitch(int effect, float pitch);
  // An effect sits on at most one voice; attaching moves it there. A voice
  // that has been heard crossfades into and out of its effect over
  // kFadeFrames, and the shifter is fed ahead so its output starts at once.
  void AttachEffect(const VoiceHandle& voice, int effect);
  void DetachEffect(const VoiceHandle& voice, int effect);
  bool EffectOn(const VoiceHandle& voice, int effect) const;

  // While a Batch lives, the commands sent reach the audio thread together
  // (a frequency change and the effect that goes with it).
  class Batch {
   public:
    explicit Batch(Mixer& mixer);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Mixer& mixer_;
  };

  // Per frame on the game thread: notes the voices that ended by themselves,
  // applies the pending commands unless the audio thread is mixing, frees
  // what the audio side has let go of, and decodes ahead for streaming voices.
  void Update();

  // --- counts, for diagnostics and tests -------------------------------------
  size_t PendingCommands() const;
  // Sounds and streams let go of by voices, not yet freed.
  size_t RetiredResources() const { return retired_.size(); }
  // Frames of the ring decoded and not yet played, for a streaming voice.
  int64_t BufferedFrames(const VoiceHandle& voice) const;

 private:
  struct Command;
  struct Voice;
  struct Reader;
  struct StreamRing;
  struct StreamFeed;
  struct SlotView {
    uint32_t generation = 0;
    bool inUse = false;
    bool kept = false;
    bool paused = false;
    float volume = 1.0f;
    float frequency = 0.0f;
    int group = kMasterGroup;
    int effect = -1;
    uint64_t startOrder = 0;
    SoundPtr sound;                     // what the voice plays, owned here
    std::unique_ptr<StreamFeed> feed;   // a stream's decoder and ring
  };
  struct GroupView {
    bool used = false;
    bool paused = false;
    float volume = 1.0f;
  };
  struct Retired {
    uint64_t seq = 0;  // freed once the audio side has applied this command
    SoundPtr sound;
    std::unique_ptr<StreamFeed> feed;
  };

  bool Alive(const VoiceHandle& voice) const;
  uint64_t Send(Command& command);
  template <typename Fill>
  void SendToVoice(int kind, const VoiceHandle& voice, Fill fill);
  void CollectEnded();
  void Retire(SlotView& view, uint64_t seq);
  void FreeRetired();
  void FeedStream(StreamFeed& feed, int64_t budgetFrames);

  // Audio side (the audio thread, or the game thread holding mixMutex_).
  void ApplyCommands();
  void MixVoice(int slot, float* out, int frames);
  void BeginTransition(Voice& voice);
  int RenderSource(Voice& voice, Reader& reader, float* dst, int frames, float gain, bool& ended);
  int RenderPath(Voice& voice, Reader& reader, int effect, float* dst, int frames, bool& ended);
  void EndVoice(int slot);

  const int rate_;
  bool open_ = false;
  bool deviceReal_ = false;

  // Game thread.
  std::array<SlotView, kVoices> views_;
  std::array<GroupView, kMaxGroups> groupViews_;
  uint64_t playCounter_ = 0;
  std::vector<std::unique_ptr<PitchShift>> effectStore_;
  std::vector<Retired> retired_;
  uint64_t sentSeq_ = 0;
  int batchDepth_ = 0;
  std::unique_lock<std::mutex> batchLock_;

  // Shared.
  mutable std::mutex commandMutex_;
  std::vector<Command> pending_;
  std::array<std::atomic<uint32_t>, kVoices> ended_;
  std::atomic<uint64_t> appliedSeq_{0};
  std::mutex mixMutex_;  // held by whoever works on the audio side

  // Audio side.
  std::vector<Command> applying_;
  std::vector<std::unique_ptr<Voice>> voices_;
  struct GroupState {
    bool paused = false;
    float volume = 1.0f;
  };
  std::array<GroupState, kMaxGroups> groups_;
  std::array<PitchShift*, kMaxEffects> effects_{};
  std::vector<float> pathA_, pathB_, feed_;
};

}  // namespace audio
