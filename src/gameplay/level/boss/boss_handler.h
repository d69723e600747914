// BossHandler: the trigger volume of the first boss's arena. Until the
// player walks in, the arena's "Blockade" objects stay hidden and passable
// (an alpha of exactly 1 is hidden; another alpha is kept); the player's
// first entry shows them, makes them solid and brings in one "EnemyBossOne"
// 4 units above the handler. The arena then stays shut: the spawned flag
// (not the boss, which may die and be swept) keeps it closed, and later
// entries bring no second boss.
//
// Calls: the Factory ("EnemyBossOne"), the blockades' SpriteRenderer and
// collider. Called by: the frame (Start, Update), the contacts.
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class BossHandler : public MonoBehaviour {
  MW_BEHAVIOUR(BossHandler)

 public:
  BossHandler() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;

  std::vector<ObjectHandle> blockades;  // every active "Blockade" at Start
  ObjectHandle spawnedBoss;             // the "EnemyBossOne" it brought in
  bool spawned = false;                 // the boss came: the arena stays shut

 private:
  bool reportedPrefab_ = false;
};
