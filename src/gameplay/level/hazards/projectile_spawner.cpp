#include "gameplay/level/hazards/projectile_spawner.h"

#include <cmath>

#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/hit_boxes.h"
#include "gameplay/level/level_object_support.h"

ProjectileSpawner::ProjectileSpawner() : MonoBehaviour("MonoBehaviour") {
  SetParameter("UnitInitDir_X", 0.0f);   // single direction, x
  SetParameter("UnitInitDir_Y", -1.0f);  // single direction, y
  SetParameter("TimeInterval", 2.0f);    // seconds of scaled time between volleys
  SetParameter("BoolMultiDir", 0.0f);    // 1: several directions round the circle
  SetParameter("MultiCount", 0.0f);      // how many, in that mode
  SetParameter("MultiCountAngleOffset", 0.0f);  // degrees added to every direction
}

ProjectileSpawner* ProjectileSpawner::Clone() const {
  auto* copy = new ProjectileSpawner(*this);
  copy->volleyTimer = 0.0f;
  copy->directions.clear();
  return copy;
}

void ProjectileSpawner::Start() {
  directions.clear();
  if (Param("BoolMultiDir") == 1.0f) {
    const float count = std::trunc(Param("MultiCount"));
    // A count of 0 or below (or none at all) makes no direction.
    if (!(count > 0.0f)) return;
    const int n = count < 1000.0f ? static_cast<int>(count) : 1000;
    for (int c = 0; c < n; ++c) {
      // Turned from straight down (0, -1); 3.142 is the turret's value of pi.
      const float a = (static_cast<float>(c) * (360.0f / static_cast<float>(n)) + Param("MultiCountAngleOffset")) /
                      180.0f * 3.142f;
      const Vec2 down(0.0f, -1.0f);
      directions.emplace_back(down.x * std::cos(a) - down.y * std::sin(a), down.x * std::sin(a) + down.y * std::cos(a));
    }
  } else {
    SetParameter("MultiCount", 1.0f);
    directions.emplace_back(Param("UnitInitDir_X"), Param("UnitInitDir_Y"));
  }
}

void ProjectileSpawner::Update() {
  if (!owner->enabled) return;
  volleyTimer += GameTime.timeScale * GameTime.dt;
  if (!(volleyTimer > Param("TimeInterval"))) return;
  volleyTimer = 0.0f;
  for (const Vec2& d : directions) {
    GameObject* shot = InstantiateOrReport("AITurretProjectileHitBox", "ProjectileSpawner", reportedPrefab_);
    if (!shot) return;
    if (shot->transform && owner->transform) shot->transform->position = owner->transform->position;
    shot->SyncBounds();
    AttackBox* box = shot->GetComponent<AttackBox>();
    if (!box) continue;
    if (auto* moving = dynamic_cast<MovingAttackBox*>(box)) {
      moving->speed = 500.0f;
      moving->direction = d;
    }
    float degrees = static_cast<float>(std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
    if (degrees < 0.0f) degrees += 360.0f;
    if (shot->transform) shot->transform->angle = -degrees;
  }
}
