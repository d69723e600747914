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

namespace {

AIIntel* Boss(const View& v, const char* name) { return GetComponentOf<AIIntel>(v.Find(name)); }

bool Beaten(const View& v, const char* name) {
  const AIIntel* boss = Boss(v, name);
  return !boss || boss->hitPoints <= 0;
}

// Walks toward x, standing within `slack` of it.
int Toward(const View& v, float x, float slack) { return x - v.pos.x > slack ? 1 : v.pos.x - x > slack ? -1 : 0; }

}  // namespace

// Over the four low walls as the laser follows; the camera move at the start
// locks the input for a moment and the run simply goes on after it.
MW_ROUTE("miniboss1.txt", [](Route& r) {
  r.Arrived();
  for (const float wall : {14.0f, 28.0f, 46.0f, 60.0f}) r.JumpAt(wall - 2.0f).Land(1);
  r.ToExit();
});

// From cover to cover: each of the five switches is under a cover, and the
// player walks to the next only while the stage walks elsewhere, away or far
// enough off; after the fifth it waits for the barrier and walks out.
MW_ROUTE("minibosslaserball.txt", [](Route& r) {
  auto next = std::make_shared<size_t>(0);
  r.Arrived().Add([next](const View& v, Hold& hold) {
    static const float stops[] = {-14, -7, 0, 7, 14};
    if (*next < std::size(stops) && std::fabs(stops[*next] - v.pos.x) < 0.3f) ++*next;
    if (*next >= std::size(stops)) return Beaten(v, "EnemyBossOneV3");
    const float x = v.pos.x, to = stops[*next];
    bool safe = true;
    if (AIIntel* stage = Boss(v, "EnemyBossOneV3"); stage && stage->currentState == "AI_IDLE") {
      const auto& walk = dynamic_cast<const AIBossOneV3&>(*stage->states.at("AI_IDLE"));
      const float bx = stage->owner->transform->position.x;
      const float lo = std::min(x, to) - 3.0f, hi = std::max(x, to) + 3.0f;
      const bool coming = (bx < lo && stage->lookDirection.x > 0 && lo - bx < 4.0f) ||
                          (bx > hi && stage->lookDirection.x < 0 && bx - hi < 4.0f);
      safe = walk.walking && !(bx > lo && bx < hi) && !coming;
    }
    hold.h = safe ? (to > x ? 1 : -1) : 0;
    return false;
  });
  r.ToExit();
});

// The player waits right beside the spike bed (it begins at x = -1.5; the
// player stands 0.05 clear of it), so the boss comes over its edge. While the
// boss prepares, its turning lasers reach 16 along the floor: the player runs
// back to x = -14.5, where the left blocks (terrain) stand between it and the
// rays, and the projectiles land short of it. Through the slam and while the
// head drops and returns it stands off at x = -6, then goes back beside the
// bed. Three landings on the spikes beat the boss; once it has gone the
// player jumps the bed and walks out through the opened barrier.
MW_ROUTE("minibossArena.txt", [](Route& r) {
  r.Arrived().Add([](const View& v, Hold& hold) {
    const AIIntel* boss = Boss(v, "EnemyBossOneV4");
    if (!boss) return true;
    const auto* head = GetComponentOf<AIBossOneBall>(v.Find("AIBossOneBall"));
    float target = -2.2f;
    if (boss->hitPoints <= 0) {
      target = -6.0f;  // away from its explosions until it is gone
    } else if (boss->currentState == "AI_PREPARE") {
      target = -14.5f;  // in the shadow of the left blocks while the lasers turn
    } else if (boss->currentState == "AI_ATTACK_SLAM" || (head && (head->holding || head->falling || head->returning))) {
      target = -6.0f;  // out from under the head
    }
    hold.h = Toward(v, target, 0.06f);
    return false;
  });
  r.RunTo(-4.5f).DoubleJumpAt(-3.2f).Land(1).ToExit();
});
