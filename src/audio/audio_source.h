// AudioSource: the component through which objects make sound, and its
// AudioClip records.
//
// Owns: an ordered list of clip records, each naming one file of the sound
// folder as an effect (type 0, "SFX") or as music (type 1, "BGM"); the
// voice of the effect it started last.
// Calls: SoundSystemInstance (loading, effects, music).
// Called by: behaviours (Play and Stop by clip index), the frame
// (PlayOnStart), the scene and prefab readers, the editor.
//
// Clip records are shared: copies of a source (prefab instances, scene
// blocks copied into an instance) hold the same records, so a volume written
// through one copy is heard through all of them.
#pragma once

#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "core/component.h"
#include "core/game_object.h"

class AudioClip {
 public:
  AudioClip() = default;

  // The setter for key, if there is one; value is the text after the key.
  void SetProperty(const std::string& key, const std::string& value);

  int32_t soundType = 0;  // 0 effect, 1 music
  std::string clipName;   // file name inside the sound folder
  bool playOnStart = false;
  bool loop = false;      // shown by the editor; music always loops
  bool mute = false;      // shown by the editor, which holds the volume at 0
  float volume = 1.0f;
  float spare[5] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
};

class AudioSource : public Component {
  MW_CLASS(AudioSource)
  MW_CACHED_AS(audioSource)

 public:
  AudioSource() = default;
  // A copy shares the clip records.
  AudioSource* Clone() const override { return new AudioSource(*this); }
  void Serialize(std::ostream& out) const override;
  // The component's own keys: "soundType" (the type for new clips),
  // "clipName" (adds a clip), "playOnStart" (nothing).
  void Deserialize(std::string_view key, std::string_view line) override;
  // Assigns every field: the target's clip list becomes this one's.
  bool AssignTo(Component& target) const override;

  // Plays clip `index`: an effect one semitone above its recording (its voice
  // kept as the last effect), or the music through the fade.
  void Play(int index);
  // Effect clips stop the last effect started, whichever clip that was;
  // music clips fade the music out and clear its queue.
  void Stop(int index);
  // The first clip marked play-on-start, once in the life of the source.
  void PlayOnStart();
  void AddClip(const std::string& name);
  void SetSoundTypeByName(const std::string& name);

  // --- the block reader ---------------------------------------------------
  // One line of an "AudioSource:" block after its header (the caller stops
  // at "---" or "&&&"): a line outside a record opens one, the lines of a
  // record go to the clip until "AudioClip:" or an applied "clipName".
  void ReadBlockLine(std::string_view line) override;
  // Closes a record the block ended in.
  void EndBlock() override;

  // The clip at index, or null (a miss is reported once per kind).
  AudioClip* Clip(int index) const;

  audio::VoiceHandle lastEffectChannel;
  bool playedOnStart = false;
  int32_t newClipType = 0;
  std::vector<std::shared_ptr<AudioClip>> clips;

 private:
  std::shared_ptr<AudioClip> reading_;
};

// Reads an "AudioSource:" block's clips from `in` after its header, up to the
// line holding "---" or "&&&" (that line is left in `stop`, true when one was
// met). lineNumber counts the lines read.
bool ReadAudioSourceBlock(std::istream& in, AudioSource& source, int& lineNumber, std::string& stop);
