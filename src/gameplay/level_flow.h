// Level flow: the scene manager of the level sequence (the main menu has
// its own files, gameplay/main_menu_controller.h).
#pragma once

#include "core/mono_behaviour.h"

