/*
 * Start must load the countdown before Update runs: the field's initial 0 would deactivate the
 * owner at once.
 */
#include "gameplay/level/effects/delay_destroy.h"

#include "core/timer.h"

void DelayDestroy::Start() { remaining = Param("Time"); }

void DelayDestroy::Update() {
  remaining -= GameTime.dt;
  if (remaining <= 0.0f) owner->m_IsActive = 0;
}
