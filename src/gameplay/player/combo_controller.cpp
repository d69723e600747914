/*
 * Start looks up two objects by tag, reports a missing sprite and appends three default records.
 */
#include "gameplay/player/combo_controller.h"

#include "core/error_log.h"
#include "core/factory.h"

void ComboController::Start() {
  gameController = ObjectHandle(FindWithTag("GameController"));
  player = ObjectHandle(FindWithTag("PLAYER"));
  // The flag keeps the report to one for this component's life.
  if (!reported_ && (!owner || !owner->spriteRenderer)) {
    reported_ = true;
    ReportError("ComboController: its object has no SpriteRenderer");
  }
  for (int i = 0; i < 3; ++i) combos.emplace_back();
}
