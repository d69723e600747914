#include "audio/sound_system.h"

#include <cmath>
#include <iostream>

#include "core/error_log.h"
#include "core/globals.h"
#include "core/timer.h"
#include "platform/platform.h"

const std::vector<std::string> SoundGroupNames = {"SFX", "BGM"};
SoundSystem* SoundSystemInstance = nullptr;

namespace {
constexpr int kOutputRate = 48000;
}

float PitchBySemitones(float frequency, float semitones) {
  static const float kSemitone = std::pow(2.0f, 1.0f / 12.0f);
  return frequency * std::pow(kSemitone, semitones);
}

SoundSystem::SoundSystem(const std::string& subFolder, const std::string& resourceFolder, bool realDevice)
    : mixer_(std::make_unique<audio::Mixer>(kOutputRate)) {
  mixer_->Open(realDevice);
  effectGroup_ = mixer_->CreateGroup();
  musicGroup_ = mixer_->CreateGroup();
  baseFolder = resourceFolder + "/Resources/" + subFolder + "/";
}

void SoundSystem::ReportOnce(const std::string& message) {
  if (reported_.insert(message).second) ReportError(message);
}

SoundSystem::~SoundSystem() { mixer_->Close(); }

void SoundSystem::LoadSound(int group, const std::string& fullPath) {
  if (group < 0 || group > 1) return;
  if (sounds[group].count(fullPath)) return;
  std::string error, warning;
  audio::SoundPtr sound = mixer_->Load(fullPath, group == 1, error, warning);
  // A file that does not load keeps its entry, so it is reported once and never retried.
  if (!sound) ReportOnce("sound: " + fullPath + " does not load: " + error);
  if (sound && !warning.empty()) ReportOnce("sound: " + fullPath + " is cut short: " + warning);
  sounds[group][fullPath] = sound;
}

audio::VoiceHandle SoundSystem::PlaySFX(const std::string& fileName, float volume, float semitones) {
  auto it = sounds[0].find(baseFolder + fileName);
  if (it == sounds[0].end()) return {};
  audio::VoiceHandle voice = mixer_->Play(it->second, effectGroup_, true);
  mixer_->SetVolume(voice, volume);
  float hz = 0.0f;
  if (mixer_->GetFrequency(voice, hz)) mixer_->SetFrequency(voice, PitchBySemitones(hz, semitones));
  mixer_->SetPaused(voice, false);
  return voice;
}

void SoundSystem::PlayBGM(const std::string& fileName, float volume, float fade) {
  const bool hasMusic = !musicChannel.IsNull();
  if (GameTime.timeScale == 0.0f) {
    if (hasMusic) musicState = 2;
    queuedPath.clear();
  }
  const std::string path = baseFolder + fileName;
  if (path == currentMusicPath) {
    // Also while that track fades out: the request changes nothing.
    std::cout << "sound 194 Already playing" << path << std::endl;
    return;
  }
  fadeTime = fade;
  float channelVolume = 0.0f;
  mixer_->GetVolume(musicChannel, channelVolume);
  fadeRate = hasMusic ? std::fabs(channelVolume * 2.0f / fade) : 1.0f;
  if (hasMusic) {
    musicState = 2;
    queuedPath = path;
    queuedVolume = volume;
    return;
  }
  for (const auto& entry : sounds[1]) std::cout << entry.first << "\n";
  auto it = sounds[1].find(path);
  if (it == sounds[1].end()) it = sounds[1].find(fileName);  // a queued path is already complete
  if (it == sounds[1].end()) {
    std::cout << "Not in map..." << path << std::endl;
    return;
  }
  targetVolume = volume;
  currentMusicPath = it->first;
  std::string error;
  musicChannel = mixer_->Play(it->second, musicGroup_, true, &error);
  if (musicChannel.IsNull() && it->second && !error.empty()) {
    ReportOnce("sound: " + it->first + " cannot be played: " + error);
  }
  // Effects never take the music's voice, however many ask for one.
  mixer_->Keep(musicChannel);
  mixer_->SetVolume(musicChannel, 0.0f);
  mixer_->SetPaused(musicChannel, false);
  musicState = 1;
}

void SoundSystem::StopBGM() {
  if (!musicChannel.IsNull()) musicState = 2;
  queuedPath.clear();
}

