#include "gameplay/level/effects/explosion.h"

#include <algorithm>

#include "core/timer.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

void Explosion::Update() {
  elapsed += GameTime.dt;
  if (elapsed > duration) owner->m_IsActive = 0;
  GetComponent<Animator>()->Play(animationName, *owner);
  // The last frame would go below 0; a colour stays within 0..1.
  GetComponent<SpriteRenderer>()->colour[3] = std::max(0.0f, (duration - elapsed) / duration);
}
