/*
 * Adds dt to one timer, from which both the fade and the owner's end follow. The animation is
 * requested on each update but has no say in when the explosion ends.
 */
#include "gameplay/level/effects/explosion.h"

#include <algorithm>

#include "core/timer.h"
#include "gameplay/level/level_object_support.h"
#include "render/animator.h"
#include "render/sprite_renderer.h"

void Explosion::Update() {
  elapsed += GameTime.dt;
  if (elapsed > duration) owner->m_IsActive = 0;
  Animator* animator = owner->animator;
  SpriteRenderer* sprite = owner->spriteRenderer;
  if (!animator || !animator->animations.count(animationName) || !sprite) {
    ReportOnce(reportedMissing_, "Explosion on " + owner->m_Name + ": no sprite or no animation \"" + animationName +
                                     "\" to play; it only runs its time");
    // A sprite without its animation still fades: 0.2 s into 0.5 s gives alpha 0.6.
    if (sprite) sprite->colour[3] = std::max(0.0f, (duration - elapsed) / duration);
    return;
  }
  animator->Play(animationName, *owner);
  // The last frame would go below 0; a colour stays within 0..1.
  sprite->colour[3] = std::max(0.0f, (duration - elapsed) / duration);
}
