// Camera behaviours: the follow cameras and the scrolling background.
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

MW_PARAMETER_BEHAVIOUR(CameraBehavour)
// Region camera. So far it keeps its parameters and the tracking request the
// level sequence makes during a side trip (centre on `trackedObject` while
// `tracking` is set).
class CameraBehaviourV2 : public MonoBehaviour {
  MW_BEHAVIOUR(CameraBehaviourV2)
 public:
  CameraBehaviourV2() : MonoBehaviour("CameraBehaviourV2") {}
  bool tracking = false;
  ObjectHandle trackedObject;
};
MW_PARAMETER_BEHAVIOUR(ScrollingBG)
