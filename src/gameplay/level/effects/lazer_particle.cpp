/*
 * Draws the rays that the ALaserDanger on the same object holds, reading them afresh on each
 * update. Start makes one beam and picks its direction. Update first checks that there are rays,
 * may then swap the single beam for one beam per ray, and lays out whatever beams it has through
 * Place. That swap is decided once and kept.
 */
#include "gameplay/level/effects/lazer_particle.h"

#include <cmath>

#include "core/transform.h"
#include "gameplay/level/hazards/laser_hazard.h"
#include "gameplay/level/level_object_support.h"
#include "render/sprite_renderer.h"

// Right (1, 0) gives -90, up (0, 1) gives -180, and down (0, -1) has atan2 -90, becomes 270 and
// gives -360.
float BeamAngle(Vec2 d) {
  float degrees = static_cast<float>(std::atan2(d.y, d.x) * 180.0f / 3.14159265f);
  if (degrees < 0.0f) degrees += 360.0f;
  return -degrees - 90.0f;
}

LazerParticle::LazerParticle() : MonoBehaviour("LazerParticle") {
  SetParameter("x", 1.0f);       // single beam direction, x
  SetParameter("y", 1.0f);       // single beam direction, y
  SetParameter("rotate", 0.0f);  // not 0: the beams follow the laser's turning rays
}

// A copy shares no beam with the original: it makes its own at its Start.
LazerParticle::LazerParticle(const LazerParticle& other)
    : MonoBehaviour(other), direction(other.direction) {}

LazerParticle::~LazerParticle() {
  if (GameObject* beam = firstBeam.Get()) beam->m_IsActive = 0;
  for (const ObjectHandle& handle : beams) {
    if (GameObject* beam = handle.Get()) beam->m_IsActive = 0;
  }
}

ALaserDanger* LazerParticle::Laser() const { return GetComponentOf<ALaserDanger>(owner); }

void LazerParticle::Start() {
  GameObject* beam = InstantiateOrReport("TestLazer", "LazerParticle", reportedPrefab_);
  firstBeam = ObjectHandle(beam);
  const Vec2 at = owner->transform ? owner->transform->position : Vec2();
  if (beam && beam->transform) beam->transform->position = at;
  const Vec2 xy(Param("x"), Param("y"));
  struct Axis {
    Vec2 d;
    float angle;
  };
  const Axis axes[4] = {{Vec2(1, 0), 90.0f}, {Vec2(-1, 0), -90.0f}, {Vec2(0, 1), 0.0f}, {Vec2(0, -1), 0.0f}};
  for (const Axis& axis : axes) {
    // The default (1, 1) matches none of the four axes, so direction keeps the value it had.
    if (xy != axis.d) continue;
    direction = axis.d;
    if (beam && beam->transform) {
      beam->transform->position = at + axis.d;
      // Vertical beams keep the prefab's angle until Place turns them.
      if (axis.d.y == 0.0f) beam->transform->angle = axis.angle;
    }
  }
  if (beam) beam->SyncBounds();
}

void LazerParticle::Place(GameObject& beam, Vec2 from, Vec2 d, float length, float alpha) {
  // Set before the transform test, so a beam without a transform can still be hidden.
  if (beam.spriteRenderer) beam.spriteRenderer->colour[3] = alpha;
  if (!beam.transform) return;
  beam.transform->angle = BeamAngle(d);
  beam.transform->scale.y = length;
  // The position is the sprite's middle: a ray of length 6 going up from y = 1 puts it at y = 4.
  beam.transform->position = from + d * (length * 0.5f);
  beam.SyncBounds();
}

// Only the alpha changes; the beams stay active, so Place can show them again once there are rays.
void LazerParticle::HideAll() {
  if (GameObject* beam = firstBeam.Get(); beam && beam->spriteRenderer) beam->spriteRenderer->colour[3] = 0.0f;
  for (const ObjectHandle& handle : beams) {
    if (GameObject* beam = handle.Get(); beam && beam->spriteRenderer) beam->spriteRenderer->colour[3] = 0.0f;
  }
}

void LazerParticle::Update() {
  const ALaserDanger* laser = Laser();
  // Also holds while the laser has not yet filled its rays. The size test keeps rayLengths[i] in
  // range for each ray index used below.
  if (!laser || laser->rayDirections.empty() || laser->rayLengths.size() < laser->rayDirections.size()) {
    ReportOnce(reportedRays_, "LazerParticle on " + owner->m_Name + ": no laser rays to draw; the beams stay hidden");
    HideAll();
    return;
  }
  const Vec2 from = owner->transform ? owner->transform->position : Vec2();
  const float alpha = laser->on ? 1.0f : 0.0f;
  // The rays are counted once, at the first update that has rays and rotate set; rays added later
  // get no beam.
  if (!raysCounted && Param("rotate") != 0.0f) {
    raysCounted = true;
    if (laser->rayDirections.size() > 1) {
      multiBeam = true;
      if (GameObject* beam = firstBeam.Get()) beam->m_IsActive = 0;
      for (size_t i = 0; i < laser->rayDirections.size(); ++i) {
        GameObject* beam = InstantiateOrReport("TestLazer", "LazerParticle", reportedPrefab_);
        if (beam && beam->transform) beam->transform->position = from;
        // Stored even when the spawn failed, so beams[i] still belongs to ray i.
        beams.emplace_back(beam);
      }
    }
  }
  if (multiBeam) {
    for (size_t i = 0; i < beams.size() && i < laser->rayDirections.size(); ++i) {
      if (GameObject* beam = beams[i].Get()) Place(*beam, from, laser->rayDirections[i], laser->rayLengths[i], alpha);
    }
    return;
  }
  GameObject* beam = firstBeam.Get();
  if (!beam) return;
  if (Param("rotate") != 0.0f) {
    const Vec2 last = laser->rayDirections.back();
    const float length = last.Length();
    // Place multiplies the direction by half the length, so it must be a unit vector: (0, 2) with
    // length 5 would put the middle 5 away instead of 2.5. A zero ray keeps the previous direction
    // and avoids a division by zero.
    if (length > 0.0f) direction = last / length;
  }
  Place(*beam, from, direction, laser->rayLengths.front(), alpha);
}
