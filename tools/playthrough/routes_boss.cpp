// The routes of the boss arenas: the chase to the door, the third stage
// beaten by its switches, the boss with the head beaten on its spike bed.
// The player's own moves alone carry each through; where the boss decides
// when it is safe to move, a step watches the boss and holds or walks.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "ai/ai_intel.h"
#include "ai/boss_one_ball.h"
#include "ai/boss_stage_actions.h"
#include "autopilot.h"
#include "core/factory.h"
#include "core/game_object.h"
#include "core/transform.h"

using playthrough::Hold;
using playthrough::Route;
using playthrough::View;

// Over the four low walls as the laser follows; the camera move at the start
// locks the input for a moment and the run simply goes on after it.
MW_ROUTE("miniboss1.txt", [](Route& r) {
  r.Arrived();
  for (const float wall : {14.0f, 28.0f, 46.0f, 60.0f}) r.JumpAt(wall - 2.0f).Land(1);
  r.ToExit();
});
