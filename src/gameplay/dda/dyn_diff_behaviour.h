// DynDiffBehaviour: the difficulty adjustment's marker. Scene text may attach
// it to an object to mark that the object takes part in the adjustment; it
// has no data and no parameters of its own, and reads and writes no
// statistic (the counters live in dda_stats.h, the adjusters in
// difficulty_adjusters.h).
#pragma once

#include "core/mono_behaviour.h"

class DynDiffBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(DynDiffBehaviour)

 public:
  DynDiffBehaviour() : MonoBehaviour("DynDiffBehaviour") {}
};
