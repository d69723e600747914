/*
 * Runs a separate clock for each drone and turns it into a sprite column every frame, tens or
 * units by the drone's tag. Start pairs the drones through handles, trigger contacts set
 * "StartTimer" and "HasEnded", and Update reads both flags before it draws. The digits agree only
 * as far as both clocks start together.
 */
#include "gameplay/level/drone/drone_timer.h"

#include "core/factory.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/level/drone/drone_timer_trigger.h"
#include "render/sprite_renderer.h"

namespace {
// The path follower lives in the AI layer above this one, so it is reached
// by its class name rather than by its type.
MonoBehaviour* PathFollowerOf(const GameObject& object) {
  for (const auto& entry : object.behaviours) {
    if (std::string(entry.second->ClassName()) == "ClosestNodePlayer") return entry.second;
  }
  return nullptr;
}
}  // namespace

int WholeSeconds(float seconds) {
  constexpr float kLargest = 2147483520.0f;  // the largest float below 2^31
  if (seconds != seconds) return 0;          // NaN
  // Both bounds are tested before the cast, because converting a float outside the int range is
  // undefined.
  if (seconds >= kLargest) return static_cast<int>(kLargest);
  if (seconds <= -kLargest) return -static_cast<int>(kLargest);
  return static_cast<int>(seconds);
}

DroneTimer::DroneTimer() : MonoBehaviour("DroneTimer") {
  SetParameter("TimeElapsed", 0.0f);  // the display's clock, seconds of scaled time
  SetParameter("StartTimer", 0.0f);   // above 0: the clock runs (until "HasEnded")
  SetParameter("HasEnded", 0.0f);     // non-zero: stopped for good
}

void DroneTimer::Start() {
  if (!owner) return;
  if (owner->m_TagString == "LeftDrone") partner = ObjectHandle(FindWithTag("MainDrone"));
  if (owner->m_TagString == "MainDrone") partner = ObjectHandle(FindWithTag("LeftDrone"));
}

void DroneTimer::Update() {
  // "HasEnded" outranks "StartTimer", so entering a start zone again cannot restart a stopped
  // clock.
  if (Param("StartTimer") > 0.0f && Param("HasEnded") == 0.0f) {
    SetParameter("TimeElapsed", Param("TimeElapsed") + GameTime.dt * GameTime.timeScale);
  }
  if (owner->m_TagString == "LeftDrone") ShowTens();
  if (owner->m_TagString == "MainDrone") ShowUnits();
}

// At 47.9 s the whole seconds are 47: this shows 47 / 10 = 4 and ShowUnits shows 47 % 10 = 7.
void DroneTimer::ShowTens() { GetComponent<SpriteRenderer>()->frameColumn = WholeSeconds(Param("TimeElapsed")) / 10; }

void DroneTimer::ShowUnits() {
  GameObject* left = partner.Get();
  if (left && left->transform && owner->transform) {
    left->transform->position = owner->transform->position - Vec2(1.0f, 0.0f);
  }
  GetComponent<SpriteRenderer>()->frameColumn = WholeSeconds(Param("TimeElapsed")) % 10;
}

void DroneTimer::OnTriggerEnter(GameObject* other) {
  if (!other) return;
  if (other->m_TagString == "TimerStart") {
    const auto* zone = other->GetComponent<DroneTimerTrigger>();
    if (zone && zone->Param("HasStarted") > 0.0f) SetParameter("StartTimer", 1.0f);
  }
  if (other->m_TagString == "TimerEnd") {
    SetParameter("HasEnded", 1.0f);
    // The partner is stopped directly, since it may not have touched the end zone itself.
    if (auto* partnerTimer = GetComponentOf<DroneTimer>(partner.Get())) partnerTimer->SetParameter("HasEnded", 1.0f);
    if (owner->m_TagString == "MainDrone") {
      if (MonoBehaviour* path = PathFollowerOf(*owner)) path->SetParameter("Speed", 0.0f);
    }
  }
}
