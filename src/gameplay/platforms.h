// Platforms: timed, weighted, breaking, moving, one-way and spring platforms.
#pragma once

#include "core/mono_behaviour.h"

// Declares the platform behaviours through one macro call for each name. The macro is given
// nothing but the name, so nothing here sets a platform's parameters or movement.
MW_PARAMETER_BEHAVIOUR(TemporaryBehaviour)
MW_PARAMETER_BEHAVIOUR(WeightedBehaviour)
MW_PARAMETER_BEHAVIOUR(SpringPlatformBehaviour)
MW_PARAMETER_BEHAVIOUR(WeightedPlatformBehaviour)
MW_PARAMETER_BEHAVIOUR(PlatformPathFollow)
MW_PARAMETER_BEHAVIOUR(MovingPlatforms)
MW_PARAMETER_BEHAVIOUR(OneWayPlatformBehaviour)
MW_PARAMETER_BEHAVIOUR(PistonBehaviour)
MW_PARAMETER_BEHAVIOUR(MovingPlatformBehaviourV2)
MW_PARAMETER_BEHAVIOUR(LiftMove)
MW_PARAMETER_BEHAVIOUR(GroundTile)
