// Level objects: save points, unlockables, secrets, pick-ups, breakables and
// the small effect helpers (delayed destroy, chunks, auras, timers, parents).
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(SavePoint)
MW_PARAMETER_BEHAVIOUR(Destructables)
MW_PARAMETER_BEHAVIOUR(ZoneUnlocker)
MW_PARAMETER_BEHAVIOUR(ZoneUnlockables)
MW_PARAMETER_BEHAVIOUR(SecretsTiles)
MW_PARAMETER_BEHAVIOUR(SecretsUnlocker)
MW_PARAMETER_BEHAVIOUR(BreakableBox)
MW_PARAMETER_BEHAVIOUR(ChunkEffect)
MW_PARAMETER_BEHAVIOUR(ChunkBehavour)
MW_PARAMETER_BEHAVIOUR(Aura)
MW_PARAMETER_BEHAVIOUR(DelayDestroy)
MW_PARAMETER_BEHAVIOUR(DelayParticle)
MW_PARAMETER_BEHAVIOUR(LazerParticle)
MW_PARAMETER_BEHAVIOUR(DDOL)
MW_PARAMETER_BEHAVIOUR(Parent)
MW_PARAMETER_BEHAVIOUR(VFXTimer)
