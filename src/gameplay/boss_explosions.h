// Explosions: the boss's death sequence and the explosion effects.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(BossExplosionController)
MW_PARAMETER_BEHAVIOUR(BossExplosionFX)
MW_PARAMETER_BEHAVIOUR(ExplosionFX)
MW_PARAMETER_BEHAVIOUR(Explosion)
