// Miniboss2Switch: a switch of the third stage's arena. The player's first
// touch turns on the "ParticleEmitter0" of every "WaterSpray" object, takes
// one hit point off the "EnemyBossOneV3" (directly: the stage shows the
// loss and dies at 0 by itself), and shows the pressed sprite; 5 s later
// (unscaled) the sprays stop. It cannot be pressed again.
//
// Calls: the Factory's finds, the sprays' ParticleSystem, the boss's health
// (through the enemy seam), the switch's SpriteRenderer and the texture
// table. Called by: the frame (Start, Update), the contacts.
#pragma once

#include <string>
#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class Miniboss2Switch : public MonoBehaviour {
  MW_BEHAVIOUR(Miniboss2Switch)

 public:
  Miniboss2Switch() : MonoBehaviour("MonoBehaviour") {}
  void Start() override;
  void Update() override;
  void OnTriggerEnter(GameObject* other) override;

  ObjectHandle boss;
  bool switched = false;
  std::vector<ObjectHandle> sprays;          // every active "WaterSpray" at Start
  std::string pressedSprite = "switchredon.dds";
  float sprayTime = 5.0f;   // seconds the sprays run
  float sprayTimer = 0.0f;  // seconds since the press, unscaled

 private:
  void SetSprays(bool on);
  bool reportedBoss_ = false;
  bool reportedSprite_ = false;
  bool reportedSpray_ = false;
};
