// Path-graph behaviours: the A* node marker and the follower that walks the
// node path toward the player ("Speed", world units per second, default 5).
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(AStarNode)

class ClosestNodePlayer : public MonoBehaviour {
  MW_BEHAVIOUR(ClosestNodePlayer)

 public:
  ClosestNodePlayer() : MonoBehaviour("ClosestNodePlayer") { SetParameter("Speed", 5.0f); }
};
