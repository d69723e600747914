/*
 * Collects clip records from scene text and plays them through SoundSystemInstance. Clips arrive
 * by two routes: Deserialize adds one per clipName key, typed by the last soundType it was given,
 * while ReadBlockLine fills a pending record line by line and EndBlock adds one left unfinished.
 * On both routes the sound is loaded as soon as its name is known, so Play needs only the name and
 * volume. Without a sound system the records are still kept, but nothing loads or plays.
 */
#include "audio/audio_source.h"

#include <set>

#include "audio/sound_system.h"
#include "core/error_log.h"
#include "core/format.h"
#include "core/read_context.h"
#include "core/tokeniser.h"

namespace {

// A record's type line comes before its name: a clip without a name yet has
// nothing to load (the folder itself is no sound).
void Load(int type, const std::string& name) {
  if (!SoundSystemInstance || name.empty()) return;
  if (type == 0) SoundSystemInstance->LoadSFX(name);
  if (type == 1) SoundSystemInstance->LoadBGM(name);
}

// The set lives as long as the program and is keyed by the whole text, so a bad index asked for
// every frame is reported once, and sources producing the same text share that one report.
void ReportOnce(const std::string& message) {
  static std::set<std::string> reported;
  if (reported.insert(message).second) ReportError(message);
}

std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
  return s;
}

}  // namespace

void AudioClip::SetProperty(const std::string& key, const std::string& value) {
  if (key == "soundType") {
    if (value == "SFX") {
      // A name already loaded as music has to be loaded again as an effect. The test needs the old
      // type, so it comes before the assignment.
      if (soundType == 1) Load(0, clipName);
      soundType = 0;
    } else if (value == "BGM") {
      if (soundType == 0) Load(1, clipName);
      soundType = 1;
    }
  } else if (key == "clipName") {
    clipName = value;
    Load(soundType, clipName);
  } else if (key == "volume") {
    ParseFloatField(value, volume, "volume");
  } else if (key == "playOnStart") {
    // Starts from the present flag, and a value that does not parse leaves it unchanged.
    int32_t on = playOnStart ? 1 : 0;
    if (ParseIntField(value, on, "playOnStart")) playOnStart = on != 0;
  }
}

void AudioSource::Serialize(std::ostream& out) const {
  out << "---\n";
  out << "AudioSource:\n";
  for (const auto& clip : clips) {
    out << "AudioClip:\n";
    out << (clip->soundType == 0 ? "soundType: SFX\n" : "soundType: BGM\n");
    out << "playOnStart: " << (clip->playOnStart ? 1 : 0) << "\n";
    out << "volume:" << FormatFloat(clip->volume) << "\n";
    // The name goes last because ReadBlockLine closes a record on clipName; a volume line written
    // after it would open a new record instead.
    out << TextValueLine("clipName", clip->clipName) << "\n";
  }
}

void AudioSource::Deserialize(std::string_view key, std::string_view line) {
  if (key == "soundType") {
    SetSoundTypeByName(std::string(ValueView(line)));
  } else if (key == "clipName") {
    AddClip(std::string(ValueView(line)));
  }
}

bool AudioSource::AssignTo(Component& target) const {
  auto* other = dynamic_cast<AudioSource*>(&target);
  // A component of another type is refused untouched. The copy below carries playedOnStart too, so
  // a target given the fields of a source that has already started will not start by itself.
  if (!other) return false;
  *other = *this;
  return true;
}

void AudioSource::SetSoundTypeByName(const std::string& name) {
  // Any other name leaves the type for new clips as it was.
  if (name == "SFX") newClipType = 0;
  if (name == "BGM") newClipType = 1;
}

void AudioSource::AddClip(const std::string& name) {
  auto clip = std::make_shared<AudioClip>();
  clip->clipName = name;
  clip->soundType = newClipType;
  clips.push_back(clip);
  Load(clip->soundType, name);
}

AudioClip* AudioSource::Clip(int index) const {
  if (index >= 0 && static_cast<size_t>(index) < clips.size()) return clips[index].get();
  std::string names;
  for (const auto& clip : clips) names += (names.empty() ? "" : ", ") + clip->clipName;
  ReportOnce("sound: clip " + std::to_string(index) + " asked of an AudioSource with " +
             std::to_string(clips.size()) + " clips {" + names + "}");
  return nullptr;
}

void AudioSource::Play(int index) {
  AudioClip* clip = Clip(index);
  if (!clip || !SoundSystemInstance) return;
  if (clip->soundType == 0) {
    lastEffectChannel = SoundSystemInstance->PlaySFX(clip->clipName, clip->volume, 1.0f);
  } else if (clip->soundType == 1) {
    SoundSystemInstance->PlayBGM(clip->clipName, clip->volume, 1.0f);
  }
}

void AudioSource::Stop(int index) {
  AudioClip* clip = Clip(index);
  if (!clip || !SoundSystemInstance) return;
  if (clip->soundType == 0) {
    SoundSystemInstance->Mixer().Stop(lastEffectChannel);
  } else if (clip->soundType == 1) {
    SoundSystemInstance->StopBGM();
  }
}

void AudioSource::PlayOnStart() {
  if (playedOnStart) return;
  for (const auto& clip : clips) {
    if (!clip->playOnStart) continue;
    if (SoundSystemInstance) {
      if (clip->soundType == 0) SoundSystemInstance->PlaySFX(clip->clipName, clip->volume, 1.0f);
      if (clip->soundType == 1) SoundSystemInstance->PlayBGM(clip->clipName, clip->volume, 1.0f);
    }
    // Later marked clips are passed over, even when there was no sound system to play this one.
    break;
  }
  // Set even when no clip was marked, so marking one afterwards does not start it.
  playedOnStart = true;
}

void AudioSource::ReadBlockLine(std::string_view rawLine) {
  const std::string line = TrimEnd(std::string(rawLine));
  if (!reading_) {
    // Outside a record every line opens one (blank lines are skipped).
    if (TrimLeadingSpaces(line).empty()) return;
    // The opening line's own text is dropped. Thus "AudioClip:", "soundType: BGM", "clipName:
    // a.ogg" make one music clip, and the next "AudioClip:" opens another.
    reading_ = std::make_shared<AudioClip>();
    return;
  }
  if (line.find("AudioClip:") != std::string::npos) {
    clips.push_back(std::move(reading_));
    reading_.reset();
    return;
  }
  const std::string key = ParseKey(line);
  // Applied before the check below, so the clip has its name and has asked for its sound by the
  // time it joins the list.
  reading_->SetProperty(key, ParseValue(line));
  if (key == "clipName") {
    clips.push_back(std::move(reading_));
    reading_.reset();
  }
}

void AudioSource::EndBlock() {
  // A record cut short is kept even without a name. A second call finds nothing pending and adds
  // nothing.
  if (reading_) clips.push_back(std::move(reading_));
  reading_.reset();
}

bool ReadAudioSourceBlock(std::istream& in, AudioSource& source, int& lineNumber, std::string& stop) {
  std::string line;
  while (std::getline(in, line)) {
    ++lineNumber;
    // Set before the line is handled, so whatever consults the context meanwhile sees the current
    // line number.
    CurrentReadContext().line = lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("---") != std::string::npos || line.find("&&&") != std::string::npos) {
      source.EndBlock();
      stop = line;
      return true;
    }
    source.ReadBlockLine(line);
  }
  source.EndBlock();
  // Input ended with no separator; clearing stop keeps the caller from taking an older one for
  // this block's.
  stop.clear();
  return false;
}
