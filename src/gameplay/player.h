// The player: movement, combo, health, dash, skills and their HUD.
#pragma once

#include "core/mono_behaviour.h"
#include "render/sprite_renderer.h"

MW_PARAMETER_BEHAVIOUR(ComboController)
MW_PARAMETER_BEHAVIOUR(Dash)
MW_PARAMETER_BEHAVIOUR(FakeCast)
MW_PARAMETER_BEHAVIOUR(SkillDictionary)
MW_PARAMETER_BEHAVIOUR(SkillUnlock)
MW_PARAMETER_BEHAVIOUR(SkillCharges)
