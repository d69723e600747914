// The announcer that rides its lift and voices level events.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(Announcer)
