// EnemyBehaviour: the test behaviour of the event system. Its one function,
// "Jump", pushes its body up; every update it steers with "Horizontal", plays
// its clip 0 on "Jump", turns gravity on with "Fire1" and spawns a "Crate"
// at (0, 3) with "Fire2" at most every spawnInterval seconds.
//
// It reaches the body ("Rigidbody2D") and the sound source ("AudioSource")
// of its object through the links below, which the program installs for the
// physics and audio components; without a link the field is left alone.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/mono_behaviour.h"
#include "core/vec2.h"

struct EnemyBehaviourLinks {
  Vec2* (*velocity)(Component& body) = nullptr;
  float (*mass)(Component& body) = nullptr;
  float* (*gravityScale)(Component& body) = nullptr;
  void (*playClip)(Component& source, int index) = nullptr;
};
EnemyBehaviourLinks& EnemyLinks();

class EnemyBehaviour : public MonoBehaviour {
  MW_BEHAVIOUR(EnemyBehaviour)

 public:
  EnemyBehaviour();
  void BindReceiver(const std::string& message, const std::string& function) override;
  std::vector<const char*> GetFunctionNames() const override;
  void CallFunction(const std::string& function) override;
  void Update() override;
  void Jump();

  std::map<std::string, void (EnemyBehaviour::*)()> functions;
  float spawnInterval = 2.0f;  // seconds
  float spawnTimer = 0.0f;     // seconds

 private:
  Component& Required(const char* key, const char* className) const;
};

MW_PARAMETER_BEHAVIOUR(EnemyBehaviour2)
