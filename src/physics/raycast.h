// Ray casts by tag over the Factory's live objects: ground checks, walls and
// ledges ahead, lines of sight, laser beams. A ray is origin + t * direction
// for t >= 0; every distance is such a t (world units for a unit direction).
// The distance goes in as the largest t accepted and comes out as the t of
// the hit; a miss leaves it as it was.
//
// Boxes are the collider bounds as last brought to the transform; a circle
// is centred on the Transform position with its unscaled radius. A trigger
// tagged "TERRAIN" is never hit. They can be called at any time in the frame.
#pragma once

#include <string>
#include <vector>

#include "core/vec2.h"

class GameObject;

GameObject* RaycastFirstWithTag(const Vec2& origin, Vec2 direction, float& distance, const std::string& tag);
GameObject* RaycastNearestWithTag(const Vec2& origin, Vec2 direction, float& distance, const std::string& tag);
GameObject* RaycastNearestWithTags(const Vec2& origin, Vec2 direction, float& distance,
                                   const std::vector<std::string>& tags);

// The ray against the object's collider box; a ray that starts inside misses.
bool RayHitsBox(const GameObject& object, const Vec2& origin, const Vec2& direction, float& distance);
// The ray (unit direction) against the object's circle; a ray that starts
// inside hits at 0. Misses when the collider is not a circle.
bool RayHitsCircle(const Vec2& origin, const Vec2& direction, float& distance, const GameObject& object);
