#include "gameplay/level/hazards/laser_hazard.h"

#include <cmath>
#include <limits>

#include "audio/audio_source.h"
#include "core/factory.h"
#include "core/mono_behaviour.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/dda/dda_stats.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/player/player_health.h"
#include "gameplay/player/skill_controller_v2.h"
#include "physics/raycast.h"
#include "render/sprite_renderer.h"

namespace {
// Where markers of a laser that is off or disabled wait, out of every view.
const Vec2 kFarPoint(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());

// The player's health: on the player itself, else the live object that
// carries it (the HUD object).
// The player's health lives on its HUD object, which its controller holds.
PlayerHealth* FindPlayerHealth(GameObject& player) {
  if (const PlayerController* controller = player.GetComponent<PlayerController>()) return controller->Health();
  return player.GetComponent<PlayerHealth>();
}
}  // namespace

Vec2 RotateVector(const Vec2& v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

ALaserDanger::ALaserDanger() : MonoBehaviour("ALaserDanger") {
  SetParameter("UnitInitDir_X", 0.0f);
  SetParameter("UnitInitDir_Y", -1.0f);
  SetParameter("PositionOffset", 0.0f);
  SetParameter("AngleOffset", 0.0f);
  SetParameter("Rotating", 0.0f);
  SetParameter("RotateSpeed", 1.0f);  // radians per second of scaled time
  SetParameter("ClockWise", 1.0f);
  SetParameter("MaxDistance", 10.0f);
  SetParameter("Number of Lasers", 3.0f);
  SetParameter("StartTimerOffset", 0.0f);     // seconds, unscaled
  SetParameter("ToggleOnOffMaxTimer", 0.0f);  // seconds, scaled
  SetParameter("InstantKill", 0.0f);
  SetParameter("TimeToLaser", 0.2f);  // seconds between hum clips, scaled
  SetParameter("TimeElapsedLaser", 0.0f);
}

ALaserDanger* ALaserDanger::Clone() const {
  auto* copy = new ALaserDanger(*this);
  copy->toggleTimer = copy->startTimer = 0.0f;
  copy->rayDirections.clear();
  copy->rayLengths.clear();
  copy->effectObjects.clear();
  copy->rayTags = {"PLAYER", "TERRAIN"};
  copy->on = true;
  return copy;
}

void ALaserDanger::Start() {
  const Vec2 position = GetComponent<Transform>()->position;
  const float maxDistance = Param("MaxDistance");
  auto addRay = [&](const Vec2& direction) {
    rayDirections.push_back(direction);
    rayLengths.push_back(maxDistance);
    GameObject* marker = FactoryInstance->Instantiate("LaserDamageVFX");
    if (marker->transform) marker->transform->position = position;
    effectObjects.emplace_back(marker);
  };
  addRay(Vec2(Param("UnitInitDir_X"), Param("UnitInitDir_Y")));
  const int n = static_cast<int>(Param("Number of Lasers"));
  // A full turn taken as 6.283, as the rays were always laid out.
  for (int i = 1; i < n; ++i) addRay(RotateVector(rayDirections.back(), 6.283f / static_cast<float>(n)));
  const float offset = Param("AngleOffset") * 3.142f / 180.0f;
  for (Vec2& d : rayDirections) d = RotateVector(d, offset);
}

void ALaserDanger::ParkEffects() {
  for (const ObjectHandle& handle : effectObjects) {
    if (GameObject* marker = handle.Get()) {
      if (marker->transform) marker->transform->position = kFarPoint;
    }
  }
}

void ALaserDanger::HitPlayer(GameObject& player) {
  auto* controller = player.GetComponent<PlayerController>();
  if (!controller) return;
  // The pending hit also goes through the controller's own hit handling,
  // which takes a further point: a ray costs the player two points in all.
  controller->hitPending = true;
  if (controller->isInvulnerable) return;
  if (PlayerHealth* health = FindPlayerHealth(player)) health->TakeHit();
  DdaCounters.LaserDamage += 1;
}

void ALaserDanger::Update() {
  if (!owner) return;
  if (!owner->enabled) {
    ParkEffects();
    return;
  }
  const float dt = GameTime.dt;
  const float scaledDt = dt * GameTime.timeScale;
  if (Param("StartTimerOffset") > startTimer) {
    startTimer += dt;
    return;
  }
  const float period = Param("ToggleOnOffMaxTimer");
  if (period > 0.0f) {
    if (period > toggleTimer) {
      if (on) {
        float& hum = ParamOrZero("TimeElapsedLaser");
        hum += scaledDt;
        if (hum > Param("TimeToLaser")) {
          hum = 0.0f;
          GetComponent<AudioSource>()->Play(1);
        }
      }
      toggleTimer += scaledDt;
    } else {
      if (!on) GetComponent<AudioSource>()->Play(0);
      on = !on;
      toggleTimer = 0.0f;
    }
  }
  if (!on) {
    ParkEffects();
    return;
  }
  const Vec2 position = GetComponent<Transform>()->position;
  const float positionOffset = Param("PositionOffset");
  const float maxDistance = Param("MaxDistance");
  const bool rotating = Param("Rotating") > 0.0f;
  const float turn = (Param("ClockWise") == 1.0f ? 1.0f : -1.0f) * Param("RotateSpeed") * scaledDt;
  for (size_t i = 0; i < rayDirections.size(); ++i) {
    Vec2& d = rayDirections[i];
    const Vec2 origin = position + d * positionOffset;
    float distance = maxDistance;
    GameObject* hit = RaycastNearestWithTags(origin, d, distance, rayTags);
    if (hit && hit->m_TagString == "PLAYER") HitPlayer(*hit);
    rayLengths[i] = distance;
    if (i < effectObjects.size()) {
      if (GameObject* marker = effectObjects[i].Get()) {
        // Measured from the object's position, not from the ray's origin.
        if (marker->transform) marker->transform->position = position + d * distance;
      }
    }
    if (rotating) d = RotateVector(d, turn);
  }
}

void ALaserDanger::OnDestroy() {
  for (const ObjectHandle& handle : effectObjects) {
    if (GameObject* marker = handle.Get()) marker->m_IsActive = 0;
  }
}
