// Level flow: the scene manager of the level sequence and the main menu.
#pragma once

#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(MainMenuController)
