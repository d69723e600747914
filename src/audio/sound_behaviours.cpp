/*
 * Drives AudioSource components from game state on each Update: one behaviour picks music by the
 * current scene file, one plays clips on a timer, and one sets volume by distance to the player.
 * Their settings and progress live in named float parameters filled in by the constructors.
 * ParamOrZero hands out references, so assigning to one stores the new value for the next Update.
 */
#include "audio/sound_behaviours.h"

#include "audio/audio_source.h"
#include "audio/sound_system.h"
#include "core/factory.h"
#include "core/globals.h"
#include "core/timer.h"
#include "core/transform.h"

namespace {

// Clip indices are float parameters truncated; one that is no integer at all
// (NaN, out of range) names no clip.
int Index(float parameter) {
  // Written as a negated range test so that NaN, which fails both comparisons, also yields -1;
  // casting such values to int would be undefined. In range, 2.9 becomes 2.
  if (!(parameter > -2147483648.0f && parameter < 2147483647.0f)) return -1;
  return static_cast<int>(parameter);
}

// Clip 0 of the first active object tagged "BGMSound"; a scene without one
// plays nothing.
void PlaySceneMusic() {
  GameObject* music = FindWithTag("BGMSound");
  AudioSource* source = GetComponentOf<AudioSource>(music);
  if (!source || source->clips.empty()) return;
  source->Play(0);
}

}  // namespace

BGMPlayer::BGMPlayer() : MonoBehaviour("BGMPlayer") {
  SetParameter("CurrentIndex", 0.0f);
  SetParameter("TimeTrialIndex", 0.0f);
  SetParameter("BossBGM1", 0.0f);
  SetParameter("BossBGM2", 0.0f);
  SetParameter("BossBGM3", 0.0f);
  SetParameter("WinBGM", 0.0f);
  SetParameter("NormalBGM", 0.0f);
  SetParameter("HasStarted", 0.0f);
  SetParameter("PlayingNormal", 0.0f);
  SetParameter("NormalBGMVol", 0.6f);
}

void BGMPlayer::Start() {
  AudioSource* own = GetComponent<AudioSource>();
  if (AudioClip* normal = own->Clip(Index(Param("NormalBGM")))) normal->volume = Param("NormalBGMVol");
  if (owner) {
    owner->keepAcrossScenes = true;
    if (FactoryInstance) FactoryInstance->keepNames.push_back(owner->m_Name);
  }
}

void BGMPlayer::Update() {
  AudioSource* own = GetComponent<AudioSource>();
  float& current = ParamOrZero("CurrentIndex");
  const std::string& scene = CurrentSceneFile;
  // Returns true only on the Update where the index changes, so scene music starts once and is not
  // restarted afterwards. A scene whose index equals the current one counts as no change. The
  // index is just a marker here: the clip comes from the scene's tagged object.
  auto follow = [&](const char* indexName) {
    const float wanted = Param(indexName);
    if (current == wanted) return false;
    current = wanted;
    return true;
  };
  if (scene == "Level5.txt" || scene == "Level16.txt") {
    const float wanted = Param("TimeTrialIndex");
    if (current != wanted) {
      own->Stop(Index(current));
      // Clearing this makes the next scene that reaches the final branch start the normal music
      // again.
      SetParameter("HasStarted", 0.0f);
      current = wanted;
    }
  } else if (scene == "miniboss1.txt") {
    const float wanted = Param("BossBGM1");
    if (current != wanted) {
      own->Stop(Index(current));
      current = wanted;
    }
  } else if (scene == "minibosslaserball.txt") {
    if (follow("BossBGM2")) PlaySceneMusic();
  } else if (scene == "minibossArena.txt") {
    if (follow("BossBGM3")) PlaySceneMusic();
  } else if (scene == "LevelWin.txt") {
    if (follow("WinBGM")) PlaySceneMusic();
  } else {
    const float wanted = Param("NormalBGM");
    if (current != wanted) {
      if (Param("PlayingNormal") == 0.0f) {
        SetParameter("PlayingNormal", 1.0f);
        own->Stop(Index(current));
        own->Play(Index(wanted));
      }
      current = wanted;
    }
    if (Param("HasStarted") == 0.0f) {
      SetParameter("HasStarted", 1.0f);
      SetParameter("PlayingNormal", 1.0f);
      own->Play(Index(Param("NormalBGM")));
    }
  }
}

