// EnemyBehaviour: the test behaviour of the event system. Its one function,
// "Jump", pushes its body up; every update it steers with "Horizontal", plays
// its clip 0 on "Jump", turns gravity on with "Fire1" and spawns a "Crate"
// at (0, 3) with "Fire2" at most every spawnInterval seconds.
//
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/mono_behaviour.h"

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
};

MW_PARAMETER_BEHAVIOUR(EnemyBehaviour2)
