// BreakablePlatformBehaviour: a platform the player smashes with ground
// pounds ("Health" pounds when "DestroyOnPound" is set), or that vanishes
// "timeTillDestroy" + "DelayTime" seconds of scaled time after the player
// first lands on it ("IsLimitedTime"). When the store destroys it at time
// scale 1 it leaves a "ChunksSpawn" behind and, with "DoesRespawn", queues a
// fresh solid copy of itself "TimeToSpawn" seconds later.
//
// State lives in float parameters (see the constructor for every key).
// Calls: the owner's Collider2D, SkillControllerV2 of the other object, the
// store (Instantiate, SpawnDelayed). Called by: the frame and the contacts.
#pragma once

#include "core/mono_behaviour.h"

class BreakablePlatformBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(BreakablePlatformBehaviour)

 public:
  BreakablePlatformBehaviour();
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter(GameObject* other) override;
  void OnCollisionExit(GameObject* other) override;
  void OnTriggerEnter(GameObject* other) override;

 private:
  // A pound by `other` counts against "Health"; the last one ends the platform.
  void TakePound(GameObject* other);
};

// True when `other` is ground-pounding: it has a SkillControllerV2 whose slam is on.
bool IsPounding(const GameObject* other);

class Collider2D;
// The behaviour's owner's collider, either shape; throws ErrorLog ("Invalid
// Component called") when the owner has none, as every component lookup does.
Collider2D* OwnCollider(const MonoBehaviour& behaviour);
