#include "gameplay/level/platforms/breaking_behaviour.h"

#include "audio/audio_source.h"
#include "core/camera_state.h"
#include "core/timer.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

namespace {
// Clip 0 of the owner's source; a source without clips stays silent.
void PlayClipZero(AudioSource* source) {
  if (!source->clips.empty()) source->Play(0);
}
}  // namespace

BreakingBehaviour::BreakingBehaviour() : MonoBehaviour("BreakingBehaviour") {
  SetParameter("Health", 1.0f);              // pounds still needed
  SetParameter("IsBroken", 0.0f);            // 1 once broken
  SetParameter("WillRespawn", 0.0f);         // above 0: the respawn timer runs while broken
  SetParameter("TimeTillRespawn", 5.0f);     // seconds of scaled time until it is whole again
  SetParameter("TimeElapsedRespawn", 0.0f);  // seconds spent broken
  SetParameter("InitHealth", Param("Health"));
  SetParameter("DestroyOnBreak", 0.0f);      // above 0: breaking ends the object
}

void BreakingBehaviour::Shatter() {
  OwnCollider(*this)->m_IsTrigger = 1;
  GetComponent<SpriteRenderer>()->colour[3] = 0.0f;
  PlayClipZero(GetComponent<AudioSource>());
  SetParameter("IsBroken", 1.0f);
  if (Param("DestroyOnBreak") > 0.0f) owner->m_IsActive = 0;
}

void BreakingBehaviour::OnCollisionEnter(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || !IsPounding(other)) return;
  const float health = Param("Health") - 1.0f;
  SetParameter("Health", health);
  if (health < 1.0f) Shatter();  // a pound does not shake the camera
}

void BreakingBehaviour::Break() {
  if (Param("IsBroken") != 0.0f) return;
  CameraShake.Start(0.5f, 0.1f);
  Shatter();
}

void BreakingBehaviour::Update() {
  if (!(Param("IsBroken") > 0.0f)) return;
  if (Param("WillRespawn") > 0.0f) {
    SetParameter("TimeElapsedRespawn", Param("TimeElapsedRespawn") + GameTime.dt * GameTime.timeScale);
  }
  if (Param("TimeElapsedRespawn") > Param("TimeTillRespawn")) {
    SetParameter("TimeElapsedRespawn", 0.0f);
    SetParameter("IsBroken", 0.0f);
    OwnCollider(*this)->m_IsTrigger = 0;
    GetComponent<SpriteRenderer>()->colour[3] = 1.0f;
    SetParameter("Health", Param("InitHealth"));
    PlayClipZero(GetComponent<AudioSource>());
  }
}
