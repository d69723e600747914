// BossRoomBarrierBehaviour: a barrier that opens (plays its clip 0 when it
// has an AudioSource and ends itself) once the arena's boss has no hit
// points left: "EnemyBossOneV4" in "minibossArena.txt", "EnemyBossOneV3" in
// "minibosslaserball.txt", found at Start. A boss that is gone counts as
// beaten; a barrier that never found a boss stays.
//
// Calls: the Factory's finds, the boss's health (through the enemy seam),
// the AudioSource. Called by: the frame (Start, Update).
#pragma once

#include "core/handle.h"
#include "core/mono_behaviour.h"

class BossRoomBarrierBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(BossRoomBarrierBehaviour)

 public:
  BossRoomBarrierBehaviour() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;

  ObjectHandle boss;
  bool foundBoss = false;
};
