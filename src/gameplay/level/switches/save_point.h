// SavePoint: marks an object as a save point; it has no parameters and does
// nothing of its own.
#pragma once

#include "core/mono_behaviour.h"

class SavePoint : public MonoBehaviour {
  MW_BEHAVIOUR(SavePoint)

 public:
  SavePoint() : MonoBehaviour("MonoBehaviour") {}
};
