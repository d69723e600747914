/*
 * Places its owner relative to a lift that is looked up once at start and then checked through its
 * handle every frame, while a one-way flag selects the animation.
 */
#include "gameplay/level/announcer.h"

#include "core/factory.h"
#include "core/transform.h"
#include "render/animator.h"

Announcer::Announcer() : MonoBehaviour("Announcer") {
  SetParameter("Delay", 0.0f);
  SetParameter("YOffset", 0.0f);
}

Announcer* Announcer::Clone() const {
  auto* copy = new Announcer(*this);
  // Copy construction also brings over the run state, so the lift and the flag are cleared again.
  copy->lift.Reset();
  copy->secondAnimationStarted = false;
  return copy;
}

void Announcer::Start() {
  delay = Param("Delay");
  lift = ObjectHandle(FindWithTag("LiftBase"));
}

void Announcer::Update() {
  if (!owner) return;
  GameObject* base = lift.Get();
  if (base && base->transform && owner->transform) {
    owner->transform->position = base->transform->position;
    owner->transform->position.y += Param("YOffset");
  }
  Animator* animator = GetComponent<Animator>();
  if (secondAnimationStarted) {
    animator->Play("Announcer2anim", *owner);
  } else {
    animator->Play("Announcer1anim", *owner);
    // The switch shows from the next update on, and nothing here sets the flag back.
    if (animator->Locked()) secondAnimationStarted = true;
  }
}
