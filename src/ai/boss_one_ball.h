// The first boss's ball.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(AIBossOneBall)