void SoundSystem::SlowMusic(float factor) {
  if (mixer_->GetFrequency(musicChannel, savedFrequency)) {
    // Made (and its buffers grown) before the batch holds the audio side's commands.
    if (pitchShifter < 0) pitchShifter = mixer_->CreatePitchShift(1.0f / factor);
    // The slower speed and the shifter that restores the pitch start together.
    audio::Mixer::Batch together(*mixer_);
    slowedVoice = musicChannel;
    mixer_->SetFrequency(musicChannel, factor * savedFrequency);
    mixer_->SetEffectPitch(pitchShifter, 1.0f / factor);
    mixer_->AttachEffect(musicChannel, pitchShifter);
  } else {
    slowedVoice = {};
    savedFrequency = 0.0f;
  }
}

void SoundSystem::RestoreMusicSpeed() {
  // The saved frequency goes back to the voice it was read from, if that
  // voice still plays; no other voice ever receives it.
  if (!slowedVoice.IsNull() && mixer_->IsPlaying(slowedVoice)) {
    audio::Mixer::Batch together(*mixer_);
    mixer_->SetFrequency(slowedVoice, savedFrequency);
    mixer_->DetachEffect(slowedVoice, pitchShifter);
  }
  slowedVoice = {};
}

void SoundSystem::SetSlowMotion(float factor) {
  if (slowMotion) return;
  slowMotion = true;
  SlowMusic(factor);
}

void SoundSystem::PauseForTimeScale() {
  const bool stopped = GameTime.timeScale == 0.0f;
  if (!EditorModeFlag) {
    paused = stopped;
  } else {
    paused = !(platform::Installed() && platform::Current().WindowActive());
    if (stopped && EditorPlaying) paused = true;
  }
  mixer_->SetPaused(musicChannel, paused);
  mixer_->SetGroupPaused(effectGroup_, paused);
  if (EditorModeFlag && stopped && !EditorPlaying) {
    mixer_->StopGroup(effectGroup_);
    StopBGM();
  }
}

void SoundSystem::Update() {
  PauseForTimeScale();

  const float scale = GameTime.timeScale;
  if (scale != 1.0f && scale != 0.0f) {
    SetSlowMotion(0.5f);
    // A track that started while slow motion lasts is slowed as well.
    if (slowMotion && !musicChannel.IsNull() && musicChannel != slowedVoice) {
      RestoreMusicSpeed();
      SlowMusic(0.5f);
    }
  } else if (slowMotion) {
    RestoreMusicSpeed();
    slowMotion = false;
  }

  const float dt = GameTime.dt;
  fadeTime -= dt;

  if (!musicChannel.IsNull() && !mixer_->IsPlaying(musicChannel)) {
    // The voice is gone (its stream failed): the track is over.
    musicChannel = {};
    currentMusicPath.clear();
    musicState = 0;
  }
  if (!musicChannel.IsNull()) {
    float v = 0.0f;
    mixer_->GetVolume(musicChannel, v);
    if (musicState == 1) {
      v += dt * fadeRate;
      if (v >= targetVolume) {
        mixer_->SetVolume(musicChannel, targetVolume);
        musicState = 0;
      } else {
        mixer_->SetVolume(musicChannel, v);
      }
    } else if (musicState == 2) {
      v -= dt * fadeRate;
      if (v <= 0.0f) {
        mixer_->Stop(musicChannel);
        musicChannel = {};
        currentMusicPath.clear();
        musicState = 0;
      } else {
        mixer_->SetVolume(musicChannel, v);
      }
    }
  } else if (!queuedPath.empty() && fadeTime <= 0.0f) {
    const std::string next = queuedPath;
    PlayBGM(next, queuedVolume, 1.0f);
    queuedPath.clear();
  }
  // Last, so this frame's commands are applied and the music decoded ahead
  // whether or not a device pulls.
  mixer_->Update();
}

audio::VoiceHandle PlaySFX(const std::string& fileName, float volume, float semitones) {
  return SoundSystemInstance ? SoundSystemInstance->PlaySFX(fileName, volume, semitones) : audio::VoiceHandle{};
}

void LoadSFX(const std::string& fileName) {
  if (SoundSystemInstance) SoundSystemInstance->LoadSFX(fileName);
}

void LoadBGM(const std::string& fileName) {
  if (SoundSystemInstance) SoundSystemInstance->LoadBGM(fileName);
}
