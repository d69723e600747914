#include "audio/mixer.h"

#include <algorithm>
#include <utility>

#include "audio/pitch_shift.h"
#include "platform/platform.h"

namespace audio {

namespace {
constexpr int kStreamChunkFrames = 4096;
}

struct Mixer::Command {
  enum Kind {
    kPlay, kStop, kVolume, kFrequency, kPause, kGroupPause, kGroupVolume, kGroupStop,
    kAddEffect, kEffectPitch, kAttach, kDetach,
  };
  Kind kind = kStop;
  int slot = -1;
  uint32_t generation = 0;
  int group = 0;
  int effect = -1;
  float value = 0.0f;
  bool flag = false;
  SoundPtr sound;
  std::unique_ptr<OggStream> stream;
  std::unique_ptr<PitchShift> shifter;
};

// A voice as the audio thread plays it: a linear resampler between the
// current and the next frame of its source, which is either the decoded
// clip or the stream's last decoded chunk.
struct Mixer::Voice {
  bool active = false;
  uint32_t generation = 0;
  SoundPtr sound;
  std::unique_ptr<OggStream> stream;
  std::vector<float> chunk;
  const float* data = nullptr;
  size_t count = 0;  // frames in data
  size_t next = 0;   // next frame of data to read
  bool loop = false;
  bool exhausted = false;
  float cur[2] = {0.0f, 0.0f};
  float nxt[2] = {0.0f, 0.0f};
  double frac = 0.0;
  double step = 1.0;
  int sourceRate = 48000;
  float volume = 1.0f;
  bool paused = false;
  int group = 0;
  int effect = -1;