SFXManager::SFXManager() : MonoBehaviour("SFXManager") {
  SetParameter("StartPlaying", 1.0f);
  SetParameter("PlayOnStart", 0.0f);
  SetParameter("Max_Index", 0.0f);
  SetParameter("IgnoreTimeScale", 0.0f);
  SetParameter("TimeTillPlay", 1.0f);
  SetParameter("Current_Index", 0.0f);
  SetParameter("SFX_Index", 0.0f);
  SetParameter("TimeElapsedPlay", 0.0f);
  SetParameter("PressToSkip", 0.0f);
  SetParameter("HasMoreThanOne", 0.0f);
}

void SFXManager::Start() {
  // Starting the timer at its limit lets the first Update that adds any time pass the strict
  // comparison and play at once.
  if (Param("PlayOnStart") > 0.0f) SetParameter("TimeElapsedPlay", Param("TimeTillPlay"));
  SetParameter("Current_Index", Param("SFX_Index"));
}

void SFXManager::Update() {
  AudioSource* own = GetComponent<AudioSource>();
  const bool skip = Param("PressToSkip") != 0.0f;
  if (Param("StartPlaying") == 0.0f && !skip) return;
  float& elapsed = ParamOrZero("TimeElapsedPlay");
  // With PressToSkip set the timer does not advance here, so a clip plays only once
  // TimeElapsedPlay has been raised past the limit elsewhere.
  if (!skip) elapsed += GameTime.dt * GameTime.timeScale;
  if (!(elapsed > Param("TimeTillPlay"))) return;
  elapsed = 0.0f;
  float& index = ParamOrZero("Current_Index");
  // Max_Index is inclusive: with 2 and HasMoreThanOne set, clips 0, 1 and 2 play in turn, then
  // index 3 ends the sequence.
  if (!(Param("Max_Index") >= index)) return;
  if (index > 0.0f) own->Stop(Index(index) - 1);
  own->Play(Index(index));
  if (Param("HasMoreThanOne") > 0.0f) index += 1.0f;
}

SurroundSound::SurroundSound() : MonoBehaviour("SurroundSound") {
  SetParameter("SoftestSoundDist", 10.0f);
  SetParameter("LoudestSoundDist", 5.0f);
}

void SurroundSound::Start() { hasSource_ = GetComponent<AudioSource>() != nullptr; }

float SurroundSound::VolumeAt(float d2, float loudestDist, float softestDist) {
  // Both limits are squared to match d2, which avoids a square root. With limits 5 and 10,
  // distance 8 gives 1/64, about 0.016, and distance 11 gives 0.
  if (d2 <= loudestDist * loudestDist) return 1.0f;
  if (d2 <= softestDist * softestDist) return 1.0f / d2;
  return 0.0f;
}

void SurroundSound::Update() {
  if (!hasSource_ || !owner) return;
  AudioSource* source = GetComponentOf<AudioSource>(owner);
  if (!source) return;
  GameObject* player = FindWithTag("PLAYER");
  if (!player || !player->transform || !owner->transform) return;
  const Vec2 d = player->transform->position - owner->transform->position;
  const float v = VolumeAt(d.x * d.x + d.y * d.y, Param("LoudestSoundDist"), Param("SoftestSoundDist"));
  for (const auto& clip : source->clips) clip->volume = v;
  // The voice last started is set directly as well; if it has already ended, its handle is stale
  // and the mixer ignores the call.
  if (SoundSystemInstance) SoundSystemInstance->Mixer().SetVolume(source->lastEffectChannel, v);
}
