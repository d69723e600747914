// ZoneUnlockables: kept as its settings until its behaviour is built.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(ZoneUnlockables)
