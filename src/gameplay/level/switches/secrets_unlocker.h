// SecretsUnlocker: the trigger volume of secret area "Unlock". At Start it
// takes the cover tiles (objects tagged "SecretsTiles") of its area, which
// must have started first (scene order). While the player is inside, those
// tiles are see-through (alpha 0.2); leaving makes them opaque again.
//
// Owns: handles to the tiles. Calls: the finds, the tiles' SpriteRenderer.
// Called by: the frame (Start), the contacts.
#pragma once

#include <vector>

#include "core/handle.h"
#include "core/mono_behaviour.h"

class SecretsUnlocker : public MonoBehaviour {
  MW_BEHAVIOUR(SecretsUnlocker)

 public:
  SecretsUnlocker() : MonoBehaviour("SecretsUnlocker") { SetParameter("Unlock", 0.0f); }
  void Start() override;
  void OnTriggerEnter(GameObject* other) override;
  void OnTriggerExit(GameObject* other) override;

  std::vector<ObjectHandle> candidates;  // every tile when Start ran
  std::vector<ObjectHandle> tiles;       // the candidates of this area

 private:
  void Show(bool revealed, float alpha);
};