  // The next source frame into nxt; false at the end of a sound that does not loop.
  bool Advance() {
    if (next >= count) {
      if (stream) {
        const int got = stream->Read(chunk.data(), kStreamChunkFrames, loop);
        if (got <= 0) return false;
        data = chunk.data();
        count = static_cast<size_t>(got);
      } else if (!loop || count == 0) {
        return false;
      }
      next = 0;
    }
    nxt[0] = data[2 * next];
    nxt[1] = data[2 * next + 1];
    ++next;
    return true;
  }
};

Mixer::Mixer(int sampleRate) : rate_(sampleRate) {
  for (auto& e : ended_) e.store(0);
  voices_.reserve(kVoices);
  for (int i = 0; i < kVoices; ++i) voices_.push_back(std::make_unique<Voice>());
  groupViews_[kMasterGroup].used = true;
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

void Mixer::Send(Command&& command) {
  std::lock_guard<std::mutex> lock(commandMutex_);
  pending_.push_back(std::move(command));
}

bool Mixer::Alive(const VoiceHandle& voice) const {
  if (voice.slot < 0 || voice.slot >= kVoices) return false;
  const SlotView& v = views_[voice.slot];
  return v.inUse && v.generation == voice.generation && ended_[voice.slot].load() != voice.generation;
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
  Send(std::move(c));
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
  Send(std::move(c));
}

void Mixer::StopGroup(int group) {
  if (group < 0 || group >= kMaxGroups) return;
  for (SlotView& v : views_) {
    if (v.inUse && (v.group == group || group == kMasterGroup)) v.inUse = false;
  }
  Command c;
  c.kind = Command::kGroupStop;
  c.group = group;
  Send(std::move(c));
}

SoundPtr Mixer::Load(const std::string& path, bool stream, std::string& error) const {
  return LoadSoundFile(path, stream, rate_, error);
}

VoiceHandle Mixer::Play(const SoundPtr& sound, int group, bool paused, std::string* error) {
  if (!sound) return {};
  if (group < 0 || group >= kMaxGroups || !groupViews_[group].used) group = kMasterGroup;
  std::unique_ptr<OggStream> stream;
  if (sound->stream) {
    std::string why;
    stream = OggStream::Open(sound->path, why);
    if (!stream) {
      if (error) *error = why;
      return {};
    }
  }
  Update();
  int slot = -1;
  for (int i = 0; i < kVoices; ++i) {
    if (!views_[i].inUse) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    // Every voice plays: the one started longest ago gives way.
    slot = 0;
    for (int i = 1; i < kVoices; ++i) {
      if (views_[i].startOrder < views_[slot].startOrder) slot = i;
    }
  }
  SlotView& v = views_[slot];
  v.generation = v.generation + 1 == 0 ? 1 : v.generation + 1;
  v.inUse = true;
  v.paused = paused;
  v.volume = 1.0f;
  v.frequency = static_cast<float>(sound->sampleRate);
  v.group = group;
  v.effect = -1;
  v.startOrder = ++playCounter_;
  Command c;
  c.kind = Command::kPlay;
  c.slot = slot;
  c.generation = v.generation;
  c.group = group;
  c.flag = paused;
  c.sound = sound;
  c.stream = std::move(stream);
  Send(std::move(c));
  return VoiceHandle{slot, v.generation};
}

bool Mixer::IsPlaying(const VoiceHandle& voice) const { return Alive(voice); }

// A command to the voice the handle names, as the audio thread must find
// it: its slot and the generation that tells a reused voice.
template <typename Fill>
void Mixer::SendToVoice(int kind, const VoiceHandle& voice, Fill fill) {
  Command c;
  c.kind = static_cast<Command::Kind>(kind);
  c.slot = voice.slot;
  c.generation = voice.generation;
  fill(c);
  Send(std::move(c));
}

void Mixer::Stop(const VoiceHandle& voice) {
  if (!Alive(voice)) return;
  views_[voice.slot].inUse = false;
  SendToVoice(Command::kStop, voice, [](Command&) {});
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
  if (!Alive(voice) || !(hz >= 0.0f)) return;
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
  const int id = effectCount_++;
  Command c;
  c.kind = Command::kAddEffect;
  c.effect = id;
  c.shifter = std::make_unique<PitchShift>(rate_);
  c.shifter->SetPitch(pitch);
  Send(std::move(c));
  return id;
}

void Mixer::SetEffectPitch(int effect, float pitch) {
  if (effect < 0 || effect >= effectCount_) return;
  Command c;
  c.kind = Command::kEffectPitch;
  c.effect = effect;
  c.value = pitch;
  Send(std::move(c));
}

void Mixer::AttachEffect(const VoiceHandle& voice, int effect) {
  if (!Alive(voice) || effect < 0 || effect >= effectCount_) return;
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
  for (int i = 0; i < kVoices; ++i) {
    SlotView& v = views_[i];
    if (v.inUse && ended_[i].load() == v.generation) v.inUse = false;
  }
}

// --- audio thread ----------------------------------------------------------

void Mixer::EndVoice(int slot) {
  Voice& v = *voices_[slot];
  v.active = false;
  v.sound.reset();
  v.stream.reset();
  v.effect = -1;
  ended_[slot].store(v.generation);
}

void Mixer::ApplyCommands() {
  {
    std::lock_guard<std::mutex> lock(commandMutex_);
    applying_.swap(pending_);
  }
  for (Command& c : applying_) {
    Voice* v = c.slot >= 0 && c.slot < kVoices ? voices_[c.slot].get() : nullptr;
    const bool mine = v && v->active && v->generation == c.generation;
    switch (c.kind) {
      case Command::kPlay: {
        Voice& n = *v;
        n.active = true;
        n.generation = c.generation;
        n.sound = std::move(c.sound);
        n.stream = std::move(c.stream);
        n.loop = n.sound->loop;
        n.exhausted = false;
        n.next = 0;
        if (n.stream) {
          n.chunk.resize(2 * kStreamChunkFrames);
          n.data = n.chunk.data();
          n.count = 0;
        } else {
          n.data = n.sound->samples.data();
          n.count = n.sound->Frames();
        }
        n.sourceRate = n.sound->sampleRate;
        n.step = static_cast<double>(n.sourceRate) / rate_;
        n.frac = 0.0;
        n.volume = 1.0f;
        n.paused = c.flag;
        n.group = c.group;
        n.effect = -1;
        n.nxt[0] = n.nxt[1] = 0.0f;
        if (!n.Advance()) {
          EndVoice(c.slot);
          break;
        }
        n.cur[0] = n.nxt[0];
        n.cur[1] = n.nxt[1];
        if (!n.Advance()) {
          n.exhausted = true;
          n.nxt[0] = n.nxt[1] = 0.0f;
        }
        break;
      }
      case Command::kStop:
        if (mine) EndVoice(c.slot);
        break;
      case Command::kVolume:
        if (mine) v->volume = c.value;
        break;
      case Command::kFrequency:
        if (mine) v->step = static_cast<double>(c.value) / rate_;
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
        if (static_cast<int>(effects_.size()) <= c.effect) effects_.resize(c.effect + 1);
        effects_[c.effect] = std::move(c.shifter);
        break;
      case Command::kEffectPitch:
        if (c.effect < static_cast<int>(effects_.size()) && effects_[c.effect]) effects_[c.effect]->SetPitch(c.value);
        break;
      case Command::kAttach:
        if (!mine || c.effect >= static_cast<int>(effects_.size()) || !effects_[c.effect]) break;
        for (auto& other : voices_) {
          if (other->effect == c.effect) other->effect = -1;
        }
        v->effect = c.effect;
        effects_[c.effect]->Clear();
        break;
      case Command::kDetach:
        if (mine && v->effect == c.effect) v->effect = -1;
        break;
    }
  }
  applying_.clear();
}

void Mixer::MixVoice(Voice& v, float* out, int frames, float gain) {
  double frac = v.frac;
  const double step = v.step;
  float c0 = v.cur[0], c1 = v.cur[1], n0 = v.nxt[0], n1 = v.nxt[1];
  bool over = false;
  for (int i = 0; i < frames; ++i) {
    const float f = static_cast<float>(frac);
    out[2 * i] += (c0 + (n0 - c0) * f) * gain;
    out[2 * i + 1] += (c1 + (n1 - c1) * f) * gain;
    frac += step;
    while (frac >= 1.0) {
      frac -= 1.0;
      c0 = n0;
      c1 = n1;
      if (v.exhausted) {
        over = true;
        break;
      }
      if (v.next < v.count) {
        // The common case, inline: the next frame of the clip or chunk.
        n0 = v.data[2 * v.next];
        n1 = v.data[2 * v.next + 1];
        ++v.next;
      } else if (v.Advance()) {
        n0 = v.nxt[0];
        n1 = v.nxt[1];
      } else {
        v.exhausted = true;
        n0 = n1 = 0.0f;
      }
    }
    if (over) break;
  }
  v.frac = frac;
  v.cur[0] = c0;
  v.cur[1] = c1;
  v.nxt[0] = n0;
  v.nxt[1] = n1;
  if (over) v.active = false;  // ended by the caller
}

void Mixer::Mix(float* out, int frameCount) {
  ApplyCommands();
  std::fill(out, out + 2 * static_cast<size_t>(frameCount), 0.0f);
  const GroupState& master = groups_[kMasterGroup];
  if (master.paused) return;
  for (int slot = 0; slot < kVoices; ++slot) {
    Voice& v = *voices_[slot];
    if (!v.active || v.paused) continue;
    const GroupState& g = groups_[v.group];
    if (g.paused) continue;
    const float gain = v.volume * g.volume * (v.group == kMasterGroup ? 1.0f : master.volume);
    if (v.effect >= 0 && v.effect < static_cast<int>(effects_.size()) && effects_[v.effect]) {
      const size_t n = 2 * static_cast<size_t>(frameCount);
      if (scratch_.size() < n) scratch_.resize(n);
      if (shifted_.size() < n) shifted_.resize(n);
      std::fill(scratch_.begin(), scratch_.begin() + n, 0.0f);
      MixVoice(v, scratch_.data(), frameCount, gain);
      effects_[v.effect]->Process(scratch_.data(), shifted_.data(), frameCount);
      for (size_t i = 0; i < n; ++i) out[i] += shifted_[i];
    } else {
      MixVoice(v, out, frameCount, gain);
    }
    if (!v.active) EndVoice(slot);
  }
  for (size_t i = 0; i < 2 * static_cast<size_t>(frameCount); ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace audio
