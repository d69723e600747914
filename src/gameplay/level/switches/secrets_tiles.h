// SecretsTiles: a cover tile of secret area "Tag", on an object tagged
// "SecretsTiles". The area's SecretsUnlocker turns it see-through (alpha
// 0.2) while the player is inside and opaque again when the player leaves.
//
// Calls: the owner's SpriteRenderer. Called by: the frame (Start), the
// area's SecretsUnlocker.
#pragma once

#include <cstdint>

#include "core/mono_behaviour.h"

class SecretsTiles : public MonoBehaviour {
  MW_BEHAVIOUR(SecretsTiles)

 public:
  SecretsTiles() : MonoBehaviour("SecretsTiles") { SetParameter("Tag", 0.0f); }
  void Start() override;

  int32_t area = 0;
  bool revealed = false;
};
