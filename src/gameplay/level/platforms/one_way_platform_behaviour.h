// OneWayPlatformBehaviour (registered as "OneWayPlatform"): a platform the
// player and enemies pass through from below and stand on from above. Its
// collider is a trigger while nobody stands on it; a listed object seen at or
// above its centre and not rising makes it solid from the next frame, and any
// listed object's contact ending makes it passable again (for at least a
// frame, until a rider is seen through the trigger once more).
//
// Heights are the Transform centres; tags are compared whole. Files carry
// the block as "<owner>| OneWayPlatformBehaviour", which the readers find by
// the owner's name: the object carrying it is named "OneWayPlatform".
//
// Calls: the owner's Transform and Collider2D, the riders' Transform and
// RigidBody2D. Called by: the frame (Start, Update), the contacts.
#pragma once

#include <string>
#include <vector>

#include "core/mono_behaviour.h"

class OneWayPlatformBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(OneWayPlatformBehaviour)

 public:
  OneWayPlatformBehaviour() : MonoBehaviour("MonoBehaviour") {}
  void Update() override;
  void OnCollisionStay(GameObject* other) override;
  void OnCollisionExit(GameObject* other) override;
  void OnTriggerStay(GameObject* other) override;

  std::vector<std::string> passengerTags{"ENEMY", "PLAYER"};
  bool isSolid = false;  // the collider is to be solid

 private:
  bool Listed(const GameObject* other) const;
};
