/*
 * Shoots a flame when two conditions meet: enough seconds have passed and the trap's own sprite
 * has reached a late frame. Start places the zone and copies the parameters into fields; Update
 * then follows one of two modes, each of which resets its timers after a shot. The sprite's frame
 * is written here as well as read, so a change to its sheet or speed also changes when the trap
 * fires.
 */
#include "gameplay/level/hazards/fire_trap.h"

#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/hazards/trigger_zone.h"
#include "gameplay/level/level_object_support.h"
#include "render/sprite_renderer.h"

FireTrap::FireTrap() : MonoBehaviour("FireTrap") {
  SetParameter("TrapInterval", 1.0f);   // automatic: seconds after the initial delay
  SetParameter("InitialDelay", 1.0f);   // automatic: seconds before the interval counts
  SetParameter("ActivateDelay", 0.5f);  // triggered: seconds from arming to the shot
  SetParameter("Direction", 1.0f);      // 1: fires up; any other value: down
  SetParameter("Auto", 1.0f);           // 1: automatic; else triggered
}

void FireTrap::ReadParameters() {
  interval = Param("TrapInterval");
  initialDelay = Param("InitialDelay");
  activateDelay = Param("ActivateDelay");
  direction = Param("Direction") == 1.0f ? 1 : -1;
  automatic = Param("Auto") == 1.0f;
  GetComponent<SpriteRenderer>()->flipY = direction == 1;
}

void FireTrap::Start() {
  GetComponent<SpriteRenderer>();  // the trap needs its sprite: the frames time the shots
  GameObject* zone = InstantiateOrReport("Trigger", "FireTrap", reportedPrefab_);
  triggerObject = ObjectHandle(zone);
  // Must come before the zone is placed, because the offset needs direction: a trap at (4, 10)
  // firing down puts its zone at (4, 8.5).
  ReadParameters();
  if (zone && zone->transform && owner->transform) {
    zone->transform->position = owner->transform->position + Vec2(0.0f, static_cast<float>(direction) * 1.5f);
    zone->SyncBounds();
  }
}

TriggerZone* FireTrap::Zone() const { return GetComponentOf<TriggerZone>(triggerObject.Get()); }

void FireTrap::Update() {
  if (automatic) {
    UpdateAuto();
  } else {
    UpdateTriggered();
  }
}

void FireTrap::Fire() {
  GameObject* flame = InstantiateOrReport("TrapFlame", "FireTrap", reportedPrefab_);
  if (!flame) return;
  if (flame->transform && owner->transform) {
    flame->transform->position =
        owner->transform->position + Vec2(0.0f, static_cast<float>(direction) * flameDistance);
    flame->SyncBounds();
  }
  if (auto* box = flame->GetComponent<AttackBox>()) {
    box->lifetime = 0.5f;
    box->knockback = 10.0f;
    box->hurtTimeFactor = 0.2f;
  }
}

void FireTrap::UpdateTriggered() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  // Stays armed once set, so the shot still comes if the player leaves the zone.
  if (const TriggerZone* zone = Zone(); zone && zone->triggered) armed = true;
  if (armed) {
    shotTimer += GameTime.dt;
  } else {
    // Held here on each unarmed update, so the run up to the shot starts from the beginning.
    sprite->frameColumn = 0;  // at rest on the first frame
  }
  // The later condition decides: with ActivateDelay 0.5 and frame 19 reached after 1.9 s, the shot
  // comes at 1.9 s.
  if (armed && shotTimer >= activateDelay && sprite->frameColumn >= 19) {
    sprite->frameColumn = 19;
    Fire();
    armed = false;
    shotTimer = 0.0f;
  }
}

void FireTrap::UpdateAuto() {
  SpriteRenderer* sprite = GetComponent<SpriteRenderer>();
  cycleTimer += GameTime.dt;
  // Done before the firing test, so a sprite caught on 19 goes back to 17 and the shot waits for
  // frame 18.
  if (sprite->frameColumn >= 19) sprite->frameColumn = 17;  // the ready flames loop over 17 and 18
  if (cycleTimer >= initialDelay) {
    // The update that completes the delay already counts here: with both times 1 and dt 0.25,
    // updates 4 to 7 add up to 1, so the earliest shot is at 1.75 s.
    shotTimer += GameTime.dt;
    if (shotTimer >= interval && sprite->frameColumn >= 18) {
      Fire();
      armed = false;
      shotTimer = 0.0f;
      // Clearing this timer too makes InitialDelay part of each cycle, not just the first.
      cycleTimer = 0.0f;
      sprite->frameColumn = 0;
    }
  }
}
