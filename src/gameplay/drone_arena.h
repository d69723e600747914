// The drone arena: the drone ball, its timer and the trigger that starts it.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(DroneBall)
MW_PARAMETER_BEHAVIOUR(DroneTimer)
MW_PARAMETER_BEHAVIOUR(DroneTimerTrigger)
