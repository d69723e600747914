// The announcer and the sound helper that voices level events.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(Announcer)
MW_PARAMETER_BEHAVIOUR(AudioPony)
