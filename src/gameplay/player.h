// The player: movement, combo, health, dash, skills and their HUD.
#pragma once

#include "core/mono_behaviour.h"
#include "render/sprite_renderer.h"

