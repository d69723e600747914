// Hazards: traps, lava, the laser danger and the projectiles that spawn or chase.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(TrapDmgBehaviour)
MW_PARAMETER_BEHAVIOUR(FireTrap)
MW_PARAMETER_BEHAVIOUR(Lava)
MW_PARAMETER_BEHAVIOUR(ProjectileSpawner)
MW_PARAMETER_BEHAVIOUR(ProjectileChaseHelper)
MW_PARAMETER_BEHAVIOUR(Fireball)
