#include "audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "audio/pitch_shift.h"
#include "platform/platform.h"

namespace audio {

namespace {
// Frames a shifter is fed at a time, ahead of what is taken out of it.
constexpr int kFeedFrames = 512;
// A shifter being primed is fed at most this much in one block (its start-up
// needs about 5,300 frames).
constexpr int kPrimeLimitFrames = 32768;
// Frames decoded into a new stream's ring before it plays, and at most per
// frame after that (the ring fills over a few frames).
constexpr int64_t kFirstFillFrames = 8192;
constexpr int64_t kFrameFillFrames = 16384;
}  // namespace

// What the game thread tells the audio side. Plain data: the sound, ring and
// shifter it names are owned by the game thread and outlive the command.
struct Mixer::Command {
  enum Kind {
    kPlay, kStop, kVolume, kFrequency, kPause, kGroupPause, kGroupVolume, kGroupStop,
    kAddEffect, kEffectPitch, kAttach, kDetach,
  };
  Kind kind = kStop;
  uint64_t seq = 0;
  int slot = -1;
  uint32_t generation = 0;
  int group = 0;
  int effect = -1;
  float value = 0.0f;
  bool flag = false;
  const Sound* sound = nullptr;
  StreamRing* ring = nullptr;
  PitchShift* shifter = nullptr;
};

// Frames decoded ahead for one streaming voice, by absolute frame number
// (the decoder loops, so the numbers keep rising). Single producer (the game
// thread writes frames, then `written`), single consumer (the audio side
// reads frames below `written`, and says through `keepFrom` which frames it
// may still read, so the game thread never overwrites them).
struct Mixer::StreamRing {
  std::vector<float> frames = std::vector<float>(2 * kRingFrames, 0.0f);
  std::atomic<int64_t> written{0};
  std::atomic<int64_t> end{-1};  // frame count at which the stream ended; -1 while it goes on
  std::atomic<int64_t> keepFrom{0};
  const float* Frame(int64_t i) const { return frames.data() + 2 * (i & (kRingFrames - 1)); }
};

struct Mixer::StreamFeed {
  std::unique_ptr<OggStream> decoder;
  StreamRing ring;
  bool loop = false;
  bool over = false;
};

// A read position in a sound: a whole frame and the fraction towards the
// next, advanced by `step` source frames per output frame. The output is the
// straight line between the two frames, so at a step of 1 it is the sound's
// own samples.
struct Mixer::Reader {
  int64_t idx = 0;
  double frac = 0.0;
  double step = 1.0;
  double Position() const { return static_cast<double>(idx) + frac; }
  void SetPosition(double p) {
    idx = static_cast<int64_t>(std::floor(p));
    frac = p - static_cast<double>(idx);
  }
  void Advance() {
    frac += step;
    const int64_t whole = static_cast<int64_t>(frac);
    frac -= static_cast<double>(whole);
    idx += whole;
  }
};

// A voice as the audio side plays it.
struct Mixer::Voice {
  bool active = false;
  uint32_t generation = 0;
  const Sound* sound = nullptr;
  StreamRing* ring = nullptr;  // set for a stream: frames come from here
  bool loop = false;
  Reader main;
  float volume = 1.0f;
  bool paused = false;
  int group = 0;
  int effect = -1;
  // What the last mixed block did: a change of effect since then starts a
  // crossfade from it.
  bool heardAny = false;
  int mixedEffect = -1;
  double mixedStep = 1.0;
  // The source position the listener has reached; behind `main` while a
  // shifter holds frames it has been fed.
  double heard = 0.0;
  // A crossfade under way: the path left (its reader and effect) fades out
  // over the frames left.
  int fadeLeft = 0;
  Reader old;
  int oldEffect = -1;
};

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {
  for (auto& e : ended_) e.store(0);
  voices_.reserve(kVoices);
  for (int i = 0; i < kVoices; ++i) voices_.push_back(std::make_unique<Voice>());
  groupViews_[kMasterGroup].used = true;
  pending_.reserve(256);
  applying_.reserve(256);
  pathA_.assign(2 * kBlockFrames, 0.0f);
  pathB_.assign(2 * kBlockFrames, 0.0f);
  feed_.assign(2 * kFeedFrames, 0.0f);
}

Mixer::~Mixer() { Close(); }

bool Mixer::Open(bool realDevice) {
  Close();
  if (!platform::Installed()) return false;
  platform::AudioSpec wanted;
  wanted.sampleRate = rate_;
  wanted.channels = 2;
  wanted.real = realDevice;
  platform::AudioSpec got;
  open_ = platform::Current().OpenAudio(
      wanted, [this](float* frames, int frameCount) { Mix(frames, frameCount); }, got);
  deviceReal_ = open_ && got.real;
  return open_;
}

void Mixer::Close() {
  if (open_ && platform::Installed()) platform::Current().CloseAudio();
  open_ = false;
  deviceReal_ = false;
}

// --- game thread -----------------------------------------------------------

uint64_t Mixer::Send(Command& command) {
  command.seq = ++sentSeq_;
  if (batchDepth_ > 0) {
    pending_.push_back(command);
  } else {
    std::lock_guard<std::mutex> lock(commandMutex_);
    pending_.push_back(command);
  }
  return command.seq;
}

Mixer::Batch::Batch(Mixer& mixer) : mixer_(mixer) {
  if (mixer_.batchDepth_++ == 0) mixer_.batchLock_ = std::unique_lock<std::mutex>(mixer_.commandMutex_);
}

Mixer::Batch::~Batch() {
  if (--mixer_.batchDepth_ == 0) mixer_.batchLock_.unlock();
}

bool Mixer::Alive(const VoiceHandle& voice) const {
  if (voice.slot < 0 || voice.slot >= kVoices) return false;
  const SlotView& v = views_[voice.slot];
  return v.inUse && v.generation == voice.generation &&
         ended_[voice.slot].load(std::memory_order_acquire) != voice.generation;
}

void Mixer::Retire(SlotView& view, uint64_t seq) {
  if (view.sound || view.feed) retired_.push_back(Retired{seq, std::move(view.sound), std::move(view.feed)});
  view.sound.reset();
  view.feed.reset();
}

void Mixer::CollectEnded() {
  for (int i = 0; i < kVoices; ++i) {
    SlotView& v = views_[i];
    if (v.inUse && ended_[i].load(std::memory_order_acquire) == v.generation) {
      // Ended on the audio side, which has dropped its pointers to it.
      v.inUse = false;
      Retire(v, 0);
    }
  }
}

void Mixer::FreeRetired() {
  const uint64_t applied = appliedSeq_.load(std::memory_order_acquire);
  retired_.erase(std::remove_if(retired_.begin(), retired_.end(),
                                [applied](const Retired& r) { return r.seq <= applied; }),
                 retired_.end());
}

void Mixer::FeedStream(StreamFeed& feed, int64_t budgetFrames) {
  StreamRing& ring = feed.ring;
  if (feed.over) return;
  int64_t written = ring.written.load(std::memory_order_relaxed);
  const int64_t keep = ring.keepFrom.load(std::memory_order_acquire);
  int64_t room = std::min(kRingFrames - (written - keep), budgetFrames);
  while (room > 0) {
    // Up to the ring's wrap, in one piece.
    const int64_t at = written & (kRingFrames - 1);
    const int want = static_cast<int>(std::min(room, kRingFrames - at));
    const int got = feed.decoder->Read(ring.frames.data() + 2 * at, want, feed.loop);
    if (got <= 0) {
      feed.over = true;
      ring.end.store(written, std::memory_order_release);
      break;
    }
    written += got;
    room -= got;
    ring.written.store(written, std::memory_order_release);
  }
}

int Mixer::CreateGroup() {
  for (int g = 1; g < kMaxGroups; ++g) {
    if (!groupViews_[g].used) {
      groupViews_[g] = GroupView{};
      groupViews_[g].used = true;
      return g;
    }
  }
  return -1;
}

void Mixer::SetGroupPaused(int group, bool paused) {
  if (group < 0 || group >= kMaxGroups || !groupViews_[group].used) return;
  groupViews_[group].paused = paused;
  Command c;
  c.kind = Command::kGroupPause;
  c.group = group;
  c.flag = paused;
  Send(c);
}

bool Mixer::GroupPaused(int group) const {
  return group >= 0 && group < kMaxGroups && groupViews_[group].paused;
}

void Mixer::SetGroupVolume(int group, float volume) {
  if (group < 0 || group >= kMaxGroups || !groupViews_[group].used) return;
  groupViews_[group].volume = volume;
  Command c;
  c.kind = Command::kGroupVolume;
  c.group = group;
  c.value = volume;
  Send(c);
}

void Mixer::StopGroup(int group) {
  if (group < 0 || group >= kMaxGroups) return;
  Command c;
  c.kind = Command::kGroupStop;
  c.group = group;
  const uint64_t seq = Send(c);
  for (SlotView& v : views_) {
    if (v.inUse && (v.group == group || group == kMasterGroup)) {
      v.inUse = false;
      Retire(v, seq);
    }
  }
}

SoundPtr Mixer::Load(const std::string& path, bool stream, std::string& error) const {
  std::string warning;
  return Load(path, stream, error, warning);
}

SoundPtr Mixer::Load(const std::string& path, bool stream, std::string& error, std::string& warning) const {
  return LoadSoundFile(path, stream, rate_, error, warning);
}

VoiceHandle Mixer::Play(const SoundPtr& sound, int group, bool paused, std::string* error) {
  if (!sound) return {};
  if (group < 0 || group >= kMaxGroups || !groupViews_[group].used) group = kMasterGroup;
  std::unique_ptr<StreamFeed> feed;
  if (sound->stream) {
    std::string why;
    feed = std::make_unique<StreamFeed>();
    feed->decoder = OggStream::Open(sound->encoded, why);
    if (!feed->decoder) {
      if (error) *error = why;
      return {};
    }
    feed->loop = sound->loop;
    FeedStream(*feed, kFirstFillFrames);
  }
  int slot = -1;
  for (int pass = 0; pass < 2 && slot < 0; ++pass) {
    if (pass == 1) CollectEnded();  // voices that ended since the frame began
    for (int i = 0; i < kVoices && slot < 0; ++i) {
      if (!views_[i].inUse) slot = i;
    }
  }
  if (slot < 0) {
    // Every voice plays: the one started longest ago gives way, unless kept.
    for (int i = 0; i < kVoices; ++i) {
      if (!views_[i].kept && (slot < 0 || views_[i].startOrder < views_[slot].startOrder)) slot = i;
    }
    if (slot < 0) {
      if (error) *error = "every voice is taken";
      return {};
    }
  }
  SlotView& v = views_[slot];
  Command c;
  c.kind = Command::kPlay;
  c.slot = slot;
  c.generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
  c.group = group;
  c.flag = paused;
  c.sound = sound.get();
  c.ring = feed ? &feed->ring : nullptr;
  const uint64_t seq = Send(c);
  Retire(v, seq);  // a voice taken over lets its sound go with this command
  v.generation = c.generation;
  v.inUse = true;
  v.kept = false;
  v.paused = paused;
  v.volume = 1.0f;
  v.frequency = static_cast<float>(sound->sampleRate);
  v.group = group;
  v.effect = -1;
  v.startOrder = ++playCounter_;
  v.sound = sound;
  v.feed = std::move(feed);
  return VoiceHandle{slot, v.generation};
}

void Mixer::Keep(const VoiceHandle& voice) {
  if (Alive(voice)) views_[voice.slot].kept = true;
}

bool Mixer::IsPlaying(const VoiceHandle& voice) const { return Alive(voice); }

// A command to the voice the handle names, as the audio side must find it:
// its slot and the generation that tells a reused voice.
template <typename Fill>
void Mixer::SendToVoice(int kind, const VoiceHandle& voice, Fill fill) {
  Command c;
  c.kind = static_cast<Command::Kind>(kind);
  c.slot = voice.slot;
  c.generation = voice.generation;
  fill(c);
  Send(c);
}

void Mixer::Stop(const VoiceHandle& voice) {
  if (!Alive(voice)) return;
  SlotView& v = views_[voice.slot];
  v.inUse = false;
  Command c;
  c.kind = Command::kStop;
  c.slot = voice.slot;
  c.generation = voice.generation;
  Retire(v, Send(c));
}

void Mixer::SetVolume(const VoiceHandle& voice, float volume) {
  if (!Alive(voice)) return;
  views_[voice.slot].volume = volume;
  SendToVoice(Command::kVolume, voice, [volume](Command& c) { c.value = volume; });
}

bool Mixer::GetVolume(const VoiceHandle& voice, float& volume) const {
  if (!Alive(voice)) return false;
  volume = views_[voice.slot].volume;
  return true;
}

void Mixer::SetFrequency(const VoiceHandle& voice, float hz) {
  if (!Alive(voice) || !(hz >= 0.0f) || !std::isfinite(hz)) return;
  views_[voice.slot].frequency = hz;
  SendToVoice(Command::kFrequency, voice, [hz](Command& c) { c.value = hz; });
}

bool Mixer::GetFrequency(const VoiceHandle& voice, float& hz) const {
  if (!Alive(voice)) return false;
  hz = views_[voice.slot].frequency;
  return true;
}

void Mixer::SetPaused(const VoiceHandle& voice, bool paused) {
  if (!Alive(voice)) return;
  views_[voice.slot].paused = paused;
  SendToVoice(Command::kPause, voice, [paused](Command& c) { c.flag = paused; });
}

bool Mixer::GetPaused(const VoiceHandle& voice, bool& paused) const {
  if (!Alive(voice)) return false;
  paused = views_[voice.slot].paused;
  return true;
}

int Mixer::PlayingVoices() const {
  int n = 0;
  for (int i = 0; i < kVoices; ++i) {
    if (Alive(VoiceHandle{i, views_[i].generation})) ++n;
  }
  return n;
}

int Mixer::CreatePitchShift(float pitch) {
  if (static_cast<int>(effectStore_.size()) >= kMaxEffects) return -1;
  const int id = static_cast<int>(effectStore_.size());
  effectStore_.push_back(std::make_unique<PitchShift>(rate_));
  effectStore_.back()->SetPitch(pitch);
  Command c;
  c.kind = Command::kAddEffect;
  c.effect = id;
  c.shifter = effectStore_.back().get();
  Send(c);
  return id;
}

void Mixer::SetEffectPitch(int effect, float pitch) {
  if (effect < 0 || effect >= static_cast<int>(effectStore_.size())) return;
  Command c;
  c.kind = Command::kEffectPitch;
  c.effect = effect;
  c.value = pitch;
  Send(c);
}

void Mixer::AttachEffect(const VoiceHandle& voice, int effect) {
  if (!Alive(voice) || effect < 0 || effect >= static_cast<int>(effectStore_.size())) return;
  for (SlotView& v : views_) {
    if (v.effect == effect) v.effect = -1;
  }
  views_[voice.slot].effect = effect;
  SendToVoice(Command::kAttach, voice, [effect](Command& c) { c.effect = effect; });
}

void Mixer::DetachEffect(const VoiceHandle& voice, int effect) {
  if (!Alive(voice) || views_[voice.slot].effect != effect) return;
  views_[voice.slot].effect = -1;
  SendToVoice(Command::kDetach, voice, [effect](Command& c) { c.effect = effect; });
}

bool Mixer::EffectOn(const VoiceHandle& voice, int effect) const {
  return Alive(voice) && effect >= 0 && views_[voice.slot].effect == effect;
}

void Mixer::Update() {
  {
    // When the audio thread is mixing it takes the commands itself.
    std::unique_lock<std::mutex> mix(mixMutex_, std::try_to_lock);
    if (mix.owns_lock()) ApplyCommands();
  }
  CollectEnded();
  FreeRetired();
  for (SlotView& v : views_) {
    if (v.inUse && v.feed) FeedStream(*v.feed, kFrameFillFrames);
  }
}

size_t Mixer::PendingCommands() const {
  std::lock_guard<std::mutex> lock(commandMutex_);
  return pending_.size();
}

int64_t Mixer::BufferedFrames(const VoiceHandle& voice) const {
  if (!Alive(voice) || !views_[voice.slot].feed) return 0;
  const StreamRing& ring = views_[voice.slot].feed->ring;
  return ring.written.load(std::memory_order_acquire) - ring.keepFrom.load(std::memory_order_acquire);
}

// --- audio side --------------------------------------------------------------

void Mixer::EndVoice(int slot) {
  Voice& v = *voices_[slot];
  v.active = false;
  v.sound = nullptr;
  v.ring = nullptr;
  v.effect = -1;
  v.fadeLeft = 0;
  ended_[slot].store(v.generation, std::memory_order_release);
}

void Mixer::ApplyCommands() {
  {
    std::lock_guard<std::mutex> lock(commandMutex_);
    applying_.swap(pending_);
  }
  for (const Command& c : applying_) {
    Voice* v = c.slot >= 0 && c.slot < kVoices ? voices_[c.slot].get() : nullptr;
    const bool mine = v && v->active && v->generation == c.generation;
    switch (c.kind) {
      case Command::kPlay: {
        Voice& n = *v;
        n = Voice{};
        n.active = true;
        n.generation = c.generation;
        n.sound = c.sound;
        n.ring = c.ring;
        n.loop = c.sound->loop;
        n.main.step = static_cast<double>(c.sound->sampleRate) / rate_;
        n.mixedStep = n.main.step;
        n.paused = c.flag;
        n.group = c.group;
        break;
      }
      case Command::kStop:
        if (mine) EndVoice(c.slot);
        break;
      case Command::kVolume:
        if (mine) v->volume = c.value;
        break;
      case Command::kFrequency:
        if (mine) v->main.step = static_cast<double>(c.value) / rate_;
        break;
      case Command::kPause:
        if (mine) v->paused = c.flag;
        break;
      case Command::kGroupPause:
        groups_[c.group].paused = c.flag;
        break;
      case Command::kGroupVolume:
        groups_[c.group].volume = c.value;
        break;
      case Command::kGroupStop:
        for (int i = 0; i < kVoices; ++i) {
          if (voices_[i]->active && (voices_[i]->group == c.group || c.group == kMasterGroup)) EndVoice(i);
        }
        break;
      case Command::kAddEffect:
        effects_[c.effect] = c.shifter;
        break;
      case Command::kEffectPitch:
        if (effects_[c.effect]) effects_[c.effect]->SetPitch(c.value);
        break;
      case Command::kAttach:
        if (!mine || !effects_[c.effect]) break;
        for (auto& other : voices_) {
          if (other->effect == c.effect) other->effect = -1;
        }
        v->effect = c.effect;
        break;
      case Command::kDetach:
        if (mine && v->effect == c.effect) v->effect = -1;
        break;
    }
  }
  if (!applying_.empty()) appliedSeq_.store(applying_.back().seq, std::memory_order_release);
  applying_.clear();
}

namespace {

// Adds `frames` frames of a decoded clip from reader position (idx, frac)
// into dst, times gain. Returns the frames written; fewer when a clip that
// does not loop ends (`ended` set).
template <typename Reader>
int RenderClip(const float* data, int64_t count, bool loop, Reader& r, float* dst, int frames, float g,
               bool& ended) {
  int j = 0;
  while (j < frames) {
    if (r.idx >= count) {
      if (!loop || count == 0) {
        ended = true;
        return j;
      }
      r.idx %= count;
    }
    if (r.step == 1.0 && r.frac == 0.0) {
      // One source frame per output frame: the samples themselves.
      const int run = static_cast<int>(std::min<int64_t>(frames - j, count - r.idx));
      const float* s = data + 2 * r.idx;
      float* o = dst + 2 * j;
      for (int k = 0; k < 2 * run; ++k) o[k] += s[k] * g;
      r.idx += run;
      j += run;
      continue;
    }
    // Frames whose both neighbours lie inside the clip, read without checks.
    int run = 0;
    if (r.idx + 3 < count && r.step > 0.0) {
      const double fit = std::floor(static_cast<double>(count - 3 - r.idx) / r.step);
      run = static_cast<int>(std::min<double>(frames - j, fit));
    }
    if (run > 0) {
      int64_t idx = r.idx;
      double frac = r.frac;
      const double step = r.step;
      float* o = dst + 2 * j;
      for (int k = 0; k < run; ++k) {
        const float f = static_cast<float>(frac);
        const float* s = data + 2 * idx;
        o[2 * k] += (s[0] + (s[2] - s[0]) * f) * g;
        o[2 * k + 1] += (s[1] + (s[3] - s[1]) * f) * g;
        // Whole frames come off one at a time: a compare and a subtraction
        // that the branch predictor keeps off the loop's critical path
        // (a conversion to an integer and back sits on it).
        frac += step;
        while (frac >= 1.0) {
          frac -= 1.0;
          ++idx;
        }
      }
      r.idx = idx;
      r.frac = frac;
      j += run;
      continue;
    }
    // Near the clip's end: the next frame is the first again, or silence.
    const float* s = data + 2 * r.idx;
    const int64_t nextIdx = r.idx + 1;
    float n0 = 0.0f, n1 = 0.0f;
    if (nextIdx < count) {
      n0 = s[2];
      n1 = s[3];
    } else if (loop) {
      n0 = data[0];
      n1 = data[1];
    }
    const float f = static_cast<float>(r.frac);
    dst[2 * j] += (s[0] + (n0 - s[0]) * f) * g;
    dst[2 * j + 1] += (s[1] + (n1 - s[1]) * f) * g;
    r.Advance();
    ++j;
  }
  return j;
}

}  // namespace

int Mixer::RenderSource(Voice& v, Reader& r, float* dst, int frames, float gain, bool& ended) {
  if (!v.ring) {
    return RenderClip(v.sound->samples.data(), static_cast<int64_t>(v.sound->Frames()), v.loop, r, dst, frames,
                      gain, ended);
  }
  // A stream: only frames the game thread has decoded. Short of them the
  // voice waits where it is (silence) until they come.
  StreamRing& ring = *v.ring;
  const int64_t written = ring.written.load(std::memory_order_acquire);
  const int64_t end = ring.end.load(std::memory_order_acquire);
  int j = 0;
  for (; j < frames; ++j) {
    if (end >= 0 && r.idx >= end) {
      ended = true;
      break;
    }
    if (r.idx >= written) break;
    const float* c = ring.Frame(r.idx);
    float n0 = 0.0f, n1 = 0.0f;
    if (r.idx + 1 < written) {
      const float* n = ring.Frame(r.idx + 1);
      n0 = n[0];
      n1 = n[1];
    } else if (!(end >= 0 && r.idx + 1 >= end)) {
      break;  // the next frame is not decoded yet
    }
    const float f = static_cast<float>(r.frac);
    dst[2 * j] += (c[0] + (n0 - c[0]) * f) * gain;
    dst[2 * j + 1] += (c[1] + (n1 - c[1]) * f) * gain;
    r.Advance();
  }
  return j;
}

int Mixer::RenderPath(Voice& v, Reader& r, int effect, float* dst, int frames, bool& ended) {
  std::fill(dst, dst + 2 * frames, 0.0f);
  PitchShift* shifter = effect >= 0 ? effects_[effect] : nullptr;
  if (!shifter) return RenderSource(v, r, dst, frames, 1.0f, ended);
  // Fed ahead of what is taken: a shifter just cleared gets its start-up's
  // worth at once, so its output begins with no gap.
  int fed = 0;
  bool sourceOver = false;
  while (shifter->Ready() < frames && fed < kPrimeLimitFrames) {
    std::fill(feed_.begin(), feed_.end(), 0.0f);
    const int got = RenderSource(v, r, feed_.data(), kFeedFrames, 1.0f, sourceOver);
    shifter->Put(feed_.data(), got);
    fed += got;
    if (sourceOver || got < kFeedFrames) break;  // the end, or a stream not decoded that far
  }
  const int taken = shifter->Take(dst, frames);
  // A sound that does not loop ends once the shifter has given out what it had.
  if (sourceOver && taken < frames && shifter->Ready() == 0) ended = true;
  return taken;
}

void Mixer::BeginTransition(Voice& v) {
  const int from = v.mixedEffect;
  v.mixedEffect = v.effect;
  if (v.effect >= 0 && effects_[v.effect]) effects_[v.effect]->Clear();
  if (!v.heardAny) {
    v.heard = v.main.Position();
    return;
  }
  // The path left keeps sounding while it fades, with its shifter, if no
  // other voice has taken that shifter meanwhile.
  bool canFade = true;
  if (from >= 0) {
    for (const auto& other : voices_) {
      if (other.get() != &v && other->active && (other->effect == from || (other->fadeLeft > 0 && other->oldEffect == from)))
        canFade = false;
    }
  }
  v.old = v.main;
  v.old.step = v.mixedStep;
  v.oldEffect = from;
  v.fadeLeft = canFade ? kFadeFrames : 0;
  // Off the shifter, the voice goes on from what has been heard: the frames
  // the shifter held are played again, unshifted.
  if (from >= 0 && v.effect < 0) v.main.SetPosition(v.heard);
  v.heard = v.main.Position();
}

void Mixer::MixVoice(int slot, float* out, int frames) {
  Voice& v = *voices_[slot];
  const GroupState& master = groups_[kMasterGroup];
  const GroupState& g = groups_[v.group];
  const float gain = v.volume * g.volume * (v.group == kMasterGroup ? 1.0f : master.volume);
  if (v.effect != v.mixedEffect) BeginTransition(v);
  bool ended = false;
  if (v.effect < 0 && v.fadeLeft <= 0) {
    RenderSource(v, v.main, out, frames, gain, ended);
    v.heard = v.main.Position();
  } else {
    const int got = RenderPath(v, v.main, v.effect, pathA_.data(), frames, ended);
    if (v.effect >= 0) {
      v.heard += got * v.main.step;
      if (!v.ring && v.loop && v.sound->Frames() > 0) {
        v.heard = std::fmod(v.heard, static_cast<double>(v.sound->Frames()));
      }
    } else {
      v.heard = v.main.Position();
    }
    const float* a = pathA_.data();
    if (v.fadeLeft > 0) {
      bool oldEnded = false;
      RenderPath(v, v.old, v.oldEffect, pathB_.data(), frames, oldEnded);
      const float* b = pathB_.data();
      const int done = kFadeFrames - v.fadeLeft;
      for (int j = 0; j < frames; ++j) {
        const float w = std::min(1.0f, static_cast<float>(done + j + 1) / kFadeFrames);
        out[2 * j] += (w * a[2 * j] + (1.0f - w) * b[2 * j]) * gain;
        out[2 * j + 1] += (w * a[2 * j + 1] + (1.0f - w) * b[2 * j + 1]) * gain;
      }
      v.fadeLeft = std::max(0, v.fadeLeft - frames);
    } else {
      for (int j = 0; j < 2 * frames; ++j) out[j] += a[j] * gain;
    }
  }
  v.heardAny = true;
  v.mixedStep = v.main.step;
  if (v.ring) {
    // Frames below these positions are never read again.
    double lowest = std::min(v.main.Position(), v.heard);
    if (v.fadeLeft > 0) lowest = std::min(lowest, v.old.Position());
    v.ring->keepFrom.store(std::max<int64_t>(0, static_cast<int64_t>(lowest) - 2), std::memory_order_release);
  }
  if (ended) EndVoice(slot);
}

void Mixer::Mix(float* out, int frameCount) {
  std::lock_guard<std::mutex> lock(mixMutex_);
  ApplyCommands();
  std::fill(out, out + 2 * static_cast<size_t>(frameCount), 0.0f);
  const GroupState& master = groups_[kMasterGroup];
  if (master.paused) return;
  for (int done = 0; done < frameCount; done += kBlockFrames) {
    const int frames = std::min(kBlockFrames, frameCount - done);
    float* block = out + 2 * static_cast<size_t>(done);
    for (int slot = 0; slot < kVoices; ++slot) {
      Voice& v = *voices_[slot];
      if (!v.active || v.paused || groups_[v.group].paused) continue;
      MixVoice(slot, block, frames);
    }
  }
  for (size_t i = 0; i < 2 * static_cast<size_t>(frameCount); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace audio
