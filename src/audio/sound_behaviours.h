// The sound behaviours: they drive a level's audio through their object's
// AudioSource.
//
// BGMPlayer follows the current scene with the music and keeps its object
// across immediate scene loads; SFXManager plays its clips one after another
// on a timer of scaled time; SurroundSound sets its clips' volume from the
// distance to the player; AudioPony holds two values and does nothing.
// Calls: AudioSource, the live store (FindWithTag, keepNames), GameTime.
// Called by: the frame (Start and Update), through the behaviour registry.
#pragma once

#include "core/mono_behaviour.h"

class AudioSource;

class BGMPlayer : public MonoBehaviour {
  MW_BEHAVIOUR(BGMPlayer)

 public:
  BGMPlayer();
  void Start() override;
  void Update() override;
};

class SFXManager : public MonoBehaviour {
  MW_BEHAVIOUR(SFXManager)

 public:
  SFXManager();
  void Start() override;
  void Update() override;
};

class SurroundSound : public MonoBehaviour {
  MW_BEHAVIOUR(SurroundSound)

 public:
  SurroundSound();
  void Start() override;
  void Update() override;

  // The volume at squared distance d2 from the player: 1 within the loudest
  // distance, 1/d2 out to the softest distance, then 0.
  static float VolumeAt(float d2, float loudestDist, float softestDist);

 private:
  // Remembered by Start; looked up again each update, so an object that
  // lost its source is never touched through a stale pointer.
  bool hasSource_ = false;
};

class AudioPony : public MonoBehaviour {
  MW_BEHAVIOUR(AudioPony)

 public:
  AudioPony() : MonoBehaviour("AudioPony") {}
  float value = 0.5f;
  bool flag = true;
};
