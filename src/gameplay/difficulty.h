// Dynamic difficulty: the behaviour that adjusts a level to the player's runs.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(DynDiffBehaviour)
