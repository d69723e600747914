/*
 * Runs a platform through three states kept in parameters: whole, flashing and collapsed. Contacts
 * only raise "IsCollapsing"; Update does the rest, adding scaled frame time to a timer for the
 * current state and switching when it passes its limit. Once raised, the flag stays up until the
 * collapse, so stepping off does not stop it.
 */
#include "gameplay/level/platforms/collapsing_behaviour.h"

#include "audio/audio_source.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/platforms/breakable_platform_behaviour.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/collider.h"
#include "render/sprite_renderer.h"

namespace {
// Leaves alpha alone, since alpha is what hides the collapsed platform.
void SetRgb(SpriteRenderer& sprite, float value) {
  sprite.colour[0] = sprite.colour[1] = sprite.colour[2] = value;
}
}  // namespace

CollapsingBehaviour::CollapsingBehaviour() : MonoBehaviour("CollapsingBehaviour") {
  SetParameter("TimeTillCollapse", 5.0f);     // seconds of flashing before the collapse
  SetParameter("TimeElapsedCollapse", 0.0f);  // seconds flashed so far
  SetParameter("HasCollapse", 0.0f);          // 1 while collapsed
  SetParameter("WillRespawn", 0.0f);          // above 0: the respawn timer runs while collapsed
  SetParameter("TimeTillRespawn", 5.0f);      // seconds until it is whole again
  SetParameter("TimeElapsedRespawn", 0.0f);   // seconds spent collapsed
  SetParameter("IsCollapsing", 0.0f);         // 1 from the player's step until the collapse
  SetParameter("FlashingFrequency", 0.2f);    // half period of the flashing, seconds
}

void CollapsingBehaviour::Start() { spriteRenderer = GetComponent<SpriteRenderer>(); }

// Needs the player's centre strictly above the platform's and the player grounded, so a hit from
// below starts nothing.
void CollapsingBehaviour::StoodOnBy(GameObject* other) {
  if (!other || other->m_TagString != "PLAYER" || !other->transform || !owner->transform) return;
  if (!(other->transform->position.y > owner->transform->position.y)) return;
  const auto* player = other->GetComponent<PlayerController>();
  if (player && player->isGrounded) SetParameter("IsCollapsing", 1.0f);
}

// Enter alone could miss a player who is not grounded yet at first contact; Stay asks again.
void CollapsingBehaviour::OnCollisionEnter(GameObject* other) { StoodOnBy(other); }
void CollapsingBehaviour::OnCollisionStay(GameObject* other) { StoodOnBy(other); }

void CollapsingBehaviour::Update() {
  spriteRenderer = GetComponent<SpriteRenderer>();
  const float step = GameTime.dt * GameTime.timeScale;
  const float collapsed = Param("HasCollapse");
  if (collapsed != 0.0f) {
    // Without "WillRespawn" the platform stays collapsed; the parameter is read each frame, so
    // setting it later starts the timer.
    if (!(collapsed > 0.0f) || !(Param("WillRespawn") > 0.0f)) return;
    const float down = Param("TimeElapsedRespawn") + step;
    SetParameter("TimeElapsedRespawn", down);
    if (down > Param("TimeTillRespawn")) {
      SetParameter("TimeElapsedRespawn", 0.0f);
      SetParameter("HasCollapse", 0.0f);
      OwnCollider(*this)->m_IsTrigger = 0;
      // The last flash may have left the colour at 0.8.
      SetRgb(*spriteRenderer, 1.0f);
      spriteRenderer->colour[3] = 1.0f;
    }
    return;
  }
  if (Param("IsCollapsing") == 0.0f) return;

  // Full colour for one half period, 0.8 for the next.
  const float half = Param("FlashingFrequency");
  // With a half period of 0.2 the colour is full below 0.2 s and 0.8 from there; at 0.4 s the
  // timer restarts at zero, dropping any overshoot.
  flashTimer += step;
  SetRgb(*spriteRenderer, flashTimer >= half ? 0.8f : 1.0f);
  if (flashTimer >= 2.0f * half) flashTimer = 0.0f;

  const float flashed = Param("TimeElapsedCollapse") + step;
  SetParameter("TimeElapsedCollapse", flashed);
  if (flashed > Param("TimeTillCollapse")) {
    AudioSource* source = GetComponent<AudioSource>();
    if (!source->clips.empty()) source->Play(0);
    SetParameter("TimeElapsedCollapse", 0.0f);
    SetParameter("HasCollapse", 1.0f);
    // Cleared so that the platform, once whole again, waits for a new step.
    SetParameter("IsCollapsing", 0.0f);
    OwnCollider(*this)->m_IsTrigger = 1;
    spriteRenderer->colour[3] = 0.0f;
  }
}
