// Camera behaviours: the follow cameras and the scrolling background.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(CameraBehavour)
MW_PARAMETER_BEHAVIOUR(ScrollingBG)
