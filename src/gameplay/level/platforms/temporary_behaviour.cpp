#include "gameplay/level/platforms/temporary_behaviour.h"

#include "audio/audio_source.h"
#include "core/timer.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

TemporaryBehaviour::TemporaryBehaviour() : MonoBehaviour("MonoBehaviour") {
  SetParameter("HasDisappear", 0.0f);          // state: 1 while gone
  SetParameter("WillRespawn", 0.0f);           // above 0: it comes back
  SetParameter("TimeTillRespawn", 5.0f);       // seconds of scaled time gone
  SetParameter("TimeElapsedRespawn", 0.0f);    // state: seconds gone so far
  SetParameter("TimeTillDisappear", 0.0f);     // seconds of scaled time it stays
  SetParameter("TimeElapsedDisappear", 0.0f);  // state: seconds shown so far
  SetParameter("HasStarted", 0.0f);            // kept for the data; nothing reads it
  SetParameter("DelayTime", 0.0f);             // extra stay, times "HasDelay"
  SetParameter("HasDelay", 1.0f);
  SetParameter("FlashingFrequency", 0.2f);     // seconds of each half of the flashing cycle
}

void TemporaryBehaviour::Update() {
  // The renderer is looked up each frame, so a copy never draws on another's.
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  const float step = GameTime.dt * GameTime.timeScale;
  if (Param("HasDisappear") == 0.0f) {
    const float shown = Param("TimeElapsedDisappear") + step;
    SetParameter("TimeElapsedDisappear", shown);
    flashElapsed += step;
    const float half = Param("FlashingFrequency");
    // The cycle runs from the first frame; only its effect waits for the
    // second half of the stay.
    const float grey = flashElapsed >= half && shown >= Param("TimeTillDisappear") * 0.5f ? 0.8f : 1.0f;
    sprite->colour[0] = sprite->colour[1] = sprite->colour[2] = grey;
    if (flashElapsed >= 2.0f * half) flashElapsed = 0.0f;
    if (Param("TimeTillDisappear") < shown - Param("HasDelay") * Param("DelayTime")) {
      SetParameter("TimeElapsedDisappear", 0.0f);
      SetParameter("HasDisappear", 1.0f);
      SetParameter("DelayTime", Param("DelayTime") == 0.0f ? 1.0f : 0.5f);
      AudioSource* source = GetComponent<AudioSource>();
      if (!source->clips.empty()) source->Play(0);
      OwnCollider(*this)->m_IsTrigger = 1;
      sprite->colour[3] = 0.0f;
    }
  } else if (Param("HasDisappear") > 0.0f && Param("WillRespawn") > 0.0f) {
    const float gone = Param("TimeElapsedRespawn") + step;
    SetParameter("TimeElapsedRespawn", gone);
    if (gone > Param("TimeTillRespawn")) {
      SetParameter("TimeElapsedRespawn", 0.0f);
      SetParameter("HasDisappear", 0.0f);
      OwnCollider(*this)->m_IsTrigger = 0;
      sprite->colour[3] = 1.0f;
    }
  }
}
