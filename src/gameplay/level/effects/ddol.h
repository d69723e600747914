// DDOL: keeps its object across immediate scene loads (the keep flag and the
// Factory's keep names), so the next scene's entry of that name is not made
// again. A deferred load still ends it.
//
// Called by: the frame (Start).
#pragma once

#include "core/mono_behaviour.h"

class DDOL : public MonoBehaviour {
  MW_BEHAVIOUR(DDOL)

 public:
  DDOL() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
};
