// SoundSystem: the one sound service of the program.
//
// Owns: the mixer (and through it the audio output), the effects group
// "SFX" and the music group "BGM" under the master group, the loaded sounds
// by full path, the one music voice with its fade in, fade out and queue of
// one track, and slow motion's pitch shifter.
// Calls: audio::Mixer; core (the time scale, the editor flags, reports).
// Called by: start-up (made once, SoundSystemInstance), the frame
// (UpdateSound), AudioSource::Play and AudioSource::Stop, the editor.
//
// Randomness: nothing here seeds or draws; start-up seeds the program's one
// random source.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/mixer.h"

// Group index = AudioClip sound type: 0 effects, 1 music.
extern const std::vector<std::string> SoundGroupNames;

class SoundSystem {
 public:
  // subFolder names the folder of Resources that every sound file lives in;
  // resourceFolder is the folder holding Resources, found as the scenes' is.
  // realDevice false opens no device; the mixer still runs when pulled.
  SoundSystem(const std::string& subFolder, const std::string& resourceFolder, bool realDevice = true);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Loads base folder + fileName into group 0 (effects) or 1 (music) once.
  void LoadSound(int group, const std::string& fullPath);
  void LoadSFX(const std::string& fileName) { LoadSound(0, baseFolder + fileName); }
  void LoadBGM(const std::string& fileName) { LoadSound(1, baseFolder + fileName); }

  // Plays a loaded effect at `semitones` above its recorded pitch; a null
  // handle when the name is not loaded.
  audio::VoiceHandle PlaySFX(const std::string& fileName, float volume, float semitones);
  void PlayBGM(const std::string& fileName, float volume, float fadeTime);
  void StopBGM();
  void SetSlowMotion(float factor);
  // Once a frame after the behaviours and physics.
  void Update();

  audio::Mixer& Mixer() { return *mixer_; }
  int GroupOf(int soundType) const { return soundType == 1 ? musicGroup_ : effectGroup_; }

  // --- fields, in the order the system keeps them ---
  int pitchShifter = -1;  // made the first time slow motion begins, then reused
  std::string baseFolder;
  float fadeTime = 1.0f;
  float fadeRate = 0.0f;
  bool paused = false;
  bool slowMotion = false;
  float savedFrequency = 0.0f;
  audio::VoiceHandle slowedVoice;  // the voice savedFrequency belongs to
  std::map<std::string, audio::SoundPtr> sounds[2];
  audio::VoiceHandle musicChannel;
  std::string currentMusicPath;
  float targetVolume = 1.0f;
  std::string queuedPath;
  float queuedVolume = 1.0f;
  int musicState = 0;  // 0 steady or silent, 1 fading in, 2 fading out

 private:
  // Each problem with a file is reported once, whichever group asked.
  void ReportOnce(const std::string& message);
  void PauseForTimeScale();
  void SlowMusic(float factor);
  void RestoreMusicSpeed();

  std::unique_ptr<audio::Mixer> mixer_;
  int effectGroup_ = 0;
  int musicGroup_ = 0;
  std::set<std::string> reported_;
};

// The process-wide sound system; null before start-up made it.
extern SoundSystem* SoundSystemInstance;

// Effects through the one instance; a null handle without it.
audio::VoiceHandle PlaySFX(const std::string& fileName, float volume, float semitones);
void LoadSFX(const std::string& fileName);
void LoadBGM(const std::string& fileName);
// frequency × 2^(n/12).
float PitchBySemitones(float frequency, float semitones);
