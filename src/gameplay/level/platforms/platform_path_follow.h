// PlatformPathFollow: moves its object's Transform from path-graph node to
// node in a closed cycle, at "Speed" world units per second of scaled time,
// after "Start_Delay" seconds of scaled time. Moving platforms and the moving
// hazards ("SawBlade", "MovingBall", whose "Speed" the difficulty adjusters
// lower) use it. It touches no body and carries nobody.
//
// The route is copied at Start from the scene's PathNodeIds: every float
// parameter other than "Speed" and "Start_Delay" whose value is not 0 names a
// node, in the parameter map's order ("NODE_ID_1" < "NODE_ID_10" <
// "NODE_ID_2"). A number the path file lacks is skipped with a message; an
// empty route (no path file, no numbers) stands still. "Speed" is read every
// frame, so a change shows on the next one.
//
// Calls: PathNodeIds, MoveTowards, the owner's Transform. Called by: the
// frame (Start, Update); the difficulty adjusters write "Speed".
#pragma once

#include <vector>

#include "core/mono_behaviour.h"
#include "core/vec2.h"

class PlatformPathFollow : public MonoBehaviour {
  MW_CLASS(PlatformPathFollow)

 public:
  PlatformPathFollow();
  // A copy keeps the parameters and the route, and waits its delay afresh.
  PlatformPathFollow* Clone() const override;
  void Start() override;
  void Update() override;

  std::vector<Vec2> nodes;  // the route; the front is the current target
  float delayTimer = 0.0f;  // seconds of scaled time waited so far
  Vec2 targetOffset;        // front node minus own position when it became the target
};
